/*
 * Builds the edit and Help actions that windows share, and fills two ImageLists with toolbar and
 * menu pictures at fixed indexes. The constructor fills the images first, because the edit actions
 * take their icons from ImageListToolbar16 by index. When triggered, each edit action works on
 * whichever line edit, text edit or plain text edit has the focus, and does nothing otherwise.
 * Undo is enabled or disabled on each focus change, and Help opens the guide found by helpFile()
 * in the desktop's browser.
 */
#include "ui/shell/TDModOther.h"
#include "ui/shell/ProductArt.h"
#include "ui/widgets/Icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

// The list grows to fit the index, and the gaps become null icons. For example, set(19) on an
// empty list makes 20 entries, with 0–18 empty; icon() also returns a null icon past the end.
void ImageList::set(int index, const QIcon &icon)
{
    if (index >= m_icons.size())
        m_icons.resize(index + 1);
    m_icons[index] = icon;
}

namespace {

// The standard clipboard commands act on whichever text control has the focus.
template <typename F> void onFocusedText(F &&f)
{
    QWidget *w = QApplication::focusWidget();
    // An editable combo box holds the focus itself, but its line edit does the editing. A
    // non-editable one has no line edit, so the command does nothing.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
    // f is called with the concrete widget type, so a generic lambda can call cut, copy, paste,
    // undo or selectAll on any of the three.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        f(e);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        f(t);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        f(p);
}

QAction *makeAction(QObject *owner, const char *name, const QString &caption, const QKeySequence &shortcut,
                    const QString &hint)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    // "short|long": the tool tip, then the status line.
    const int bar = hint.indexOf(QLatin1Char('|'));
    a->setToolTip(bar < 0 ? hint : hint.left(bar));
    a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    // The shortcut applies in every window of the application, not only the one the action is
    // shown in.
    a->setShortcutContext(Qt::ApplicationShortcut);
    return a;
}

QIcon greyed(const QIcon &icon, QSize size)
{
    // The disabled look is rendered once at the given size and kept as an ordinary picture, so it
    // can sit at its own index.
    return QIcon(icon.pixmap(size, QIcon::Disabled));
}

} // namespace

TDModOther::TDModOther(QObject *parent)
    : QObject(parent), ImageListToolbar24(QSize(32, 32)), ImageListToolbar16(QSize(16, 16))
{
    setObjectName(QStringLiteral("TDModOther"));
    // This must come before the setIcon calls below; until then ImageListToolbar16 is empty and
    // icon() would hand back null icons.
    buildImages();

    EditCut1 = makeAction(this, "EditCut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                          QStringLiteral("Cut|Cuts the selection and puts it on the Clipboard"));
    EditCopy1 = makeAction(this, "EditCopy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                           QStringLiteral("Copy|Copies the selection and puts it on the Clipboard"));
    EditPaste1 = makeAction(this, "EditPaste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                            QStringLiteral("Paste|Inserts Clipboard contents"));
    EditUndo1 = makeAction(this, "EditUndo1", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                           QStringLiteral("Undo|Reverts the last action"));
    EditSelectAll1 = makeAction(this, "EditSelectAll1", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                QStringLiteral("Select All|Selects the entire document"));
    Help1 = makeAction(this, "Help1", QStringLiteral("&Help"), QKeySequence(), QString());
    EditCut1->setIcon(ImageListToolbar16.icon(1));
    EditCopy1->setIcon(ImageListToolbar16.icon(2));
    EditPaste1->setIcon(ImageListToolbar16.icon(3));
    EditUndo1->setIcon(ImageListToolbar16.icon(4));
    EditSelectAll1->setIcon(ImageListToolbar16.icon(6));
    // Undo starts off until a focus change lands on an editable control that has undo history.
    EditUndo1->setEnabled(false);

    connect(EditCut1, &QAction::triggered, this, [] { onFocusedText([](auto *w) { w->cut(); }); });
    connect(EditCopy1, &QAction::triggered, this, [] { onFocusedText([](auto *w) { w->copy(); }); });
    connect(EditPaste1, &QAction::triggered, this, [] { onFocusedText([](auto *w) { w->paste(); }); });
    connect(EditUndo1, &QAction::triggered, this, [] { onFocusedText([](auto *w) { w->undo(); }); });
    connect(EditSelectAll1, &QAction::triggered, this, [] { onFocusedText([](auto *w) { w->selectAll(); }); });
    connect(Help1, &QAction::triggered, this, &TDModOther::Help1Execute);

    // Undo follows the focused control, as the standard action does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        bool can = false;
        // The same combo box unwrapping as onFocusedText, so the enabled state matches the control
        // Undo would act on. Read-only controls always count as unable to undo.
        if (auto *combo = qobject_cast<QComboBox *>(now); combo && combo->lineEdit())
            now = combo->lineEdit();
        if (auto *e = qobject_cast<QLineEdit *>(now))
            can = !e->isReadOnly() && e->isUndoAvailable();
        else if (auto *t = qobject_cast<QTextEdit *>(now))
            can = !t->isReadOnly() && t->document()->isUndoAvailable();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(now))
            can = !p->isReadOnly() && p->document()->isUndoAvailable();
        EditUndo1->setEnabled(can);
    });
}

void TDModOther::buildImages()
{
    const QSize big = ImageListToolbar24.size();
    struct Entry
    {
        int index;
        Icons::Id picture;
        bool withGreyed; // the next index holds the disabled look
    };
    // An entry marked withGreyed also fills the next index, e.g. New at 0 with its disabled look
    // at 1, Edit at 2 and 3, Password at 8 and 9, Find at 14 and 15. Indexes 4–7, 10–12 and 17
    // stay null.
    for (const Entry &e : {Entry{0, Icons::New, true}, Entry{2, Icons::Edit, true}, Entry{8, Icons::Password, true},
                           Entry{13, Icons::Search, false}, Entry{14, Icons::Find, true}, Entry{16, Icons::Home, false},
                           Entry{18, Icons::AuditLog, false}}) {
        const QIcon icon = Icons::icon(e.picture);
        ImageListToolbar24.set(e.index, icon);
        if (e.withGreyed)
            ImageListToolbar24.set(e.index + 1, greyed(icon, big));
    }
    // Index 19 holds the multi-size program icon rather than a single toolbar picture.
    ImageListToolbar24.set(19, ProductArt::programIcon());

    // Indexes 0 and 5 of the small list stay null.
    ImageListToolbar16.set(1, Icons::icon(Icons::Cut));
    ImageListToolbar16.set(2, Icons::icon(Icons::Copy));
    ImageListToolbar16.set(3, Icons::icon(Icons::Paste));
    ImageListToolbar16.set(4, Icons::icon(Icons::Undo));
    ImageListToolbar16.set(6, Icons::icon(Icons::SelectAll));
}

QString TDModOther::helpFile()
{
    // Beside the program in a build tree or a copied program folder; an installed program keeps
    // its user guide with the other documentation.
    const QDir program(QCoreApplication::applicationDirPath());
    const QString beside = program.filePath(QStringLiteral("help/index.html"));
    // CRV_BIN_TO_DOCDIR is pasted in as a path relative to the program folder, and cleanPath
    // resolves any ".." segments it contains.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(CRV_BIN_TO_DOCDIR "/help/index.html")));
    // The installed copy wins only when no guide sits beside the program and the installed one
    // exists. When neither exists, the path beside the program is returned.
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

void TDModOther::Help1Execute()
{
    // The browser runs on its own; a missing guide or browser is not reported.
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile()));
}
