#include "ui/shell/TDModOther.h"
#include "ui/shell/ProductArt.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QUrl>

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
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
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
    a->setShortcutContext(Qt::ApplicationShortcut);
    return a;
}

QIcon greyed(const QIcon &icon, QSize size)
{
    return QIcon(icon.pixmap(size, QIcon::Disabled));
}

QIcon letterIcon(const QString &text, const QColor &colour, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 4, 4);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size.height() * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

} // namespace

TDModOther::TDModOther(QObject *parent)
    : QObject(parent), ImageListToolbar24(QSize(32, 32)), ImageListToolbar16(QSize(16, 16))
{
    setObjectName(QStringLiteral("TDModOther"));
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
    QStyle *st = QApplication::style();
    const QSize big = ImageListToolbar24.size();
    const QSize small = ImageListToolbar16.size();
    struct Entry
    {
        int index;
        QIcon icon;
    };
    const QIcon insert = letterIcon(QStringLiteral("+"), QColor(46, 125, 50), big);
    const QIcon edit = letterIcon(QStringLiteral("E"), QColor(25, 90, 160), big);
    const QIcon password = letterIcon(QStringLiteral("P"), QColor(120, 90, 20), big);
    const QIcon find = letterIcon(QStringLiteral("F"), QColor(90, 90, 90), big);
    const QIcon execute = st->standardIcon(QStyle::SP_MediaPlay);
    const QIcon home = st->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon audit = st->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (const Entry &e : {Entry{0, insert}, Entry{1, greyed(insert, big)}, Entry{2, edit}, Entry{3, greyed(edit, big)},
                           Entry{8, password}, Entry{9, greyed(password, big)}, Entry{13, execute}, Entry{14, find},
                           Entry{15, greyed(find, big)}, Entry{16, home}, Entry{18, audit}})
        ImageListToolbar24.set(e.index, e.icon);
    ImageListToolbar24.set(19, ProductArt::programIcon());

    ImageListToolbar16.set(1, letterIcon(QStringLiteral("X"), QColor(90, 90, 90), small));
    ImageListToolbar16.set(2, letterIcon(QStringLiteral("C"), QColor(90, 90, 90), small));
    ImageListToolbar16.set(3, letterIcon(QStringLiteral("V"), QColor(90, 90, 90), small));
    ImageListToolbar16.set(4, st->standardIcon(QStyle::SP_ArrowBack));
    ImageListToolbar16.set(6, letterIcon(QStringLiteral("A"), QColor(90, 90, 90), small));
}

QString TDModOther::helpFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html"));
}

void TDModOther::Help1Execute()
{
    // The browser runs on its own; a missing guide or browser is not reported.
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile()));
}
