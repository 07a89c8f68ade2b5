#pragma once

#include "data/CompetenceRule.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class Dataset;
class QLabel;
class TDMod;

// A line above an editor's tabs when the person the record names (tester, assessor, care
// provider, author) held no valid qualifying skill for the task on the record's date. It
// informs and never blocks a save; it follows the record as it is edited.
class QualificationNotice : public QFrame
{
    Q_OBJECT
public:
    struct Fields
    {
        CompetenceRule::Task task;
        QString role;            // "Tester", first word of the notice
        QString personColumn;    // "TESTER_NAME"
        QStringList dateColumns; // the first with a date is the record's date
    };
    QualificationNotice(TDMod &dm, Dataset *record, Fields fields, QWidget *parent = nullptr);

    void refresh();
    QLabel *message() const { return m_text; }

private:
    TDMod &m_dm;
    QPointer<Dataset> m_record;
    Fields m_fields;
    QLabel *m_text = nullptr;
    bool m_available = false;
};
