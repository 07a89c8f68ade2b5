/*
 * Qt dialogs stand behind the Messages service. install() registers presenters for messages,
 * single files, several files, folders, choices and the busy cursor, and each opens its dialog
 * over dialogParent(). present() turns a message's kind and buttons into a QMessageBox, sets the
 * cautious default, widens the box to fit its title and maps the pressed button back to an Answer.
 * toQtFilter() converts the service's '|'-separated filter pairs into the ";;" form QFileDialog
 * expects.
 */
#include "ui/widgets/QtMessagePresenter.h"

#include "data/ChoicePrompt.h"
#include "data/FilesPrompt.h"
#include "data/FolderPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace QtMessagePresenter {

namespace {

// Room for the close button and what else a desktop puts in a dialog's title bar.
constexpr int kTitleBarButtons = 120;

// An open modal dialog is preferred, so a prompt raised from inside a dialog stacks above it
// rather than above the main window. When there is neither a modal dialog nor an active window,
// the result is null and the dialog opens top-level.
QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconFor(Messages::Kind kind)
{
    switch (kind) {
    case Messages::Kind::Information: return QMessageBox::Information;
    case Messages::Kind::Warning: return QMessageBox::Warning;
    case Messages::Kind::Error: return QMessageBox::Critical;
    case Messages::Kind::Question: return QMessageBox::Question;
    case Messages::Kind::Plain: return QMessageBox::NoIcon;
    }
    // Fallback for a kind value outside the listed enumerators.
    return QMessageBox::NoIcon;
}

// A short message makes a narrow box, and the desktop cuts its title ("Confir…2008"). The title
// bar draws it in a bold, often larger font beside the window's buttons.
void fitTitle(QMessageBox &box)
{
    // fitTitle relies on QMessageBox laying itself out in a grid. With any other layout it leaves
    // the box as it is.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid) return;
    QFont title = box.font();
    title.setBold(true);
    // The title bar's font is estimated as the box's font made bold and 25% larger.
    title.setPointSizeF(title.pointSizeF() * 1.25);
    // A title 200 pixels wide in that font gives a minimum width of 320 pixels.
    const int need = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    // The spacer goes in a new bottom row spanning every column with zero height, so it forces the
    // width without adding anything visible.
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

QString captionFor(const Messages::Message &message, const QString &productTitle)
{
    if (!message.title.isEmpty())
        return message.title;
    switch (message.kind) {
    case Messages::Kind::Information: return QStringLiteral("Information");
    case Messages::Kind::Warning: return QStringLiteral("Warning");
    case Messages::Kind::Error: return QStringLiteral("Error");
    case Messages::Kind::Question: return QStringLiteral("Confirm");
    case Messages::Kind::Plain: return productTitle;
    }
    // Fallback for a kind value outside the listed enumerators: the product title.
    return productTitle;
}

QString toQtFilter(const QString &filter)
{
    // "CSV Files|*.csv" splits into a description and its patterns, giving "CSV Files (*.csv
    // *.CSV)". "A|*.a|B|*.b;*.c" gives "A (*.a *.A);;B (*.b *.B *.c *.C)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps go in pairs, so a trailing description with no pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            // The original, lower-case and upper-case forms are added without repeats: "*.FDB"
            // yields "*.FDB *.fdb", because its upper-case form equals the original.
            for (const QString &v : {t, t.toLower(), t.toUpper()}) {
                if (!patterns.contains(v))
                    patterns.append(v);
            }
        }
        out.append(parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    // A filter with no '|' produces no pairs and is passed on unchanged as a single filter.
    if (out.isEmpty() && !filter.isEmpty())
        out.append(filter);
    return out.join(QStringLiteral(";;"));
}

Messages::Answer present(const Messages::Message &message, const QString &productTitle)
{
    // The box starts with no buttons; the set for the message's Buttons value is added below.
    QMessageBox box(iconFor(message.kind), captionFor(message, productTitle), message.text, QMessageBox::NoButton,
                    dialogParent());
    switch (message.buttons) {
    case Messages::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Messages::Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Messages::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Messages::Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (message.cautiousDefault) {
        // Only No or Cancel can become the default button. Any other cautious answer leaves Qt's
        // own default.
        switch (Messages::cautiousAnswer(message.buttons)) {
        case Messages::Answer::No: box.setDefaultButton(QMessageBox::No); break;
        case Messages::Answer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        default: break;
        }
    }
    fitTitle(box);
    const int result = box.exec();
    switch (result) {
    case QMessageBox::Yes: return Messages::Answer::Yes;
    case QMessageBox::No: return Messages::Answer::No;
    case QMessageBox::Ok: return Messages::Answer::Ok;
    // Cancel, Escape and the close box all land here.
    default:
        // Escape or the close box: the cautious answer.
        return Messages::cautiousAnswer(message.buttons);
    }
}

QString presentFile(const Messages::FilePrompt &prompt)
{
    QString start = prompt.directory;
    if (!prompt.suggestedName.isEmpty())
        start = start.isEmpty() ? prompt.suggestedName : start + QLatin1Char('/') + prompt.suggestedName;
    const QString filter = toQtFilter(prompt.filter);
    if (!prompt.save)
        return QFileDialog::getOpenFileName(dialogParent(), prompt.title, start, filter);
    // The message service asks before replacing, once the default suffix is on the name.
    QFileDialog dialog(dialogParent(), prompt.title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // With suffix "csv", a typed "report" comes back as "report.csv".
    dialog.setDefaultSuffix(prompt.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string if nothing was selected.
    return dialog.selectedFiles().value(0);
}

void install(const QString &productTitle)
{
    // productTitle is captured by value so the presenters stay valid after install() returns.
    Messages::setPresenter([productTitle](const Messages::Message &m) { return present(m, productTitle); });
    Messages::setFilePresenter([](const Messages::FilePrompt &p) { return presentFile(p); });
    Messages::setFilesPresenter([](const Messages::FilePrompt &p) {
        // The multi-file presenter uses only the title, the directory and the filter;
        // suggestedName is not passed to the dialog.
        return QFileDialog::getOpenFileNames(dialogParent(), p.title, p.directory, toQtFilter(p.filter));
    });
    Messages::setFolderPresenter([](const Messages::FilePrompt &p) {
        return QFileDialog::getExistingDirectory(dialogParent(), p.title, p.directory);
    });
    Messages::setChoicePresenter([productTitle](const Messages::ChoicePrompt &p) -> std::optional<QString> {
        bool ok = false;
        // Editable: a reason of one's own may be typed over the list's.
        const QString answer = QInputDialog::getItem(dialogParent(), p.title.isEmpty() ? productTitle : p.title, p.text,
                                                     p.choices, 0, true, &ok);
        if (!ok) return std::nullopt;
        return answer;
    });
    Messages::setBusyPresenter([](const QString &, bool busy) {
        // Qt stacks override cursors, so each busy=true call needs a matching busy=false to get
        // the normal cursor back.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

} // namespace QtMessagePresenter
