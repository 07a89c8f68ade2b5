/*
 * Pairs an optional check box with a date editor and keeps the chosen date in m_date, apart from
 * what the editor shows. refresh pushes m_date into the editor, or the blank minimum date while
 * unticked, and disables the editor when unticked. The m_refreshing flag keeps that push from
 * being taken as a user edit.
 */
#include "wizards/CheckedDateEdit.h"

#include "data/Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
// Below every real date: shown as the blank special text while unticked.
const QDate kBlank(1752, 9, 14);
} // namespace

// m_date starts at today, so a control whose date was never set still shows today when ticked.
CheckedDateEdit::CheckedDateEdit(bool checkable, QWidget *parent) : QWidget(parent), m_date(Clock::today())
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    if (checkable) {
        m_check = new QCheckBox(this);
        m_check->setObjectName(QStringLiteral("check"));
        h->addWidget(m_check);
        connect(m_check, &QCheckBox::toggled, this, [this] {
            refresh();
            emit changed();
        });
    }
    m_edit = new QDateEdit(this);
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setDisplayFormat(kFormat);
    m_edit->setCalendarPopup(true);
    m_edit->setMinimumDate(kBlank);
    // The editor shows this text instead of a date whenever its value equals the minimum, kBlank.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    m_edit->setMinimumWidth(120);
    h->addWidget(m_edit, 1);
    connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // Skipping the blank value keeps the stored date while the box is unticked, so ticking
        // again restores it.
        if (m_refreshing || d == kBlank)
            return;
        m_date = d;
        emit changed();
    });
    refresh();
}

void CheckedDateEdit::setDate(const QDate &date)
{
    m_date = date;
    refresh();
}

void CheckedDateEdit::setChecked(bool on)
{
    if (m_check)
        m_check->setChecked(on);
}

// Without a check box the control counts as ticked, so chosenDate and displayedText always use
// m_date.
bool CheckedDateEdit::isChecked() const { return !m_check || m_check->isChecked(); }

QString CheckedDateEdit::displayedText() const { return isChecked() ? m_date.toString(kFormat) : QString(); }

void CheckedDateEdit::refresh()
{
    m_refreshing = true;
    const bool on = isChecked();
    m_edit->setEnabled(on);
    m_edit->setDate(on ? m_date : kBlank);
    m_refreshing = false;
}
