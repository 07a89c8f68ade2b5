/*
 * Fills fields of a report dataset from the people dataset, pFIBDataSetPerson, when a name is
 * typed or chosen in a combo box. bindPersonNameBox gives its box a name list read from every
 * people row and sends each textChosen to copyPersonDetails. bindAuthorBox gives its box a lookup
 * over FULL_NAME and sends both closedUp and textChosen to copyAuthorDetails. Both copy methods
 * run inside runCommand and put a browsing report into edit first. They return without copying
 * when people is closed, the text is empty or no person matches.
 */
#include "ui/editors/PersonDetails.h"

#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/RecordRules.h"
#include "data/TDMod.h"
#include "ui/controls/DBChoiceControls.h"

#include <QDate>

PersonDetails::PersonDetails(TDMod &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

void PersonDetails::bindPersonNameBox(DBComboBox *box, Dataset *report, bool codVariant)
{
    // The lambda reads the people dataset each time it is called, after fetchAll, so the list
    // holds the rows present at that call; a closed dataset gives an empty list.
    box->setItemSource([this] {
        QStringList names;
        Dataset *people = m_dm.pFIBDataSetPerson;
        if (!people->isOpen())
            return names;
        people->fetchAll();
        const int f = people->fieldIndex(QStringLiteral("FULL_NAME"));
        for (int r = 0; r < people->rowCount(); ++r)
            names << people->valueAt(r, f).toString();
        return names;
    });
    // report and codVariant are captured into the connection, so the report dataset must outlive
    // the box or this object, whichever goes first.
    connect(box, &DBComboBox::textChosen, this,
            [this, report, codVariant](const QString &t) { copyPersonDetails(t, report, codVariant); });
}

void PersonDetails::copyPersonDetails(const QString &typed, Dataset *report, bool codVariant)
{
    runCommand([&] {
        // The report goes into edit before any check, so a name that matches nobody still leaves a
        // browsing report in edit state.
        if (report->state() == Dataset::State::Browse)
            report->edit();
        Dataset *people = m_dm.pFIBDataSetPerson;
        if (!people->isOpen() || typed.isEmpty())
            return;
        people->fetchAll();
        const int nameField = people->fieldIndex(QStringLiteral("FULL_NAME"));
        // The first case-insensitive prefix match wins, and the loop stops once row is set: typing
        // "jo" over "Ann Jones", "John Smith", "Joan Day" picks row 1, "John Smith".
        int row = -1;
        for (int r = 0; r < people->rowCount() && row < 0; ++r) {
            if (people->valueAt(r, nameField).toString().startsWith(typed, Qt::CaseInsensitive))
                row = r;
        }
        if (row < 0)
            return;
        // Looks the field index up on every call; the same reader is handed to
        // RecordRules::joinAddress to build the address.
        auto person = [people, row](const QString &f) { return people->valueAt(row, people->fieldIndex(f)); };
        const QDate dob = person(QStringLiteral("DOB")).toDate();
        // The cause-of-disease variant copies only these three fields and skips address,
        // telephone, age, department and employee number.
        if (codVariant) {
            report->setValue(QStringLiteral("DOB"), person(QStringLiteral("DOB")));
            report->setValue(QStringLiteral("GENDER"), person(QStringLiteral("GENDER")));
            report->setValue(QStringLiteral("JOB_TITLE"), person(QStringLiteral("APPOINTMENT")));
            return;
        }
        report->setValue(QStringLiteral("PERSON_ADDR"), RecordRules::joinAddress(person));
        report->setValue(QStringLiteral("TEL_NBR"), person(QStringLiteral("TEL_NBR")));
        // An empty age is stored as a null value; otherwise it is stored as text, for example
        // "42".
        const std::optional<int> age = RecordRules::ageOn(dob, Clock::today());
        report->setValue(QStringLiteral("AGE"), age ? QVariant(QString::number(*age)) : QVariant());
        report->setValue(QStringLiteral("GENDER"), person(QStringLiteral("GENDER")));
        report->setValue(QStringLiteral("JOB_TITLE"), person(QStringLiteral("APPOINTMENT")));
        report->setValue(QStringLiteral("DEPARTMENT_NAME"), person(QStringLiteral("DEPARTMENT_NAME")));
        report->setValue(QStringLiteral("EMP_NBR"), person(QStringLiteral("EMP_NBR")));
    });
}

void PersonDetails::bindAuthorBox(DBComboBox *box, Dataset *report)
{
    box->setLookup(m_dm.pFIBDataSetPerson, QStringLiteral("FULL_NAME"));
    // closedUp copies whatever text the box shows at the moment it closes.
    connect(box, &DBComboBox::closedUp, this, [this, box, report] { copyAuthorDetails(box->currentText(), report); });
    // The list closes before the box takes the name picked in it: the pick copies that person.
    connect(box, &DBComboBox::textChosen, this, [this, report](const QString &name) { copyAuthorDetails(name, report); });
}

void PersonDetails::copyAuthorDetails(const QString &name, Dataset *report)
{
    runCommand([&] {
        if (report->state() == Dataset::State::Browse)
            report->edit();
        Dataset *people = m_dm.pFIBDataSetPerson;
        // The values below are read from people's current row, which a successful locate on the
        // exact FULL_NAME is relied on to move to.
        if (!people->isOpen() || name.isEmpty() || !people->locate(QStringLiteral("FULL_NAME"), name))
            return;
        report->setValue(QStringLiteral("AUTHOR_NAME"), people->value(QStringLiteral("FULL_NAME")));
        report->setValue(QStringLiteral("AUTHOR_JOB_TITLE"), people->value(QStringLiteral("APPOINTMENT")));
        report->setValue(QStringLiteral("AUTHOR_TEL_NBR"), people->value(QStringLiteral("TEL_NBR")));
    });
}
