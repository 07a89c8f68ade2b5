/*
 * Shows or hides a one-line notice frame whose text TaskQualification::notice computes from the
 * record's person, the task, the role and a date. The constructor checks once whether the database
 * offers this. Only then does it connect the record's cursor, row, reset, state and close signals
 * to refresh. refresh recomputes the text and shows the frame only when that text is not empty.
 * The frame starts hidden until the first refresh.
 */
#include "ui/editors/QualificationNotice.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "data/TaskQualification.h"
#include "ui/editors/EditorHelpers.h"

#include <QLabel>

QualificationNotice::QualificationNotice(TDMod &dm, Dataset *record, Fields fields, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_record(record), m_fields(std::move(fields))
{
    setObjectName(QStringLiteral("QualificationNotice"));
    m_text = setUpNotice(this, Icons::Personnel, QStringLiteral("QualificationNoticeText"), nullptr);

    // A server database not yet upgraded has no requirements: the notice stays away.
    runCommand([&] { m_available = m_dm.isConnected() && TaskQualification::available(m_dm.pFIBDatabase); });
    // Without a record, or when unavailable, nothing is connected. refresh then runs only when
    // called from outside, and it always clears the text.
    if (record && m_available) {
        connect(record, &Dataset::currentChanged, this, &QualificationNotice::refresh);
        connect(record, &Dataset::rowChanged, this, &QualificationNotice::refresh);
        connect(record, &Dataset::rowsReset, this, &QualificationNotice::refresh);
        connect(record, &Dataset::stateChanged, this, &QualificationNotice::refresh);
        connect(record, &Dataset::closed, this, &QualificationNotice::refresh);
    }
    hide();
}

void QualificationNotice::refresh()
{
    QString text;
    // A closed record or one with no current row gives empty text, which hides the notice.
    if (m_available && m_record && m_record->isOpen() && m_record->currentRow() >= 0) {
        const QString person = m_record->value(m_fields.personColumn).toString();
        QDate day;
        // With dateColumns {"TEST_DATE", "NEXT_DATE"} the first valid date wins. When none holds a
        // date, day ends as an invalid QDate and is still passed on.
        for (const QString &c : m_fields.dateColumns) {
            day = m_record->value(c).toDate();
            if (day.isValid()) break;
        }
        // Runs inside the dataset's signals: a failed read is reported and the notice hidden.
        if (!runCommand([&] {
                text = TaskQualification::notice(m_dm.pFIBDatabase, m_fields.task, m_fields.role, person, day);
            }))
            text.clear();
    }
    m_text->setText(text);
    setVisible(!text.isEmpty());
}
