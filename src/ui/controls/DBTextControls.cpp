/*
 * Text widgets bound to a field through a FieldLink. Each load refills the widget only when its
 * text differs, sets read-only from the link's writability and enables the widget while the
 * dataset is open; DBText only shows the text.
 */
#include "ui/controls/DBTextControls.h"

#include "data/Dataset.h"

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent), m_link(this, [this] { load(); })
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) { m_link.write(t); });
}

void DBEdit::load()
{
    const Field *f = m_link.field();
    // Non-string fields, and sizes of 0, fall back to 32767, QLineEdit's default maximum.
    setMaxLength(f && f->kind == FieldKind::String && f->size > 0 ? f->size : 32767);
    const QString t = m_link.text();
    if (text() != t)
        setText(t);
    setReadOnly(!m_link.writable());
    setEnabled(m_link.dataset() && m_link.dataset()->isOpen());
}

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(this, [this] { load(); })
{
    setTabChangesFocus(true);
    // textChanged also fires on setPlainText in load, so writes wait until the link is no longer
    // loading.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_link.loading())
            m_link.write(toPlainText());
    });
}

void DBMemo::load()
{
    const QString t = m_link.text();
    if (toPlainText() != t)
        setPlainText(t);
    setReadOnly(!m_link.writable());
    setEnabled(m_link.dataset() && m_link.dataset()->isOpen());
}

DBText::DBText(QWidget *parent) : QLineEdit(parent), m_link(this, [this] { load(); })
{
    setReadOnly(true);
    // ClickFocus keeps Tab from stopping on it.
    setFocusPolicy(Qt::ClickFocus);
}

void DBText::load() { setText(m_link.text()); }
