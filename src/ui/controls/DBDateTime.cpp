#include "ui/controls/DBDateTime.h"

#include "data/Clock.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {
// Stands for "no date": shown as the blank special value text.
const QDate kBlank(1900, 1, 1);
}

DBDateEdit::DBDateEdit(QWidget *parent) : QDateEdit(parent), m_link(this, [this] { load(); })
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kBlank);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!m_link.loading())
            m_link.write(d == kBlank ? QVariant() : QVariant(d));
    });
    connect(this, &QDateEdit::editingFinished, this, &DBDateEdit::finish);
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { finish(); });
}

QDate DBDateEdit::chosenDate() const { return date() == kBlank ? QDate() : date(); }

bool DBDateEdit::allowEmpty() const
{
    if (m_allowEmpty >= 0)
        return m_allowEmpty;
    const Field *f = m_link.field();
    return !f || !f->required;
}

void DBDateEdit::chooseDate(const QDate &d)
{
    setDate(d.isValid() ? d : kBlank);
    finish();
}

void DBDateEdit::finish()
{
    const QDate d = chosenDate();
    if (d == m_reported)
        return;
    m_reported = d;
    if (d.isValid())
        runCommand([&] { emit dateChosen(d); });
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && allowEmpty() && m_link.writable() &&
        event->modifiers() == Qt::NoModifier && currentSectionIndex() == 0) {
        chooseDate(QDate());
        return;
    }
    // The blank text takes no typing: start from today, so a date typed without its year is in
    // this year, and type from the day on. A step just shows today.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isDigit();
    const bool stepping = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (date() == kBlank && (typing || stepping) && m_link.writable()) {
        setDate(Clock::today());
        setCurrentSection(DaySection);
        setSelectedSection(DaySection);
        if (stepping)
            return;
    }
    QDateEdit::keyPressEvent(event);
}

void DBDateEdit::load()
{
    const QVariant v = m_link.value();
    QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    if (!d.isValid())
        d = kBlank;
    if (date() != d)
        setDate(d);
    m_reported = chosenDate();
    setReadOnly(!m_link.writable());
    setEnabled(m_link.dataset() && m_link.dataset()->isOpen());
}

DBTimeEdit::DBTimeEdit(QWidget *parent) : QTimeEdit(parent), m_link(this, [this] { load(); })
{
    setDisplayFormat(QStringLiteral("hh:mm"));
    connect(this, &QTimeEdit::timeChanged, this, [this](const QTime &t) {
        if (!m_link.loading())
            m_link.write(t);
    });
    // Midnight typed into a blank field changes no value, so no signal above tells of it. (The
    // blank text is gone once the user has typed.)
    connect(this, &QTimeEdit::editingFinished, this, [this] {
        if (specialValueText().isEmpty() && m_link.writable() && m_link.value().isNull())
            m_link.write(time());
    });
}

void DBTimeEdit::keyPressEvent(QKeyEvent *event)
{
    // The blank text takes no typing: show the time to type over, from the hours.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isDigit();
    const bool stepping = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (!specialValueText().isEmpty() && (typing || stepping) && m_link.writable()) {
        setSpecialValueText(QString());
        setCurrentSection(QDateTimeEdit::HourSection);
        setSelectedSection(QDateTimeEdit::HourSection);
    }
    QTimeEdit::keyPressEvent(event);
}

void DBTimeEdit::load()
{
    const QVariant v = m_link.value();
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    // No time yet shows blank, not a midnight nobody entered.
    setSpecialValueText(t.isValid() ? QString() : QStringLiteral(" "));
    setTime(t.isValid() ? t : QTime(0, 0));
    setReadOnly(!m_link.writable());
    setEnabled(m_link.dataset() && m_link.dataset()->isOpen());
}
