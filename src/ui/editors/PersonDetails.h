#pragma once

#include <QObject>

class Dataset;
class DBComboBox;
class TDMod;

// Copies a person's details into the record an editor shows, as the first aid, accident and
// disease editors compose it: the injured person's name box and the author box.
class PersonDetails : public QObject
{
    Q_OBJECT
public:
    PersonDetails(TDMod &dm, QObject *parent);

    // Person name box: list of person names rebuilt at each drop-down; each change of its text
    // copies the first matching person's details into report. codVariant copies DOB, GENDER
    // and JOB_TITLE only.
    void bindPersonNameBox(DBComboBox *box, Dataset *report, bool codVariant = false);
    void copyPersonDetails(const QString &typed, Dataset *report, bool codVariant);
    // Author box: when it closes up, copies the chosen person's name, appointment and telephone.
    void bindAuthorBox(DBComboBox *box, Dataset *report);
    void copyAuthorDetails(const QString &name, Dataset *report);

private:
    TDMod &m_dm;
};
