#include "ui/editors/ar/RiddorNotice.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "ui/widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace RiddorRules;

namespace {

QString days(int n)
{
    return n == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(n);
}

QString shown(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The columns the rules read, beside those every notice needs.
QStringList columnsRead(Source source)
{
    QStringList out;
    if (source == Source::Accident)
        out << QStringLiteral("INCIDENT_DATE") << QStringLiteral("REPORT_DATE") << QStringLiteral("RIDDOR_REPORTABLE");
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
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 244, 206));
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto *picture = new QLabel(this);
    picture->setPixmap(Icons::icon(Icons::Accidents).pixmap(24, 24));
    row->addWidget(picture);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("RiddorNoticeText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text, 1);
    m_mark = new QPushButton(QStringLiteral("Mark as RIDDOR Reportable"), this);
    m_mark->setObjectName(QStringLiteral("RiddorNoticeMark"));
    m_mark->setToolTip(QStringLiteral("Set \"RIDDOR Reportable:\" to \"Yes\""));
    row->addWidget(m_mark);
    connect(m_mark, &QPushButton::clicked, this, &RiddorNotice::markRequested);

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
    if (!m_accident || !m_accident->isOpen() || m_accident->currentRow() < 0) return a;
    for (const QString &c : columnsRead(Source::Accident))
        a.values.insert(c, m_accident->value(c));
    if (!m_injured || !m_injured->isOpen()) return a;
    QList<QPair<QString, int>> fields;
    for (const QString &c : columnsRead(Source::InjuredPerson))
        fields.append({c, m_injured->fieldIndex(c)});
    for (int r = 0; r < m_injured->rowCount(); ++r) {
        QVariantHash person;
        for (const auto &[name, index] : fields)
            if (index >= 0) person.insert(name, m_injured->valueAt(r, index));
        a.injured.append(person);
    }
    return a;
}

void RiddorNotice::refresh()
{
    Status s;
    // Runs inside the datasets' signals: a failed read is reported and the notice hidden.
    if (!runCommand([&] { s = RiddorRules::status(readAccident(), QDate::currentDate()); })) s = {};
    m_status = s;
    const QString text = textFor(s);
    m_text->setText(text);
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, isOverdue() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    m_text->setPalette(p);
    m_mark->setVisible(s.standing == Standing::NotMarked);
    setVisible(!text.isEmpty());
}

bool RiddorNotice::isOverdue() const
{
    return m_status.due.isValid() && m_status.daysLeft < 0 &&
           (m_status.standing == Standing::Due || m_status.standing == Standing::NotMarked);
}

QString RiddorNotice::textFor(const Status &s)
{
    const Category *c = s.category >= 0 ? &categories().at(s.category) : nullptr;
    switch (s.standing) {
    case Standing::None:
        return {};
    case Standing::ReportedLate:
        return QStringLiteral("Reported %1 late.").arg(days(s.daysLeft));
    case Standing::NotMarked: {
        QString t = QStringLiteral("Reportable under RIDDOR");
        if (!c->onlyIf.isEmpty()) t += QLatin1Char(' ') + c->onlyIf;
        t += QStringLiteral(": ") + c->noticeName + QLatin1Char('.');
        if (s.due.isValid()) t += QStringLiteral(" Report by ") + shown(s.due) + QLatin1Char('.');
        if (s.due.isValid() && s.daysLeft < 0)
            t += QStringLiteral(" Overdue by ") + days(-s.daysLeft) + QLatin1Char('.');
        if (!c->note.isEmpty()) t += QLatin1Char(' ') + c->note;
        return t;
    }
    case Standing::Due: {
        QString t = QStringLiteral("To be reported under RIDDOR");
        if (c) t += QStringLiteral(" (") + c->noticeName + QLatin1Char(')');
        if (!s.due.isValid()) return t + QLatin1Char('.');
        t += QStringLiteral(" by ") + shown(s.due) + QStringLiteral(": ");
        if (s.daysLeft > 0) return t + days(s.daysLeft) + QStringLiteral(" left.");
        if (s.daysLeft == 0) return t + QStringLiteral("due today.");
        return t + QStringLiteral("overdue by ") + days(-s.daysLeft) + QLatin1Char('.');
    }
    }
    return {};
}
