/*
 * Shows a banner with the RIDDOR standing of the accident currently shown. refresh is wired to the
 * change signals of both the accident and the injured-person datasets. It reads a
 * RiddorRules::Accident snapshot through readAccident, asks RiddorRules::status for a Status,
 * stores it, and turns it into text, colour and button visibility through textFor. The decide and
 * undo buttons only write the two decision columns into the accident record through setDecision,
 * while the mark button only emits markRequested. The frame hides itself whenever textFor returns
 * empty text.
 */
#include "ui/editors/ar/RiddorNotice.h"

#include "data/ChoicePrompt.h"
#include "data/Clock.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/editors/EditorHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace RiddorRules;

namespace {

// Gives the singular for exactly one, so days(1) is "1 day" and days(3) is "3 days".
QString days(int n)
{
    return n == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(n);
}

QString shown(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

const QString kDeathNoted = QStringLiteral("DEATH_NOTED_ON");
const QString kFatality = QStringLiteral("A fatality");
const QString kReason = QStringLiteral("RIDDOR_DECISION_REASON");
const QString kDecidedCategory = QStringLiteral("RIDDOR_DECIDED_CATEGORY");
const QString kDecidedBy = QStringLiteral("RIDDOR_DECIDED_BY");
const QString kDecidedOn = QStringLiteral("RIDDOR_DECIDED_ON");
// The decision's reason column holds at most this many characters.
constexpr int kReasonLength = 200;

// The columns the rules read, beside those every notice needs.
QStringList columnsRead(Source source)
{
    QStringList out;
    // The accident side always includes the two dates, the reportable flag, the death report date
    // and the decision columns. The injured side always includes the person type and the
    // death-noted column that readAccident may fill in.
    if (source == Source::Accident)
        out << QStringLiteral("INCIDENT_DATE") << QStringLiteral("REPORT_DATE") << QStringLiteral("RIDDOR_REPORTABLE")
            << QStringLiteral("DEATH_REPORT_DATE") << decisionColumns();
    else
        out << QStringLiteral("WAS_THE_PERSON") << kDeathNoted;
    // Adds each column that any category condition reads from this source, once only. A column
    // tested by three categories still appears once in the list.
    for (const Category &c : categories())
        for (const Condition &w : c.when)
            if (w.source == source && !out.contains(w.column)) out << w.column;
    return out;
}

} // namespace

RiddorNotice::RiddorNotice(Dataset *accident, Dataset *injured, QWidget *parent)
    : QFrame(parent), m_accident(accident), m_injured(injured)
{
    setObjectName(QStringLiteral("RiddorNotice"));
    QHBoxLayout *row = nullptr;
    m_text = setUpNotice(this, Icons::Accidents, QStringLiteral("RiddorNoticeText"), &row);
    m_mark = new QPushButton(QStringLiteral("Mark as RIDDOR Reportable"), this);
    m_mark->setObjectName(QStringLiteral("RiddorNoticeMark"));
    m_mark->setToolTip(QStringLiteral("Set \"RIDDOR Reportable:\" to \"Yes\""));
    row->addWidget(m_mark);
    connect(m_mark, &QPushButton::clicked, this, &RiddorNotice::markRequested);
    m_decide = new QPushButton(QStringLiteral("Not reportable…"), this);
    m_decide->setObjectName(QStringLiteral("RiddorNoticeDecide"));
    m_decide->setToolTip(QStringLiteral("Record a decision, with its reason, that this accident is not reportable"));
    row->addWidget(m_decide);
    connect(m_decide, &QPushButton::clicked, this, [this] { runCommand([this] { decide(); }); });
    m_undo = new QPushButton(QStringLiteral("Undo decision"), this);
    m_undo->setObjectName(QStringLiteral("RiddorNoticeUndo"));
    row->addWidget(m_undo);
    connect(m_undo, &QPushButton::clicked, this, [this] { runCommand([this] { undoDecision(); }); });

    // Any answer of the accident or of an injured person may change the category.
    for (Dataset *ds : {accident, injured}) {
        if (!ds) continue;
        connect(ds, &Dataset::currentChanged, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::rowChanged, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::rowsReset, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::rowsAppended, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::rowInserted, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::rowRemoved, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::stateChanged, this, &RiddorNotice::refresh);
        connect(ds, &Dataset::closed, this, &RiddorNotice::refresh);
    }
    hide();
}

Accident RiddorNotice::readAccident() const
{
    Accident a;
    // Without an open accident on a current row, an empty Accident is returned and status is
    // evaluated on it.
    if (!m_accident || !m_accident->isOpen() || m_accident->currentRow() < 0) return a;
    // Columns an older schema lacks read as empty.
    for (const QString &c : columnsRead(Source::Accident))
        a.values.insert(c, m_accident->value(c));
    if (!m_injured || !m_injured->isOpen()) return a;
    // Column indices are looked up once. A column the injured dataset lacks (index -1) is left out
    // of each person rather than read as empty.
    QList<QPair<QString, int>> fields;
    for (const QString &c : columnsRead(Source::InjuredPerson))
        fields.append({c, m_injured->fieldIndex(c)});
    // Every injured row is read, not only the current one, because any person may put the accident
    // in a category.
    for (int r = 0; r < m_injured->rowCount(); ++r) {
        QVariantHash person;
        for (const auto &[name, index] : fields)
            if (index >= 0) person.insert(name, m_injured->valueAt(r, index));
        a.injured.append(person);
    }
    // An injury being changed to a fatality on a reported accident (within a year of it) counts
    // before it is saved, as the database will note it then.
    const int row = m_injured->currentRow();
    const QDate incident = a.values.value(QStringLiteral("INCIDENT_DATE")).toDate();
    // Every test must hold: the person is being edited, the current row is in the list, the
    // death-noted column exists, the accident has a report date, and the incident is at most a
    // year before today. The edited injury must also now be the fatality text while the stored one
    // is not. For example, a reported incident six months ago edited to a fatality gets today in
    // that person's death-noted value; one thirteen months ago gets nothing.
    if (m_injured->state() == Dataset::State::Edit && row >= 0 && row < a.injured.size() &&
        m_injured->fieldIndex(kDeathNoted) >= 0 && a.values.value(QStringLiteral("REPORT_DATE")).toDate().isValid() &&
        incident.isValid() && incident >= Clock::today().addYears(-1) &&
        trimBlanks(m_injured->value(QStringLiteral("WAS_THE_INJURY")).toString()) == kFatality &&
        trimBlanks(m_injured->storedValue(QStringLiteral("WAS_THE_INJURY")).toString()) != kFatality)
        a.injured[row].insert(kDeathNoted, Clock::today());
    return a;
}

void RiddorNotice::refresh()
{
    Status s;
    // Runs inside the datasets' signals: a failed read is reported and the notice hidden.
    Accident a;
    // runCommand returns false when the read or the rule evaluation fails. s is then reset to a
    // default Status, and the text below is built from that.
    if (!runCommand([&] {
            a = readAccident();
            s = RiddorRules::status(a, Clock::today());
        }))
        s = {};
    m_status = s;
    const QString text = textFor(s, a);
    m_text->setText(text);
    QPalette p = m_text->palette();
    // isOverdue reads m_status, so m_status must be assigned before this line. When the accident
    // is not overdue, the label takes the frame's own text colour.
    p.setColor(QPalette::WindowText, isOverdue() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    m_text->setPalette(p);
    // Mark shows only while the accident is not marked and undo only while a decision is recorded.
    // Decide also needs the reason column.
    m_mark->setVisible(s.standing == Standing::NotMarked);
    // A database of an older schema has nowhere to keep a decision.
    m_decide->setVisible(s.standing == Standing::NotMarked && m_accident && m_accident->fieldIndex(kReason) >= 0);
    m_undo->setVisible(s.standing == Standing::Decided);
    setVisible(!text.isEmpty());
}

QStringList RiddorNotice::decisionReasons()
{
    return {QStringLiteral("Incapacity did not last more than 7 days"), QStringLiteral("Not caused by a work activity"),
            QStringLiteral("Not taken to hospital for treatment"), QStringLiteral("Not a specified injury")};
}

void RiddorNotice::decide()
{
    // There is nothing to decide unless the accident is unmarked and a category was found. The
    // category index picks the name that is both asked about and stored.
    if (m_status.standing != Standing::NotMarked || m_status.category < 0) return;
    // The category answered goes with the reason: other answers later bring the flag back.
    const QString category = categories().at(m_status.category).name;
    const std::optional<QString> reason = Messages::askChoice(
        {.title = QStringLiteral("Not reportable"),
         .text = QStringLiteral("Why is this accident not reportable under RIDDOR (%1)?").arg(category),
         .choices = decisionReasons(),
         .maxLength = kReasonLength});
    // A cancelled prompt leaves the record untouched.
    if (!reason) return;
    setDecision(*reason, category);
}

void RiddorNotice::undoDecision()
{
    // Nulls in both columns clear the decision through the same edit path as setting one.
    setDecision(QVariant(), QVariant());
}

void RiddorNotice::setDecision(const QVariant &reason, const QVariant &category)
{
    // Does nothing without a current accident. edit() is only called when the record is not
    // already in editing.
    if (!m_accident || !m_accident->isOpen() || m_accident->currentRow() < 0) return;
    if (!m_accident->isEditing()) m_accident->edit();
    m_accident->setValue(kReason, reason);
    m_accident->setValue(kDecidedCategory, category);
}

bool RiddorNotice::isOverdue() const
{
    // Overdue needs a valid due date, a negative daysLeft, and a standing that still asks for
    // action. ReportedLate and Decided are never overdue, even with negative days.
    return m_status.due.isValid() && m_status.daysLeft < 0 &&
           (m_status.standing == Standing::Due || m_status.standing == Standing::NotMarked ||
            m_status.standing == Standing::DeathToNotify);
}

QString RiddorNotice::textFor(const Status &s, const Accident &accident)
{
    // c is null without a category. The NotMarked and Decided branches dereference it, so they
    // rely on status giving a category index for those standings.
    const Category *c = s.category >= 0 ? &categories().at(s.category) : nullptr;
    switch (s.standing) {
    case Standing::None:
        return {};
    case Standing::ReportedLate:
        return QStringLiteral("Reported %1 late.").arg(days(s.daysLeft));
    case Standing::DeathToNotify:
        return QStringLiteral("A death within one year of a reported accident must be notified without delay.");
    case Standing::NotMarked: {
        // Example: take a possible category with an onlyIf phrase and withoutDelay set, whose due
        // date is 3 days past. It reads "Possibly reportable under RIDDOR <onlyIf>: <noticeName>.
        // If so, notify without delay. Report by <date>. Overdue by 3 days." followed by any note.
        QString t = c->possible ? QStringLiteral("Possibly reportable under RIDDOR")
                                : QStringLiteral("Reportable under RIDDOR");
        if (!c->onlyIf.isEmpty()) t += QLatin1Char(' ') + c->onlyIf;
        t += QStringLiteral(": ") + c->noticeName + QLatin1Char('.');
        if (c->withoutDelay)
            t += c->possible ? QStringLiteral(" If so, notify without delay.")
                             : QStringLiteral(" Notify without delay.");
        if (s.due.isValid()) t += QStringLiteral(" Report by ") + shown(s.due) + QLatin1Char('.');
        if (s.due.isValid() && s.daysLeft < 0)
            t += QStringLiteral(" Overdue by ") + days(-s.daysLeft) + QLatin1Char('.');
        if (!c->note.isEmpty()) t += QLatin1Char(' ') + c->note;
        return t;
    }
    case Standing::Due: {
        QString t = QStringLiteral("To be reported under RIDDOR");
        if (c) t += QStringLiteral(" (") + c->noticeName + QLatin1Char(')');
        const QString notify = c && c->withoutDelay ? QStringLiteral(" Notify without delay.") : QString();
        if (!s.due.isValid()) return t + QLatin1Char('.') + notify;
        t += QStringLiteral(" by ") + shown(s.due) + QStringLiteral(": ");
        // Example: daysLeft 5 ends with "by <date>: 5 days left.", 0 ends with "due today." and -2
        // ends with "overdue by 2 days.". The without-delay sentence always comes last.
        if (s.daysLeft > 0) return t + days(s.daysLeft) + QStringLiteral(" left.") + notify;
        if (s.daysLeft == 0) return t + QStringLiteral("due today.") + notify;
        return t + QStringLiteral("overdue by ") + days(-s.daysLeft) + QLatin1Char('.') + notify;
    }
    case Standing::Decided: {
        QString t = QStringLiteral("Decided not reportable under RIDDOR (") + c->noticeName + QLatin1Char(')');
        const QString by = accident.values.value(kDecidedBy).toString();
        const QDate on = accident.values.value(kDecidedOn).toDate();
        // Who and when are the database's: a decision not yet saved has neither.
        if (!by.isEmpty()) t += QStringLiteral(" by ") + by;
        if (on.isValid()) t += QStringLiteral(" on ") + shown(on);
        return t + QStringLiteral(": ") + accident.values.value(kReason).toString().trimmed() + QLatin1Char('.');
    }
    }
    // Reached only for a standing value that none of the cases above handles.
    return {};
}
