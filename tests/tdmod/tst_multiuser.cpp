// Two users of one database on the server: the program's data module (A) and another
// attachment (B) that commits between A's reading a record and A's saving it.
#include "Runs.h"
#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString kLockConflict = QStringLiteral("Lock Conflict has occurred, someone else has the record open");

} // namespace

class TstMultiUser : public QObject
{
    Q_OBJECT

    QString m_file;
    std::unique_ptr<fb::Attachment> m_b; // the other user
    std::unique_ptr<TDMod> m_a;

    fb::ConnectParams sysdba() const { return {QStringLiteral("SYSDBA"), testenv::sysdbaPassword(), QString()}; }

    void exec(const QString &sql)
    {
        fb::Transaction tx(*m_b);
        m_b->executeImmediate(tx, sql);
        tx.commit();
    }
    QVariant scalar(const QString &sql)
    {
        fb::Transaction tx(*m_b);
        fb::Statement s(tx, sql);
        s.execute();
        const QVariant v = s.value(0);
        tx.commit();
        return v;
    }
    int count(const QString &where) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + where).toInt(); }

    // A new action of B's, committed; its number.
    int newAction(const QString &description)
    {
        return scalar(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, "
                                     "OWNER_NAME, STATUS, NOTES) SELECT FIRST 1 'Housekeeping', '%1', 'See to it', "
                                     "FULL_NAME, 'Not Started', 'First notes' FROM PERSON RETURNING ACTION_NBR")
                          .arg(description))
            .toInt();
    }

    // Old record versions go: a sweep, then a full read of the table.
    void collectGarbage()
    {
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-sweep"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            QStringLiteral("-password"), testenv::sysdbaPassword(),
                                            testenv::serverPath(m_file)});
        QVERIFY(gfix.waitForFinished(120000));
        QVERIFY2(gfix.exitCode() == 0, gfix.readAllStandardError().constData());
        QVERIFY(count(QStringLiteral("ACTION_LIST")) > 0);
    }

    // A's action list on the given action.
    Dataset *actionAt(int nbr)
    {
        Dataset *act = m_a->pFIBDataSetAction;
        if (!act->isOpen())
            act->open();
        if (!act->locate(QStringLiteral("ACTION_NBR"), nbr))
            return nullptr;
        return act;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_SERVER();
        m_file = testenv::newDatabasePath(QStringLiteral("multiuser"));
        m_b = std::make_unique<fb::Attachment>();
        m_b->create(testenv::serverPath(m_file), sysdba());
        DatabaseCreator::applySchema(*m_b);
        DatabaseCreator::applyDemo(*m_b);
    }

    void cleanupTestCase()
    {
        m_a.reset();
        if (!m_b)
            return;
        try {
            m_b->dropDatabase();
        } catch (const fb::Error &) {
            m_b->detach();
        }
    }

    void init()
    {
        m_a = std::make_unique<TDMod>();
        m_a->attach(testenv::serverPath(m_file), sysdba());
        Messages::resetScript();
    }

    void cleanup()
    {
        Messages::resetScript();
        m_a.reset();
    }

    // B's committed change, deletion or renumbering is never overwritten: A's save fails with
    // one message, A keeps his values, nothing is written; A may then reload the record.
    void rowWrittenMeanwhile_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("gone");
        QTest::newRow("deleted") << "DELETE FROM ACTION_LIST WHERE ACTION_NBR = %1" << true;
        QTest::newRow("renumbered") << "UPDATE ACTION_LIST SET ACTION_NBR = %1 + 1000 WHERE ACTION_NBR = %1" << true;
        QTest::newRow("changed") << "UPDATE ACTION_LIST SET STATUS = 'On Hold', NOTES = 'B was here' "
                                    "WHERE ACTION_NBR = %1"
                                 << false;
    }
    void rowWrittenMeanwhile()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, gone);
        const int nbr = newAction(QStringLiteral("Sweep the yard"));
        Dataset *act = actionAt(nbr);
        QVERIFY(act);
        act->setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Sweep the yard daily"));
        exec(meanwhile.arg(nbr));

        QVERIFY(!runs([&] { act->post(); }));
        QCOMPARE(Messages::texts(), QStringList{Dataset::changedByOthersText(false)});
        QCOMPARE(Messages::log().first().buttons, Messages::Buttons::YesNo);
        QCOMPARE(act->state(), Dataset::State::Edit);
        QCOMPARE(act->value("ACTION_DESCRIPTION").toString(), QStringLiteral("Sweep the yard daily"));
        QCOMPARE(count(QStringLiteral("ACTION_LIST WHERE ACTION_DESCRIPTION = 'Sweep the yard daily'")), 0);
        if (gone) {
            QCOMPARE(count(QStringLiteral("ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)), 0);
        } else {
            QCOMPARE(scalar(QStringLiteral("SELECT STATUS || '|' || NOTES FROM ACTION_LIST WHERE ACTION_NBR = %1")
                                .arg(nbr))
                         .toString(),
                     QStringLiteral("On Hold|B was here"));
        }

        // Saving again asks again; Yes reloads the record as it is saved now.
        Messages::resetScript();
        Messages::answerNext(Messages::Answer::Yes);
        QVERIFY(!runs([&] { act->post(); }));
        QCOMPARE(act->state(), Dataset::State::Browse);
        if (gone) {
            QVERIFY(!act->locate(QStringLiteral("ACTION_NBR"), nbr));
            return;
        }
        QCOMPARE(act->value("ACTION_NBR").toInt(), nbr);
        QCOMPARE(act->value("STATUS").toString(), QStringLiteral("On Hold"));
        QCOMPARE(act->value("NOTES").toString(), QStringLiteral("B was here"));
        QCOMPARE(act->value("ACTION_DESCRIPTION").toString(), QStringLiteral("Sweep the yard"));
        // Changed on top of B's version, A's save goes through and B's work stays.
        act->setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Sweep the yard daily"));
        QVERIFY(runs([&] { act->post(); }));
        QCOMPARE(scalar(QStringLiteral("SELECT ACTION_DESCRIPTION || '|' || STATUS || '|' || NOTES FROM ACTION_LIST "
                                       "WHERE ACTION_NBR = %1")
                            .arg(nbr))
                     .toString(),
                 QStringLiteral("Sweep the yard daily|On Hold|B was here"));
    }

    // A renames the department of the person he is editing: the cascade brings the new name into
    // A's row, and only that name (with the stamps the cascade wrote) counts as read, so what B
    // committed to the person meanwhile still stops A's save instead of being reverted.
    void renameKeepsOthersChangesVisible_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("person changed by B") << "UPDATE PERSON SET EMAIL_ADDR = 'b@example.org', APPOINTMENT = "
                                                "'Changed by B' WHERE FULL_NAME = '%1'";
        QTest::newRow("nobody else") << QString();
    }
    void renameKeepsOthersChangesVisible()
    {
        QFETCH(QString, meanwhile);
        const QString person =
            scalar(QStringLiteral("SELECT FIRST 1 FULL_NAME FROM PERSON WHERE DEPARTMENT_NAME IS NOT NULL")).toString();
        const QString oldName =
            scalar(QStringLiteral("SELECT DEPARTMENT_NAME FROM PERSON WHERE FULL_NAME = '%1'").arg(person)).toString();
        const QString newName = QStringLiteral("Renamed %1").arg(QLatin1String(QTest::currentDataTag())).left(60);
        const QString before =
            scalar(QStringLiteral("SELECT COALESCE(EMAIL_ADDR, '') || '|' || COALESCE(APPOINTMENT, '') FROM PERSON "
                                  "WHERE FULL_NAME = '%1'")
                       .arg(person))
                .toString();
        Dataset *per = m_a->pFIBDataSetPerson;
        Dataset *dep = m_a->pFIBDataSetDepartment;
        per->open();
        dep->open();
        QVERIFY(per->locate(QStringLiteral("FULL_NAME"), person));
        per->setValue(QStringLiteral("TEL_NBR"), QStringLiteral("0100 200"));
        if (!meanwhile.isEmpty())
            exec(meanwhile.arg(person));

        QVERIFY(dep->locate(QStringLiteral("DEPARTMENT_NAME"), oldName));
        dep->setValue(QStringLiteral("DEPARTMENT_NAME"), newName);
        QVERIFY(runs([&] { dep->post(); }));
        QCOMPARE(per->state(), Dataset::State::Edit);
        QCOMPARE(per->value("DEPARTMENT_NAME").toString(), newName);

        const bool saved = runs([&] { per->post(); });
        const QString row = QStringLiteral("SELECT COALESCE(TEL_NBR, '') || '|' || COALESCE(EMAIL_ADDR, '') || '|' || "
                                           "COALESCE(APPOINTMENT, '') || '|' || DEPARTMENT_NAME FROM PERSON WHERE "
                                           "FULL_NAME = '%1'")
                                .arg(person);
        if (meanwhile.isEmpty()) {
            QVERIFY(saved);
            QVERIFY(Messages::texts().isEmpty());
            QCOMPARE(scalar(row).toString(), QStringLiteral("0100 200|%1|%2").arg(before, newName));
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(Messages::texts(), QStringList{Dataset::changedByOthersText(false)});
        QCOMPARE(per->state(), Dataset::State::Edit);
        QCOMPARE(per->value("TEL_NBR").toString(), QStringLiteral("0100 200"));
        QVERIFY(scalar(row).toString().endsWith(QStringLiteral("|b@example.org|Changed by B|") + newName));
        QVERIFY(!scalar(row).toString().startsWith(QStringLiteral("0100 200|")));
    }

    // A deletion is held to the same rule.
    void deleteOfAChangedRowIsRefused()
    {
        const int nbr = newAction(QStringLiteral("Check ladders"));
        Dataset *act = actionAt(nbr);
        QVERIFY(act);
        exec(QStringLiteral("UPDATE ACTION_LIST SET STATUS = 'Complete' WHERE ACTION_NBR = %1").arg(nbr));
        Messages::answerNext(Messages::Answer::Yes); // the confirmation
        Messages::answerNext(Messages::Answer::No);  // keep the record as it is shown
        QVERIFY(!runs([&] { act->remove(); }));
        QCOMPARE(Messages::texts().last(), Dataset::changedByOthersText(true));
        QCOMPARE(count(QStringLiteral("ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)), 1);
        QCOMPARE(act->value("ACTION_NBR").toInt(), nbr);
    }

    // A row B is writing and has not committed yet: the lock-conflict message at once;
    // once B is done, A saves.
    void rowLockedMeanwhile()
    {
        const int nbr = newAction(QStringLiteral("Replace fire blanket"));
        Dataset *act = actionAt(nbr);
        QVERIFY(act);
        act->setValue(QStringLiteral("PRIORITY"), QStringLiteral("High"));
        {
            fb::Transaction bTx(*m_b);
            m_b->executeImmediate(bTx, QStringLiteral("UPDATE ACTION_LIST SET PRIORITY = 'Low' WHERE ACTION_NBR = %1")
                                           .arg(nbr));
            QVERIFY(!runs([&] { act->post(); }));
            QCOMPARE(Messages::texts(), QStringList{kLockConflict});
            QCOMPARE(act->state(), Dataset::State::Edit);
            QCOMPARE(act->value("PRIORITY").toString(), QStringLiteral("High"));
            bTx.rollback();
        }
        QVERIFY(runs([&] { act->post(); }));
        QCOMPARE(scalar(QStringLiteral("SELECT PRIORITY FROM ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)).toString(),
                 QStringLiteral("High"));
    }

    // Rows nobody else touched save as before, again and again, with what the database
    // assigned brought back.
    void unchangedRowSavesNormally()
    {
        const int nbr = newAction(QStringLiteral("Test smoke alarms"));
        const int other = newAction(QStringLiteral("Order gloves"));
        Dataset *act = actionAt(nbr);
        QVERIFY(act);
        exec(QStringLiteral("UPDATE ACTION_LIST SET STATUS = 'Complete' WHERE ACTION_NBR = %1").arg(other));
        for (const char *notes : {"Monthly", "Weekly", "Weekly"}) {
            act->setValue(QStringLiteral("NOTES"), QLatin1String(notes));
            act->setValue(QStringLiteral("STATUS"), QStringLiteral("In Progress"));
            QVERIFY(runs([&] { act->post(); }));
            QCOMPARE(scalar(QStringLiteral("SELECT NOTES FROM ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)).toString(),
                     QLatin1String(notes));
        }
        QCOMPARE(act->value("STATUS_DATE").toDate(), QDate::currentDate()); // set by the database
        QVERIFY(Messages::texts().isEmpty());
        // Inserting is untouched by the check.
        act->insert();
        act->setValue(QStringLiteral("ACTION_CATEGORY"), QStringLiteral("Housekeeping"));
        act->setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Inserted by A"));
        act->setValue(QStringLiteral("ACTION_TO_BE_TAKEN"), QStringLiteral("Do it"));
        act->setValue(QStringLiteral("OWNER_NAME"), scalar(QStringLiteral("SELECT FIRST 1 FULL_NAME FROM PERSON")));
        act->setValue(QStringLiteral("STATUS"), QStringLiteral("Not Started"));
        QVERIFY(runs([&] { act->post(); }));
        QVERIFY(act->value("ACTION_NBR").toInt() > other);
    }

    // A detail saved with its master still pending: one save, both rows or neither.
    void masterWithPendingDetailSavesBothOrNeither()
    {
        m_a->OpenWorkspaceDataSets(Workspace::RiskAssessments);
        Dataset *ra = m_a->pFIBDataSetRA;
        Dataset *haz = m_a->pFIBDataSetRAHaz;
        QVERIFY(ra->locate(QStringLiteral("RA_NBR"), 3));
        const QString name = ra->value("RA_NAME").toString();
        haz->insert();
        for (auto [f, v] : {std::pair{"HAZARD_DESCRIPTION", "Manual Handling"}, {"LIKELIHOOD_HTP", "Low"},
                            {"SEVERITY_HTP", "Slight"}, {"RISK_LEVEL_HTP", "Trivial"}, {"HTP", "Strains"},
                            {"CONTROL_MEASURE_HTP", "Trolleys"}, {"RESIDUAL_RISK_LEVEL_HTP", "Trivial"}})
            haz->setValue(QLatin1String(f), QLatin1String(v));
        ra->setValue(QStringLiteral("RA_NAME"), QStringLiteral("Office workstations and storage"));
        QCOMPARE(ra->state(), Dataset::State::Edit);
        // B records the same hazard first: A's hazard cannot be written, so neither is A's name.
        exec(QStringLiteral("INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                            "RISK_LEVEL_HTP, HTP, CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP) VALUES (3, 'Manual "
                            "Handling', 'Low', 'Slight', 'Trivial', 'B', 'B', 'Trivial')"));
        QVERIFY(!runs([&] { haz->post(); }));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("Record already exists")});
        QCOMPARE(scalar(QStringLiteral("SELECT RA_NAME FROM RISK_ASSESSMENT WHERE RA_NBR = 3")).toString(), name);
        QCOMPARE(ra->state(), Dataset::State::Edit);
        QCOMPARE(ra->value("RA_NAME").toString(), QStringLiteral("Office workstations and storage"));
        QCOMPARE(haz->state(), Dataset::State::Insert);

        // Another hazard: both are written.
        haz->setValue(QStringLiteral("HAZARD_DESCRIPTION"), QStringLiteral("Hot Work"));
        QVERIFY(runs([&] { haz->post(); }));
        QCOMPARE(ra->state(), Dataset::State::Browse);
        QCOMPARE(haz->state(), Dataset::State::Browse);
        QCOMPARE(scalar(QStringLiteral("SELECT RA_NAME FROM RISK_ASSESSMENT WHERE RA_NBR = 3")).toString(),
                 QStringLiteral("Office workstations and storage"));
        QCOMPARE(count(QStringLiteral("RA_HAZARD WHERE RA_NBR = 3 AND HAZARD_DESCRIPTION = 'Hot Work'")), 1);

        // The master changed by B meanwhile stops the detail too.
        ra->setValue(QStringLiteral("RA_NAME"), QStringLiteral("Office"));
        haz->setValue(QStringLiteral("HTP"), QStringLiteral("Eye strain"));
        exec(QStringLiteral("UPDATE RISK_ASSESSMENT SET STATUS = 'Review' WHERE RA_NBR = 3"));
        Messages::resetScript();
        QVERIFY(!runs([&] { haz->post(); }));
        QCOMPARE(Messages::texts(), QStringList{Dataset::changedByOthersText(false)});
        QCOMPARE(count(QStringLiteral("RA_HAZARD WHERE RA_NBR = 3 AND HTP = 'Eye strain'")), 0);
        QCOMPARE(haz->state(), Dataset::State::Edit);
        QCOMPARE(ra->state(), Dataset::State::Edit);
    }

    // A list A has read before B replaced a text held in it: the text shows as it is now.
    void textReplacedMeanwhileIsReadAgain()
    {
        const int nbr = newAction(QStringLiteral("Label the cupboards"));
        Dataset *act = actionAt(nbr);
        QVERIFY(act);
        exec(QStringLiteral("UPDATE ACTION_LIST SET NOTES = 'Rewritten by B' WHERE ACTION_NBR = %1").arg(nbr));
        // B's own reading lets the server collect the version A read.
        QVERIFY(count(QStringLiteral("ACTION_LIST")) > 0);
        QCOMPARE(act->value("NOTES").toString(), QStringLiteral("Rewritten by B"));
        QVERIFY(Messages::texts().isEmpty());
        act->setValue(QStringLiteral("PRIORITY"), QStringLiteral("Low"));
        QVERIFY(runs([&] { act->post(); }));
        QCOMPARE(scalar(QStringLiteral("SELECT NOTES FROM ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)).toString(),
                 QStringLiteral("Rewritten by B"));
    }

    // B rewrites the text of every action in A's list, round after round, and the server
    // collects the old versions in between, so the places of old texts go to new ones. A row
    // A has not read again shows its own text as it is now, and saving another of its values
    // leaves that text as it is.
    void textsOfRowsNotReadAgain()
    {
        const int rows = 30, rounds = 4;
        QList<int> nbrs;
        for (int i = 0; i < rows; ++i)
            nbrs << newAction(QStringLiteral("Memo %1").arg(i));
        const QString range = QStringLiteral("ACTION_NBR BETWEEN %1 AND %2").arg(nbrs.first()).arg(nbrs.last());
        const auto text = [](int nbr, int round) { return QStringLiteral("[row %1 round %2]").arg(nbr).arg(round); };
        const auto rewrite = [&](int round, const char *order) {
            // Lengths differ from row to row and round to round, and so does the order written.
            exec(QStringLiteral("UPDATE ACTION_LIST SET NOTES = '[row ' || ACTION_NBR || ' round %1]' || "
                                "RPAD('', MOD(ACTION_NBR * %1, 7) * 40, '.') WHERE %2 ORDER BY %3")
                     .arg(round)
                     .arg(range, QLatin1String(order)));
        };
        rewrite(0, "ACTION_NBR");
        Dataset *act = m_a->pFIBDataSetAction;
        act->open();
        act->fetchAll();
        for (int round = 1; round <= rounds; ++round) {
            rewrite(round, round % 2 ? "ACTION_NBR DESC" : "MOD(ACTION_NBR, 3), ACTION_NBR");
            collectGarbage();
            if (QTest::currentTestFailed())
                return;
        }
        const auto stored = [&](int nbr) {
            return scalar(QStringLiteral("SELECT NOTES FROM ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr)).toString();
        };

        // Saved from a row whose text was never shown.
        const int edited = nbrs.at(rows / 2);
        QVERIFY(act->locate(QStringLiteral("ACTION_NBR"), edited));
        act->setValue(QStringLiteral("PRIORITY"), QStringLiteral("Low"));
        QVERIFY(runs([&] { act->post(); }));
        QVERIFY(stored(edited).startsWith(text(edited, rounds)));
        QVERIFY(act->value("NOTES").toString().startsWith(text(edited, rounds)));

        QStringList wrong;
        for (int nbr : std::as_const(nbrs)) {
            QVERIFY(act->locate(QStringLiteral("ACTION_NBR"), nbr));
            const QString shown = act->value("NOTES").toString();
            if (!shown.startsWith(text(nbr, rounds)))
                wrong << QStringLiteral("row %1 shows %2").arg(nbr).arg(shown.left(shown.indexOf(QLatin1Char(']')) + 1));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY(Messages::texts().isEmpty());
    }

    // With the data module attached and a list open, the server still collects old versions:
    // its oldest snapshot stays within a few transactions of the next one.
    void garbageCollectionIsNotHeldBack()
    {
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN "
                            "INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, STATUS) VALUES ('Bulk ' || :I, 'Not Started'); "
                            "I = I + 1; END END"));
        const int nbr = newAction(QStringLiteral("Counted"));
        Dataset *act = m_a->pFIBDataSetAction;
        act->open();
        QVERIFY(!act->allRead()); // its cursor stays open
        QVERIFY(actionAt(nbr));
        act->setValue(QStringLiteral("PRIORITY"), QStringLiteral("Low"));
        QVERIFY(runs([&] { act->post(); }));

        fb::Transaction tx(*m_b);
        fb::Statement update(tx, QStringLiteral("UPDATE ACTION_LIST SET NOTES = 'Counted ' || :N WHERE ACTION_NBR = :NBR"));
        update.setParameter(QStringLiteral("NBR"), nbr);
        for (int i = 0; i < 2000; ++i) {
            update.setParameter(QStringLiteral("N"), i);
            update.execute();
            tx.commit();
        }
        const int behind = scalar(QStringLiteral("SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT FROM MON$DATABASE"))
                               .toInt();
        qInfo("oldest snapshot %d transactions behind the next after 2,000 updates", behind);
        QVERIFY2(behind <= 5, qPrintable(QStringLiteral("oldest snapshot %1 transactions behind").arg(behind)));
        // The open list still reads on.
        act->fetchAll();
        QVERIFY(act->rowCount() > 100);
    }
};

QTEST_GUILESS_MAIN(TstMultiUser)
#include "tst_multiuser.moc"
