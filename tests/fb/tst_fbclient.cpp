/*
 * Exercises the fb client wrapper against real databases: named-parameter rewriting, typed value
 * round trips, transaction and cursor lifetimes, borrowed attachments, wrong destruction order,
 * and the mapping of database error codes to user messages. Most tests build a fresh database
 * through makeDatabase, then put a Transaction on the Attachment and Statements on that
 * Transaction. Because they are declared in that order, C++ destroys the statements first, then
 * the transaction, then the attachment. expectMessage wraps a failing call in reportingErrors and
 * checks that one message was logged and an Abort escaped. Tests guarded by REQUIRE_SERVER need a
 * running server, and the rest use the local embedded path.
 */
#include "TestEnv.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/Service.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <memory>

using namespace fb;

// Each private slot is one QTest case, and a slot ending in _data supplies the rows for the slot
// with the same base name.
class TstFbClient : public QObject
{
    Q_OBJECT

    // A fresh embedded database with one table of every type the program uses.
    std::unique_ptr<Attachment> makeDatabase(QString *pathOut = nullptr)
    {
        auto att = std::make_unique<Attachment>();
        const QString path = testenv::newDatabasePath(QStringLiteral("fb"));
        // The path is new on every call, so each test starts from an empty database and never sees
        // rows left by another test.
        att->create(path, testenv::sysdba());
        // The DDL runs in an explicitly started transaction, and the commit at the end makes the
        // tables and procedure visible to the transactions the tests open later.
        Transaction ddl(*att);
        ddl.start();
        // UQ_T_S is what the duplicate-value error test relies on, and the column widths and types
        // are the ones the round-trip and overflow tests probe.
        att->executeImmediate(ddl, QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(40), C CHAR(3), SM SMALLINT, "
            "BI BIGINT, D DATE, TM TIME, TS TIMESTAMP, N NUMERIC(9,2), MEMO BLOB SUB_TYPE TEXT, "
            "CONSTRAINT UQ_T_S UNIQUE (S))"));
        // The foreign key from CHILD to T is what the master-record error test provokes, both by
        // inserting an orphan child and by deleting a referenced parent.
        att->executeImmediate(ddl, QStringLiteral(
            "CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, T_ID INTEGER REFERENCES T(ID))"));
        // The selectable procedure returns twice its input, so 21 gives 42 and 5 gives 10 in
        // procedureWithOutput.
        att->executeImmediate(ddl, QStringLiteral(
            "CREATE PROCEDURE P_TWICE (A INTEGER) RETURNS (R INTEGER) AS BEGIN R = A * 2; SUSPEND; END"));
        ddl.commit();
        // The path is given out only on request, for tests that open a second attachment or a
        // server connection to the same file.
        if (pathOut)
            *pathOut = path;
        return att;
    }

    void expectMessage(const std::function<void()> &provoke, Messages::Kind kind, const QString &text)
    {
        // The log is reset before the failure is provoked, so the size check below counts only
        // what this one call reported.
        Messages::resetScript();
        bool aborted = false;
        try {
            // reportingErrors is expected to turn the thrown database Error into one logged
            // message and then throw Abort, and only an escaping Abort sets the flag.
            reportingErrors([&] { provoke(); });
        } catch (const Abort &) {
            aborted = true;
        }
        QVERIFY2(aborted, "the failing operation must end with a silent abort");
        const auto log = Messages::log();
        // Exactly one entry is required, so an error reported twice, or not at all, fails the test
        // as well as a wrong text.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().text, text);
        // Kinds are compared as ints because QCOMPARE needs a printable type.
        QCOMPARE(int(log.first().kind), int(kind));
    }

private slots:
    void positionalParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        // Each :NAME becomes a ?, and the names come back upper-cased in order of appearance,
        // duplicates included, so :s in the second row is reported as S.
        QTest::newRow("plain") << "SELECT * FROM T WHERE ID = :ID" << "SELECT * FROM T WHERE ID = ?"
                               << QStringList{"ID"};
        QTest::newRow("repeated and old") << "UPDATE T SET S = :S WHERE ID = :OLD_ID OR S = :s"
                                          << "UPDATE T SET S = ? WHERE ID = ? OR S = ?"
                                          << QStringList{"S", "OLD_ID", "S"};
        // A colon inside a string literal, a quoted identifier, a line comment or a block comment
        // is not a parameter, so only :Z is replaced here.
        QTest::newRow("literal and comment untouched")
            << "SELECT ':X', \"A:B\" FROM T -- :Y\n WHERE A = :Z /* :W */"
            << "SELECT ':X', \"A:B\" FROM T -- :Y\n WHERE A = ? /* :W */" << QStringList{"Z"};
        // A doubled quote stays inside the literal, so ':not' is still text and only :A counts.
        QTest::newRow("quote doubled") << "SELECT 'it''s :not' FROM T WHERE A=:A" << "SELECT 'it''s :not' FROM T WHERE A=?"
                                       << QStringList{"A"};
    }
    void positionalParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        QStringList got;
        // toPositional returns the rewritten SQL and fills got with the names, one per ?, for
        // binding by position later.
        QCOMPARE(toPositional(sql, &got), positional);
        QCOMPARE(got, names);
    }

    void typedValuesRoundTrip()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S, C, SM, BI, D, TM, TS, N, MEMO) "
                                         "VALUES (:ID, :S, :C, :SM, :BI, :D, :TM, :TS, :N, :MEMO)"));
        // A leap day just before midnight in UTC checks that neither the date nor the zone shifts
        // on the way through the TIMESTAMP column.
        const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC);
        ins.setParameter(QStringLiteral("ID"), 1);
        ins.setParameter(QStringLiteral("S"), QStringLiteral("Zoë Brontë – café"));
        // The trailing space fills CHAR(3) exactly and must come back unchanged rather than
        // trimmed.
        ins.setParameter(QStringLiteral("C"), QStringLiteral("No "));
        // -32768 is the lowest SMALLINT value, so the edge of the range must bind without
        // overflow.
        ins.setParameter(QStringLiteral("SM"), -32768);
        // 1 << 40 is 1099511627776, which needs more than 32 bits and so checks the BIGINT path.
        ins.setParameter(QStringLiteral("BI"), qlonglong(1) << 40);
        // The date is given as text and read back as 1 March 1858, so day-first text must be
        // parsed into a DATE.
        ins.setParameter(QStringLiteral("D"), QStringLiteral("01/03/1858"));
        ins.setParameter(QStringLiteral("TM"), QTime(7, 5));
        ins.setParameter(QStringLiteral("TS"), ts);
        // NUMERIC(9,2) holds two decimals, so 1234.56 must come back equal as a double.
        ins.setParameter(QStringLiteral("N"), 1234.56);
        // An invalid QVariant binds SQL NULL, which the isNull check on MEMO confirms after the
        // select.
        ins.setParameter(QStringLiteral("MEMO"), QVariant());
        // execute returns the number of affected rows, one for a single-row insert.
        QCOMPARE(ins.execute(), qint64(1));

        Statement sel(tx, QStringLiteral("SELECT ID, S, C, SM, BI, D, TM, TS, N, MEMO FROM T WHERE ID = :ID"));
        // The lower-case name still finds :ID, so parameter lookup ignores case.
        sel.setParameter(QStringLiteral("id"), 1);
        sel.open();
        QVERIFY(sel.fetch());
        QCOMPARE(sel.value(QStringLiteral("S")).toString(), QStringLiteral("Zoë Brontë – café"));
        QCOMPARE(sel.value(QStringLiteral("C")).toString(), QStringLiteral("No "));
        QCOMPARE(sel.value(QStringLiteral("SM")).toInt(), -32768);
        QCOMPARE(sel.value(QStringLiteral("BI")).toLongLong(), qlonglong(1) << 40);
        QCOMPARE(sel.value(QStringLiteral("D")).toDate(), QDate(1858, 3, 1));
        QCOMPARE(sel.value(QStringLiteral("TM")).toTime(), QTime(7, 5));
        QCOMPARE(sel.value(QStringLiteral("TS")).toDateTime(), ts);
        QCOMPARE(sel.value(QStringLiteral("N")).toDouble(), 1234.56);
        QVERIFY(sel.isNull(sel.columnIndex(QStringLiteral("MEMO"))));
        // The key matches one row, so a second fetch must report the end of the cursor.
        QVERIFY(!sel.fetch());
        sel.close();
        tx.commit();
    }

    void textTooLongIsRefusedNotCut()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S) VALUES (1, :S)"));
        // 41 characters is one more than VARCHAR(40) holds.
        ins.setParameter(QStringLiteral("S"), QString(41, QLatin1Char('x')));
        try {
            ins.execute();
            QFAIL("a 41-character value must not fit a 40-character column");
        } catch (const Error &e) {
            // The value must be rejected with the arithmetic code instead of being silently
            // shortened to 40 characters.
            QCOMPARE(e.code(), codes::arithmetic);
        }
    }

    void largeUtf8BlobRoundTrips()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        QString text;
        // The loop runs until the UTF-8 form reaches 100 KiB, with multi-byte letters in every
        // line. The running size in each line makes the lines differ.
        while (text.toUtf8().size() < 100 * 1024)
            text += QStringLiteral("Line %1: ünïcödé — hazard notes.\n").arg(text.size());
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID, MEMO) VALUES (1, :MEMO)"));
        ins.setParameter(QStringLiteral("MEMO"), text);
        ins.execute();
        // commitRetaining makes the insert permanent while keeping tx usable, so the select below
        // runs in the same transaction object.
        tx.commitRetaining();
        Statement sel(tx, QStringLiteral("SELECT MEMO FROM T"));
        sel.open();
        QVERIFY(sel.fetch());
        QCOMPARE(sel.value(0).toString(), text);
    }

    void commitRetainingKeepsCursorOpen()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
        // IDs 1 to 5 give the cursor five rows in known order.
        for (int i = 1; i <= 5; ++i) {
            ins.setParameter(QStringLiteral("ID"), i);
            ins.execute();
        }
        tx.commitRetaining();
        Statement sel(tx, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        sel.open();
        QVERIFY(sel.fetch());
        QCOMPARE(sel.value(0).toInt(), 1);
        Statement upd(tx, QStringLiteral("UPDATE T SET S = 'x' WHERE ID = 1"));
        upd.execute();
        // This commitRetaining happens while sel is open, and the loop below shows the cursor
        // still delivers its remaining rows afterwards.
        tx.commitRetaining();
        int seen = 1;
        while (sel.fetch())
            ++seen;
        // Five counts the row fetched before the update plus the four read after the retaining
        // commit.
        QCOMPARE(seen, 5);
        // A hard commit ends the cursor; the statement survives and can open again.
        sel.open();
        tx.commit();
        // After a hard commit the open cursor is closed, but the Statement object itself remains.
        QVERIFY(!sel.isOpen());
        // The same statement and transaction can be opened again after the hard commit.
        sel.open();
        QVERIFY(sel.fetch());
    }

    void procedureWithOutput()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement sp(tx, QStringLiteral("SELECT R FROM P_TWICE(:A)"));
        sp.setParameter(QStringLiteral("A"), 21);
        // execute on a selectable procedure makes the first output row available, so value(0)
        // reads 21 times 2 with no fetch call.
        sp.execute();
        QCOMPARE(sp.value(0).toInt(), 42);
        Statement ep(tx, QStringLiteral("EXECUTE PROCEDURE P_TWICE :A"));
        // EXECUTE PROCEDURE yields one row of outputs and no cursor, so hasCursor is false before
        // any parameter is set.
        QVERIFY(!ep.hasCursor());
        ep.setParameter(QStringLiteral("A"), 5);
        ep.execute();
        // The output parameter can be read by its name R after execute, giving 5 times 2.
        QCOMPARE(ep.value(QStringLiteral("R")).toInt(), 10);
    }

    void insertReturningRunsOnce()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S) VALUES (7, 'a') RETURNING ID"));
        // INSERT ... RETURNING gives its values through execute, like EXECUTE PROCEDURE.
        ins.execute();
        QCOMPARE(ins.value(0).toInt(), 7);
        Statement count(tx, QStringLiteral("SELECT COUNT(*) FROM T"));
        count.execute();
        // A count of one shows the insert ran once, not once for execute and again for reading the
        // returned ID.
        QCOMPARE(count.value(0).toInt(), 1);
    }

    void detachReleasesOpenCursorsAndTransactions()
    {
        auto att = makeDatabase();
        auto tx = std::make_unique<Transaction>(*att);
        auto sel = std::make_unique<Statement>(*tx, QStringLiteral("SELECT * FROM RDB$RELATIONS"));
        sel->open();
        QVERIFY(sel->fetch());
        // Detaching while a cursor is fetching must end the transaction and close the cursor, as
        // the three checks below require.
        att->detach();
        QVERIFY(!att->isAttached());
        QVERIFY(!tx->isActive());
        QVERIFY(!sel->isOpen());
        // Destroying the leftovers after the detach must be harmless.
        sel.reset();
        tx.reset();
    }

    // A borrowed attachment works on the owner's connection and, when let go, leaves it open:
    // its own statements and transactions end, the owner's cursor keeps reading.
    void borrowedAttachmentLeavesOwnerOpen()
    {
        // The owner keeps its own transaction and an open cursor for the whole test, to show that
        // the borrowed object does not disturb them.
        auto owner = makeDatabase();
        Transaction ownTx(*owner);
        Statement ownSel(ownTx, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
        ownSel.open();
        QVERIFY(ownSel.fetch());
        {
            Attachment borrowed;
            // borrow takes the owner's raw connection handle instead of opening a new connection.
            borrowed.borrow(owner->raw());
            QVERIFY(borrowed.isBorrowed());
            Transaction tx(borrowed);
            Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S) VALUES (1, 'borrowed')"));
            ins.execute();
            tx.commit();
            Transaction open(borrowed);
            Statement sel(open, QStringLiteral("SELECT ID FROM T"));
            sel.open();
            QVERIFY(sel.fetch());
            // Dropping the database is refused on a borrowed attachment.
            QVERIFY_THROWS_EXCEPTION(Error, borrowed.dropDatabase());
        }
        // When the borrowed attachment leaves its scope, its own transactions and statements end,
        // but the owner stays attached and its cursor keeps reading.
        QVERIFY(owner->isAttached());
        QVERIFY(ownSel.fetch());
        ownSel.close();
        // The owner's transaction sees the row that the borrowed transaction committed on the same
        // connection.
        Statement count(ownTx, QStringLiteral("SELECT S FROM T"));
        count.execute();
        QCOMPARE(count.value(0).toString(), QStringLiteral("borrowed"));
        Attachment none;
        // Borrowing a null handle is refused with an Error.
        QVERIFY_THROWS_EXCEPTION(Error, none.borrow(nullptr));
    }

    // Objects destroyed in the wrong order: what is left fails cleanly, as on a closed
    // database, and can still be destroyed.
    void leftoversOfDestroyedOwnersFailCleanly()
    {
        auto att = makeDatabase();
        auto tx = std::make_unique<Transaction>(*att);
        auto sel = std::make_unique<Statement>(*tx, QStringLiteral("SELECT ID FROM T"));
        sel->open();
        // Destroying the transaction first closes the statement's cursor.
        tx.reset();
        QVERIFY(!sel->isOpen());
        try {
            sel->open();
            QFAIL("a statement without its transaction must not run");
        } catch (const Error &e) {
            // Opening a statement whose transaction is gone fails with the I/O error code, the
            // same as on a closed database.
            QCOMPARE(e.code(), codes::ioError);
        }
        sel.reset();

        // The same one level up: the attachment object goes before its transaction.
        tx = std::make_unique<Transaction>(*att);
        sel = std::make_unique<Statement>(*tx, QStringLiteral("SELECT ID FROM T"));
        // With the attachment destroyed first, the transaction becomes inactive, and starting it
        // or running a statement on it must throw. Both objects can still be destroyed afterwards.
        att.reset();
        QVERIFY(!tx->isActive());
        QVERIFY_THROWS_EXCEPTION(Error, tx->start());
        QVERIFY_THROWS_EXCEPTION(Error, sel->execute());
        sel.reset();
        tx.reset();
    }

    // Every row of the error table, provoked for real.
    void errorMissingDatabase()
    {
        // The database file is never created, so attach fails and the I/O message is reported as
        // Information.
        expectMessage([] { Attachment a; a.attach(testenv::newDatabasePath(QStringLiteral("missing")), testenv::sysdba()); },
                      Messages::Kind::Information,
                      QStringLiteral("A I/O error has occured, please recheck the database name and try again."));
    }

    void errorUniqueAndForeignKey()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S) VALUES (:ID, 'same')"));
        ins.setParameter(QStringLiteral("ID"), 1);
        ins.execute();
        ins.setParameter(QStringLiteral("ID"), 2);
        // The second row reuses the value 'same' in S, which breaks UQ_T_S.
        expectMessage([&] { ins.execute(); }, Messages::Kind::Information, QStringLiteral("Record already exists"));

        Statement child(tx, QStringLiteral("INSERT INTO CHILD (ID, T_ID) VALUES (1, :T)"));
        // No row in T has ID 99, so the child insert breaks the foreign key.
        child.setParameter(QStringLiteral("T"), 99);
        const QString fkText = QStringLiteral(
            "Master Record must be saved or if attempting deletion Record is in use - Deletion not possible");
        expectMessage([&] { child.execute(); }, Messages::Kind::Information, fkText);
        child.setParameter(QStringLiteral("T"), 1);
        // The transaction stays usable after the failed statements, and a child that points at row
        // 1 inserts normally.
        child.execute();
        Statement del(tx, QStringLiteral("DELETE FROM T WHERE ID = 1"));
        // Deleting the parent that the child now references breaks the same foreign key and yields
        // the same text.
        expectMessage([&] { del.execute(); }, Messages::Kind::Information, fkText);
    }

    void errorUnlistedCodeGivesNumber()
    {
        auto att = makeDatabase();
        Transaction tx(*att);
        // 100000 is above the SMALLINT maximum of 32767, and the resulting error is not in the
        // table, so the generic Error text with the number is expected.
        Statement s(tx, QStringLiteral("SELECT CAST(100000 AS SMALLINT) FROM RDB$DATABASE"));
        expectMessage([&] { s.execute(); }, Messages::Kind::Error,
                      QStringLiteral("An unhandled database error has occurred, please note error number 335544321 and "
                                     "email to %1 for further advice.")
                          .arg(QLatin1String(kSupportAddress)));
    }

    void errorLockConflictBetweenAttachments()
    {
        QString path;
        auto first = makeDatabase(&path);
        {
            Transaction tx(*first);
            Statement ins(tx, QStringLiteral("INSERT INTO T (ID, S) VALUES (1, 'a')"));
            ins.execute();
            tx.commit();
        }
        Attachment second;
        // A second, separate attachment to the same file is needed, because the conflict arises
        // between two connections.
        second.attach(path, testenv::sysdba());
        Transaction t1(*first);
        Transaction t2(second);
        Statement u1(t1, QStringLiteral("UPDATE T SET S = 'b' WHERE ID = 1"));
        Statement u2(t2, QStringLiteral("UPDATE T SET S = 'c' WHERE ID = 1"));
        // t1 holds the updated record uncommitted, so the second connection's update of the same
        // row conflicts and gives a Warning, not an Error.
        u1.execute();
        expectMessage([&] { u2.execute(); }, Messages::Kind::Warning,
                      QStringLiteral("Lock Conflict has occurred, someone else has the record open"));
    }

    void errorTableCoversListedCodes_data()
    {
        QTest::addColumn<long>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // These codes cannot be provoked on demand, so each row gives the number with the kind and
        // text the table must map it to.
        QTest::newRow("validation") << 335544347L << int(Messages::Kind::Error) << "Input not Valid";
        QTest::newRow("server down") << 335544792L << int(Messages::Kind::Error)
                                     << "Firebird Server is not running, check Firebird installation";
        // A second code is expected to map to the same lock-conflict text and Warning kind as the
        // conflict provoked between two connections.
        QTest::newRow("old lock code") << 335544345L << int(Messages::Kind::Warning)
                                       << "Lock Conflict has occurred, someone else has the record open";
    }
    // Codes that cannot be provoked on demand here still map as the table says.
    void errorTableCoversListedCodes()
    {
        QFETCH(long, code);
        QFETCH(int, kind);
        QFETCH(QString, text);
        // messageFor is called directly, with no database, so the test checks only the table
        // lookup.
        const auto e = pFibErrorHandler::messageFor(code);
        QCOMPARE(int(e.kind), kind);
        QCOMPARE(e.text, text);
    }

    void serverErrors()
    {
        REQUIRE_SERVER();
        expectMessage(
            [] {
                Attachment a;
                // A wrong password for SYSDBA on the server gives the login message.
                a.attach(testenv::serverPath(testenv::newDatabasePath()),
                         ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("wrong-password"), QString()});
            },
            Messages::Kind::Information,
            QStringLiteral("Login Unsuccessfull, please check User Name, Password and Role and try again"));
        expectMessage(
            [] {
                Attachment a;
                // An address that cannot be reached gives the network message, also as
                // Information.
                a.attach(QStringLiteral("127.0.0.1/1:/nowhere.fdb"), testenv::sysdba(testenv::sysdbaPassword()));
            },
            Messages::Kind::Information,
            QStringLiteral("A Network Error has occurred, connection not possible, please ensure Host is correct"));
    }

    void serverPermissionAndPasswordChange()
    {
        REQUIRE_SERVER();
        QString path;
        {
            auto att = makeDatabase(&path);
            Transaction tx(*att);
            // The role is committed before the grant, and the same Transaction object is started
            // again for the second step.
            att->executeImmediate(tx, QStringLiteral("CREATE ROLE READER"));
            tx.commit();
            tx.start();
            att->executeImmediate(tx, QStringLiteral("GRANT SELECT ON T TO ROLE READER"));
            tx.commit();
        }
        // The user name comes from the clock modulo 100000000, so repeated runs get a different
        // user, and CREATE OR ALTER also copes with one left behind.
        const QString user = QStringLiteral("CRVT%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
        {
            Attachment admin;
            admin.attach(testenv::serverPath(path), testenv::sysdba(testenv::sysdbaPassword()));
            Transaction tx(admin);
            admin.executeImmediate(tx, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'first1'").arg(user));
            admin.executeImmediate(tx, QStringLiteral("GRANT READER TO %1").arg(user));
            tx.commit();
        }
        {
            Attachment reader;
            // The reader logs in with the READER role, which grants SELECT on T only.
            reader.attach(testenv::serverPath(path), ConnectParams{user, QStringLiteral("first1"), QStringLiteral("READER")});
            Transaction tx(reader);
            Statement sel(tx, QStringLiteral("SELECT COUNT(*) FROM T"));
            sel.execute();
            QCOMPARE(sel.value(0).toInt(), 0);
            // A temporary Statement is enough here. The insert is refused for lack of privilege,
            // while the count above succeeded.
            expectMessage([&] { Statement(tx, QStringLiteral("INSERT INTO T (ID) VALUES (1)")).execute(); },
                          Messages::Kind::Information,
                          QStringLiteral("You do not have sufficient Privilages to perform this operation, please "
                                         "check you have selected the correct Role"));
        }
        // The user changes his own password through the service manager, then logs in with it.
        {
            Service svc;
            svc.attach(testenv::serverHost(), user, QStringLiteral("first1"));
            svc.modifyUserPassword(user, QStringLiteral("second2"));
        }
        Attachment again;
        again.attach(testenv::serverPath(path), ConnectParams{user, QStringLiteral("second2"), QStringLiteral("READER")});
        QVERIFY(again.isAttached());
        again.detach();
        try {
            Attachment old;
            // The old password, even with no role, must now fail with the login code.
            old.attach(testenv::serverPath(path), ConnectParams{user, QStringLiteral("first1"), QString()});
            QFAIL("the old password must no longer work");
        } catch (const Error &e) {
            QCOMPARE(e.code(), codes::loginFailed);
        }
        Attachment admin;
        admin.attach(testenv::serverPath(path), testenv::sysdba(testenv::sysdbaPassword()));
        Transaction tx(admin);
        // The test user is dropped as SYSDBA so later runs are not left with extra accounts.
        admin.executeImmediate(tx, QStringLiteral("DROP USER %1").arg(user));
        tx.commit();
    }
};

// The test runs without a GUI application object, and the included moc output supplies the
// Q_OBJECT code for the class declared in this file.
QTEST_GUILESS_MAIN(TstFbClient)
#include "tst_fbclient.moc"
