// The dataset engine on a small schema of its own: a department list and its numbered items.
#include "Runs.h"
#include "TestEnv.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RowCheck.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Run in order, so the sequence exists before the trigger uses it and DEPT exists before ITEM's
// foreign key refers to it. ON UPDATE CASCADE carries a department rename into its items, and the
// trigger numbers any item inserted with a NULL ITEM_NBR.
const char *kSchema[] = {
    "CREATE TABLE DEPT (DEPARTMENT_NAME VARCHAR(60) NOT NULL, PHONE VARCHAR(16), CODE VARCHAR(10), "
    "NOTES BLOB SUB_TYPE TEXT, CONSTRAINT PK_DEPT PRIMARY KEY (DEPARTMENT_NAME))",
    "CREATE SEQUENCE SEQ_ITEM",
    "CREATE TABLE ITEM (ITEM_NBR INTEGER NOT NULL, DEPARTMENT_NAME VARCHAR(60), DESCRIPTION VARCHAR(80), "
    "DONE VARCHAR(3), DUE DATE, QTY INTEGER, CONSTRAINT PK_ITEM PRIMARY KEY (ITEM_NBR), "
    "CONSTRAINT FK_ITEM_DEPT FOREIGN KEY (DEPARTMENT_NAME) REFERENCES DEPT (DEPARTMENT_NAME) ON UPDATE CASCADE)",
    "CREATE TRIGGER ITEM_BI FOR ITEM BEFORE INSERT AS BEGIN "
    "IF (NEW.ITEM_NBR IS NULL) THEN NEW.ITEM_NBR = NEXT VALUE FOR SEQ_ITEM; END",
    "CREATE DESCENDING INDEX IX_ITEM_NBR_DESC ON ITEM (ITEM_NBR)",
};

// The department list as a top-level dataset. Updates and deletes find their row through
// :OLD_DEPARTMENT_NAME, the value read before editing, so the key itself can be changed. Each post
// commits at once, and the whole list is read on open.
DatasetDef deptDef()
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetDept");
    d.selectSql = QStringLiteral("SELECT DEPARTMENT_NAME, PHONE, CODE, NOTES FROM DEPT ORDER BY DEPARTMENT_NAME");
    d.insertSql = QStringLiteral("INSERT INTO DEPT (DEPARTMENT_NAME, PHONE, CODE, NOTES) VALUES (:DEPARTMENT_NAME, :PHONE, :CODE, :NOTES)");
    d.updateSql = QStringLiteral("UPDATE DEPT SET DEPARTMENT_NAME = :DEPARTMENT_NAME, PHONE = :PHONE, CODE = :CODE, "
                                 "NOTES = :NOTES WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME");
    d.deleteSql = QStringLiteral("DELETE FROM DEPT WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME");
    d.refreshSql = QStringLiteral("SELECT DEPARTMENT_NAME, PHONE, CODE, NOTES FROM DEPT WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME");
    d.autoCommit = true;
    d.fetchAll = true;
    // Each entry gives name and label, then flags and further settings. Required makes a post
    // without a value fail with a message naming the label. KeepEmpty stores an empty PHONE as '',
    // where CODE without it becomes NULL.
    d.fields = {{QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Department Name"), Required},
                {QStringLiteral("PHONE"), QStringLiteral("Tel No."), KeepEmpty},
                {QStringLiteral("CODE"), QString(), 0, QString(), 0, QStringLiteral("No ")}};
    return d;
}

// The numbered items of the current department. The select's :DEPARTMENT_NAME is filled from the
// master pFIBDataSetDept through links, and the same link value starts each new row. With fetchAll
// false, rows are read only as they are needed.
DatasetDef itemDef(bool fetchAll = true)
{
    DatasetDef d;
    d.name = QStringLiteral("pFIBDataSetItem");
    d.selectSql = QStringLiteral("SELECT ITEM_NBR, DEPARTMENT_NAME, DESCRIPTION, DONE, DUE, QTY FROM ITEM "
                                 "WHERE DEPARTMENT_NAME = :DEPARTMENT_NAME ORDER BY ITEM_NBR DESC");
    // ITEM_NBR is left out so the trigger numbers the row; RETURNING hands the number back for
    // numberField. After the five seeded items the next is 6.
    d.insertSql = QStringLiteral("INSERT INTO ITEM (DEPARTMENT_NAME, DESCRIPTION, DONE, DUE, QTY) VALUES "
                                 "(:DEPARTMENT_NAME, :DESCRIPTION, :DONE, :DUE, :QTY) RETURNING ITEM_NBR");
    d.updateSql = QStringLiteral("UPDATE ITEM SET DESCRIPTION = :DESCRIPTION, DONE = :DONE, DUE = :DUE, QTY = :QTY "
                                 "WHERE ITEM_NBR = :OLD_ITEM_NBR");
    d.deleteSql = QStringLiteral("DELETE FROM ITEM WHERE ITEM_NBR = :OLD_ITEM_NBR");
    // The refresh finds the row by its current ITEM_NBR, which for a new row is only known once
    // RETURNING has supplied it.
    d.refreshSql = QStringLiteral("SELECT ITEM_NBR, DEPARTMENT_NAME, DESCRIPTION, DONE, DUE, QTY FROM ITEM WHERE ITEM_NBR = :ITEM_NBR");
    d.numberField = QStringLiteral("ITEM_NBR");
    d.master = QStringLiteral("pFIBDataSetDept");
    d.links = {QStringLiteral("DEPARTMENT_NAME")};
    d.autoCommit = true;
    d.fetchAll = fetchAll;
    d.opensWithMaster = true;
    // DUE is shown and parsed as dd/mm/yyyy, so 2024-01-05 reads as 05/01/2024. DONE starts new
    // rows as the three-character 'No '.
    d.fields = {{QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), Required},
                {QStringLiteral("DUE"), QString(), 0, QStringLiteral("dd/mm/yyyy")},
                {QStringLiteral("DONE"), QString(), 0, QString(), 0, QStringLiteral("No ")}};
    // DEPT_PHONE is a lookup: the row's DEPARTMENT_NAME is matched against DEPARTMENT_NAME in
    // pFIBDataSetDept, and that row's PHONE is shown under the label Phone. The dataset is found
    // by name through the fixture's resolver.
    d.lookups = {{QStringLiteral("DEPT_PHONE"), QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("pFIBDataSetDept"),
                  QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("PHONE"), QStringLiteral("Phone")}};
    return d;
}

// A seeded database with two attachments: the one under test and a second one that sees only
// what was committed.
struct Fixture
{
    QString path;
    fb::Attachment att;
    std::unique_ptr<fb::Transaction> tx; // the datasets read here
    std::unique_ptr<WriteTransaction> writes;
    // Both hold references to tx and writes, so they must go before those transactions do.
    std::unique_ptr<Dataset> dept, item;

    Fixture(bool itemsFetchAll = true)
    {
        // Each fixture creates its own database file, so no test sees another's rows.
        path = testenv::newDatabasePath(QStringLiteral("ds"));
        att.create(path, testenv::sysdba());
        {
            fb::Transaction ddl(att);
            // commitRetaining commits each statement while keeping the transaction, so later
            // statements can rely on objects created by earlier ones.
            for (const char *sql : kSchema) {
                att.executeImmediate(ddl, QString::fromUtf8(sql));
                ddl.commitRetaining();
            }
            ddl.commit();
        }
        {
            fb::Transaction seed(att);
            // Accounts has phone 111, Works none and Stores 333; only Works gets items.
            for (const char *sql : {"INSERT INTO DEPT (DEPARTMENT_NAME, PHONE) VALUES ('Accounts', '111')",
                                    "INSERT INTO DEPT (DEPARTMENT_NAME, PHONE) VALUES ('Works', NULL)",
                                    "INSERT INTO DEPT (DEPARTMENT_NAME, PHONE) VALUES ('Stores', '333')"})
                att.executeImmediate(seed, QString::fromUtf8(sql));
            // Five items numbered 1 to 5 by the trigger: Item i, due 2024-01-0i, with QTY i.
            for (int i = 1; i <= 5; ++i)
                att.executeImmediate(seed, QStringLiteral("INSERT INTO ITEM (DEPARTMENT_NAME, DESCRIPTION, DUE, QTY) "
                                                          "VALUES ('Works', 'Item %1', '2024-01-0%1', %1)").arg(i));
            seed.commit();
        }
        tx = std::make_unique<fb::Transaction>(att, fb::TransactionOptions{.readOnly = true});
        // Writes get a transaction of their own, since tx is opened read-only; both live as long
        // as the fixture.
        writes = std::make_unique<WriteTransaction>(att);
        dept = std::make_unique<Dataset>(deptDef(), *tx, *writes);
        item = std::make_unique<Dataset>(itemDef(itemsFetchAll), *tx, *writes);
        // The detail follows the master's current row. The resolver hands back the department
        // dataset when a lookup names it, and nullptr for any other name.
        item->setMaster(dept.get());
        item->setLookupResolver([this](const QString &n) { return n == dept->name() ? dept.get() : nullptr; });
        // Clears recorded messages and scripted answers, so each test compares Messages::texts()
        // from an empty start.
        Messages::resetScript();
    }
    // Tears down the datasets first, then both transactions, and only then detaches, so nothing
    // still refers to the attachment when it closes.
    ~Fixture()
    {
        item.reset();
        dept.reset();
        writes.reset();
        tx.reset();
        att.detach();
    }

    // What another user sees: committed rows only.
    int committedCount(const QString &where)
    {
        // A fresh attachment and transaction see only committed rows. where is appended after
        // FROM, so it carries the table name plus any WHERE clause.
        fb::Attachment other;
        other.attach(path, testenv::sysdba());
        fb::Transaction t(other);
        fb::Statement s(t, QStringLiteral("SELECT COUNT(*) FROM ") + where);
        s.execute();
        return s.value(0).toInt();
    }
};


} // namespace

class TstDataset : public QObject
{
    Q_OBJECT
private slots:
    // Opening starts on Accounts, which has no items, and moving the master to Works makes the
    // detail read its five. The field's size comes from the VARCHAR(60) column and its label from
    // the definition.
    void openReadsFieldsAndDetailFollowsMaster()
    {
        Fixture fx;
        fx.dept->open();
        QCOMPARE(fx.dept->rowCount(), 3);
        QVERIFY(fx.item->isOpen()); // opens with its master
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Accounts"));
        QCOMPARE(fx.item->rowCount(), 0);
        const Field *f = fx.dept->field(QStringLiteral("DEPARTMENT_NAME"));
        QVERIFY(f && f->required && f->size == 60 && f->label == QLatin1String("Department Name"));
        QVERIFY(fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works")));
        QCOMPARE(fx.item->rowCount(), 5);
        QCOMPARE(fx.item->value("ITEM_NBR").toInt(), 5); // newest first
        QCOMPARE(fx.item->text(QStringLiteral("DUE")), QStringLiteral("05/01/2024"));
        QCOMPARE(fx.item->value("DEPT_PHONE"), QVariant()); // lookup of a NULL phone
        // Back on Accounts the detail is empty again.
        fx.dept->first();
        QCOMPARE(fx.item->rowCount(), 0);
    }

    // A lookup field follows changes of the list it looks into.
    void lookupFollowsItsList()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        QCOMPARE(fx.item->value("DEPT_PHONE"), QVariant());
        fx.dept->setValue(QStringLiteral("PHONE"), QStringLiteral("555"));
        // Posting the department changes what the item's lookup shows without the items being read
        // again.
        QVERIFY(runs([&] { fx.dept->post(); }));
        QCOMPARE(fx.item->value("DEPT_PHONE").toString(), QStringLiteral("555"));
        // With the list closed the lookup has nothing to look into and gives a null value;
        // reopening brings the value back.
        fx.dept->close();
        QCOMPARE(fx.item->value("DEPT_PHONE"), QVariant());
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        QCOMPARE(fx.item->value("DEPT_PHONE").toString(), QStringLiteral("555"));
    }

    // Only part of the rows need be read at first, hence >= 1. last() reads the rest, and under
    // the descending order the last row is item 1.
    void onDemandReadsAsNeeded()
    {
        Fixture fx(false);
        fx.dept->open();
        QVERIFY(fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works")));
        QVERIFY(fx.item->rowCount() >= 1);
        QVERIFY(fx.item->last());
        QCOMPARE(fx.item->rowCount(), 5);
        QCOMPARE(fx.item->value("ITEM_NBR").toInt(), 1);
        QVERIFY(fx.item->allRead());
    }

    void insertTakesLinkDefaultsAndDatabaseNumber()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Stores"));
        // Before anything is typed, the new row takes DEPARTMENT_NAME from the master (Stores),
        // DONE from its default, and the lookup from Stores' phone 333.
        fx.item->insert();
        QCOMPARE(fx.item->state(), Dataset::State::Insert);
        QCOMPARE(fx.item->value("DEPARTMENT_NAME").toString(), QStringLiteral("Stores"));
        QCOMPARE(fx.item->value("DONE").toString(), QStringLiteral("No "));
        QCOMPARE(fx.item->value("DEPT_PHONE").toString(), QStringLiteral("333"));
        fx.item->setValue(QStringLiteral("DESCRIPTION"), QStringLiteral("Ladder"));
        // The date is typed as text in the field's dd/mm/yyyy form and stored as a QDate.
        fx.item->setValue(QStringLiteral("DUE"), QStringLiteral("31/12/2025"));
        QVERIFY(runs([&] { fx.item->post(); }));
        QCOMPARE(fx.item->state(), Dataset::State::Browse);
        // The number is the trigger's next sequence value, 6 after the five seeded items; the
        // committed count shows the post was committed at once.
        QCOMPARE(fx.item->value("ITEM_NBR").toInt(), 6);
        QCOMPARE(fx.item->value("DUE").toDate(), QDate(2025, 12, 31));
        QCOMPARE(fx.item->value("DONE").toString(), QStringLiteral("No "));
        QCOMPARE(fx.committedCount(QStringLiteral("ITEM WHERE ITEM_NBR = 6")), 1);
    }

    void requiredFieldNamesItsLabel_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("message");
        QTest::newRow("label") << "dept" << "Field 'Department Name' must have a value";
        QTest::newRow("label of detail") << "item" << "Field 'Description' must have a value";
    }
    // For the item the master sits on Accounts. In both cases the post is refused, the single
    // message names the field's label, and the row stays in Insert.
    void requiredFieldNamesItsLabel()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, message);
        Fixture fx;
        fx.dept->open();
        Dataset *ds = dataset == QLatin1String("dept") ? fx.dept.get() : fx.item.get();
        ds->insert();
        QVERIFY(!runs([&] { ds->post(); }));
        QCOMPARE(Messages::texts(), QStringList{message});
        QCOMPARE(ds->state(), Dataset::State::Insert);
    }

    void failedPostKeepsStateAndValuesAndCommitsNothing()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->insert();
        // Works already exists, so this insert breaks the primary key; the database's refusal
        // reaches the user as the message below.
        fx.dept->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        fx.dept->setValue(QStringLiteral("PHONE"), QStringLiteral("999"));
        QVERIFY(!runs([&] { fx.dept->post(); }));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("Record already exists")});
        QCOMPARE(fx.dept->state(), Dataset::State::Insert);
        // The typed values survive the refusal, so correcting one field is enough to try again.
        QCOMPARE(fx.dept->value("PHONE").toString(), QStringLiteral("999"));
        // Correcting the value then posting works, and only the corrected row exists.
        fx.dept->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Yard"));
        QVERIFY(runs([&] { fx.dept->post(); }));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT")), 4);
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE PHONE = '999'")), 1);
    }

    // The update's WHERE uses the value read before the edit, Works, while SET writes Workshop;
    // the foreign key's cascade then renames the items.
    void editingKeyFindsRowByOldValue()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        fx.dept->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Workshop"));
        QVERIFY(runs([&] { fx.dept->post(); }));
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Workshop"));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE DEPARTMENT_NAME = 'Works'")), 0);
        // The rename followed into the items, which the detail shows again.
        QCOMPARE(fx.committedCount(QStringLiteral("ITEM WHERE DEPARTMENT_NAME = 'Workshop'")), 5);
        QCOMPARE(fx.item->rowCount(), 5);
    }

    void oldValueMatchesNullColumns()
    {
        Fixture fx;
        DatasetDef d = deptDef();
        // Found by an optional column, as several statements of the records database do.
        d.updateSql = QStringLiteral("UPDATE DEPT SET CODE = :CODE WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME AND PHONE = :OLD_PHONE");
        Dataset ds(d, *fx.tx, *fx.writes);
        ds.open();
        ds.locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        // PHONE is NULL for Works, and in SQL PHONE = NULL is never true, so the single updated
        // row shows the dataset still finds a row whose old value is NULL.
        QVERIFY(ds.isNull(QStringLiteral("PHONE")));
        ds.setValue(QStringLiteral("CODE"), QStringLiteral("W1"));
        QVERIFY(runs([&] { ds.post(); }));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE CODE = 'W1'")), 1);
    }

    // Both fields get an empty string. PHONE, marked KeepEmpty, is stored as '' while CODE is
    // stored as NULL, as the count's condition requires.
    void emptyTextToNullPerField()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->insert();
        fx.dept->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Lab"));
        fx.dept->setValue(QStringLiteral("PHONE"), QString(""));
        fx.dept->setValue(QStringLiteral("CODE"), QString(""));
        QVERIFY(runs([&] { fx.dept->post(); }));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE DEPARTMENT_NAME = 'Lab' AND PHONE = '' AND CODE IS NULL")), 1);
    }

    void deleteConfirmedRefusedAndFailed()
    {
        Fixture fx;
        // The hook runs before each delete. Throwing Abort on a No answer stops the delete, and
        // runs reports that as a failure.
        fx.dept->beforeDelete = [](Dataset &d) {
            if (!Messages::confirm(QStringLiteral("Delete ") + d.value("DEPARTMENT_NAME").toString() + QStringLiteral(" ?")))
                throw Abort{};
        };
        fx.dept->open();
        // No keeps the row.
        Messages::answerNext(Messages::Answer::No);
        QVERIFY(!runs([&] { fx.dept->remove(); }));
        QCOMPARE(fx.dept->rowCount(), 3);
        // A row still used elsewhere stays, with the database's message.
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        // Clears the earlier exchange before scripting the next answer.
        Messages::resetScript();
        Messages::answerNext(Messages::Answer::Yes);
        // Works still has items pointing at it through FK_ITEM_DEPT, which has no ON DELETE rule,
        // so the database refuses and the dataset shows the message checked below.
        QVERIFY(!runs([&] { fx.dept->remove(); }));
        QCOMPARE(Messages::texts().last(), QStringLiteral("Master Record must be saved or if attempting deletion "
                                                          "Record is in use - Deletion not possible"));
        QCOMPARE(fx.dept->rowCount(), 3);
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Works"));
        // Yes on a free row removes it; the next row becomes current.
        fx.dept->first();
        Messages::answerNext(Messages::Answer::Yes);
        QVERIFY(runs([&] { fx.dept->remove(); }));
        QCOMPARE(fx.dept->rowCount(), 2);
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Stores"));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT")), 2);
    }

    void cancelDropsInsertAndEdit()
    {
        Fixture fx;
        fx.dept->open();
        // Row 1 is Stores in name order.
        fx.dept->setCurrentRow(1);
        // Insert adds a fourth row, which cancel removes again.
        fx.dept->insert();
        QCOMPARE(fx.dept->rowCount(), 4);
        fx.dept->cancel();
        QCOMPARE(fx.dept->rowCount(), 3);
        // setValue alone puts the row into edit; cancel restores the phone as read, 333.
        fx.dept->setValue(QStringLiteral("PHONE"), QStringLiteral("000"));
        fx.dept->cancel();
        QCOMPARE(fx.dept->value("PHONE").toString(), QStringLiteral("333"));
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT")), 3);
    }

    // A detail being written saves its pending master first; the master's post must not
    // throw the detail's own pending row away.
    void pendingMasterSavedFromDetailPost()
    {
        Fixture fx;
        // The item's beforePost hook is what saves the pending department edit first; the item's
        // own edit must still survive and be written.
        fx.item->beforePost = [&fx](Dataset &) { fx.dept->postIfEditing(); };
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        fx.dept->setValue(QStringLiteral("PHONE"), QStringLiteral("444"));
        // This edits item 5, the current item under Works, while the department edit is still
        // pending.
        fx.item->setValue(QStringLiteral("DESCRIPTION"), QStringLiteral("Renamed item"));
        QVERIFY(runs([&] { fx.item->post(); }));
        QCOMPARE(fx.dept->state(), Dataset::State::Browse);
        QCOMPARE(fx.item->state(), Dataset::State::Browse);
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE PHONE = '444'")), 1);
        QCOMPARE(fx.committedCount(QStringLiteral("ITEM WHERE DESCRIPTION = 'Renamed item'")), 1);
    }

    // Moving the master first writes what is pending in its details; when that is refused the
    // master stays where it was and nothing typed is lost.
    void masterMoveWritesPendingDetail()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        const int works = fx.dept->currentRow();
        fx.item->insert();
        // Moving the master tries to post the detail's empty new row, which fails on the required
        // description, so the move itself is refused.
        QVERIFY(!runs([&] { fx.dept->setCurrentRow(0); }));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("Field 'Description' must have a value")});
        QCOMPARE(fx.dept->currentRow(), works);
        QCOMPARE(fx.item->state(), Dataset::State::Insert);
        fx.item->setValue(QStringLiteral("DESCRIPTION"), QStringLiteral("Typed before moving"));
        QVERIFY(runs([&] { fx.dept->setCurrentRow(0); }));
        QCOMPARE(fx.committedCount(QStringLiteral("ITEM WHERE DESCRIPTION = 'Typed before moving' AND DEPARTMENT_NAME = 'Works'")), 1);
        QCOMPARE(fx.item->rowCount(), 0); // Accounts has no items
        // Deleting a master drops a row still being entered under it.
        fx.dept->insert();
        fx.dept->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Short-lived"));
        QVERIFY(runs([&] { fx.dept->post(); }));
        // A detail row is left pending under the new department when that department is removed.
        // Short-lived has no saved items, so the foreign key does not stop the delete.
        fx.item->insert();
        QVERIFY(runs([&] { fx.dept->remove(); }));
        QCOMPARE(fx.item->state(), Dataset::State::Browse);
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE DEPARTMENT_NAME = 'Short-lived'")), 0);
    }

    // Closing or re-reading never drops a pending edit: it is written first, and when that is
    // refused the dataset stays open with it.
    void closeAndRequeryWritePendingEditFirst_data()
    {
        QTest::addColumn<bool>("requery");
        QTest::newRow("requery") << true;
        QTest::newRow("close") << false;
    }
    void closeAndRequeryWritePendingEditFirst()
    {
        QFETCH(bool, requery);
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        Dataset &it = *fx.item;
        // The same checks run for requery and close, chosen by the data row.
        auto reread = [&] { requery ? it.requery() : it.close(); };
        it.setValue(QStringLiteral("DESCRIPTION"), QStringLiteral("Typed, then the list was read again"));
        QVERIFY(runs(reread));
        QCOMPARE(fx.committedCount(QStringLiteral("ITEM WHERE DESCRIPTION = 'Typed, then the list was read again'")), 1);
        QCOMPARE(it.isOpen(), requery);

        // After close the detail must be reopened for the second half; it reads Works' items
        // again.
        if (!it.isOpen())
            it.open();
        // An empty description fails the Required check, so the write before re-reading is
        // refused.
        it.setValue(QStringLiteral("DESCRIPTION"), QString());
        QVERIFY(!runs(reread));
        QCOMPARE(Messages::texts(), QStringList{QStringLiteral("Field 'Description' must have a value")});
        QVERIFY(it.isOpen());
        QCOMPARE(it.state(), Dataset::State::Edit);
        QCOMPARE(it.rowCount(), 5);
    }

    // A detail that cannot read its rows for the master's new row: one message, no rows of the
    // previous master row left under the new one, the signal's other receivers still served,
    // and the master's move itself reports the failure to its caller.
    void detailThatCannotFollowItsMaster()
    {
        Fixture fx;
        // Closed first so the changed select is the one used when the master opens it.
        fx.item->close();
        // "Works" has five letters: its items divide by zero when they are read.
        QString sql = fx.item->selectSql();
        // The added condition divides by CHAR_LENGTH minus 5: Accounts (8) and Stores (6) read
        // fine, and only Works fails.
        fx.item->setSelectSql(sql.replace(QStringLiteral("ORDER BY"),
                                          QStringLiteral("AND 1 / (CHAR_LENGTH(DEPARTMENT_NAME) - 5) IS NOT NULL ORDER BY")));
        fx.dept->open();
        int laterReceivers = 0;
        // Counts how often the master's currentChanged reaches a receiver outside the datasets.
        connect(fx.dept.get(), &Dataset::currentChanged, this, [&] { ++laterReceivers; });
        QVERIFY(!runs([&] { fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works")); }));
        // Exactly one message, although the failure arises inside the master's move.
        QCOMPARE(Messages::log().size(), 1);
        QVERIFY(Messages::texts().first().contains(QLatin1String("335544321")));
        QCOMPARE(laterReceivers, 1);
        // The master still arrives on Works; only the detail fails, staying open with no rows.
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Works"));
        QVERIFY(fx.item->isOpen());
        QCOMPARE(fx.item->rowCount(), 0);
        // Usable: the next move reads again.
        QVERIFY(runs([&] { fx.dept->first(); }));
        QCOMPARE(fx.item->rowCount(), 0);
        fx.item->insert();
        QCOMPARE(fx.item->value("DEPARTMENT_NAME").toString(), QStringLiteral("Accounts"));
        fx.item->cancel();
        // No further messages from the later moves.
        QCOMPARE(Messages::log().size(), 1);
    }

    // The re-read that guards an update or delete: the written table's columns the dataset
    // reads, found by the write's own condition.
    void rowCheckStatement_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("lock");
        const QString all = QStringLiteral("SELECT \"DEPARTMENT_NAME\", \"PHONE\", \"CODE\", \"NOTES\" FROM ");
        QTest::newRow("update") << "UPDATE DEPT SET PHONE = :PHONE WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME"
                                << all + "DEPT WHERE DEPARTMENT_NAME = :OLD_DEPARTMENT_NAME WITH LOCK";
        // Lower-case keywords are recognised, and the table name keeps its case in the result.
        QTest::newRow("delete, lower case") << "delete from dept where department_name = :OLD_DEPARTMENT_NAME"
                                            << all + "dept WHERE department_name = :OLD_DEPARTMENT_NAME WITH LOCK";
        // The WHERE inside the subquery and the one inside the quoted literal are skipped; only
        // the outer condition is taken.
        QTest::newRow("subquery and literal")
            << "UPDATE DEPT SET CODE = (SELECT MAX(CODE) FROM DEPT WHERE PHONE = ' WHERE ') WHERE PHONE = :OLD_PHONE"
            << all + "DEPT WHERE PHONE = :OLD_PHONE WITH LOCK";
        // The written table is not the one the dataset reads, so no columns are listed and SELECT
        // 1 is used; RETURNING is dropped from the condition.
        QTest::newRow("other table, returning")
            << "UPDATE ITEM SET QTY = 1 WHERE ITEM_NBR = :OLD_ITEM_NBR RETURNING QTY"
            << "SELECT 1 FROM ITEM WHERE ITEM_NBR = :OLD_ITEM_NBR WITH LOCK";
        // With no WHERE, or for a statement that is neither update nor delete, the result is a
        // null string.
        QTest::newRow("no condition") << "UPDATE DEPT SET CODE = 'A'" << QString();
        QTest::newRow("not a write") << "EXECUTE PROCEDURE P WHERE" << QString();
    }
    void rowCheckStatement()
    {
        QFETCH(QString, write);
        QFETCH(QString, lock);
        Fixture fx;
        // The column list comes from preparing the department select the dataset itself uses.
        fb::Statement select(*fx.tx, deptDef().selectSql);
        QVector<int> compared;
        QCOMPARE(RowCheck::lockSql(write, select.columns(), &compared), lock);
        // Where columns are listed, compared receives their indexes 0 to 3 in that select.
        if (lock.startsWith(QLatin1String("SELECT \"")))
            QCOMPARE(compared, (QVector<int>{0, 1, 2, 3}));
    }

    // What counts as a change by someone else, on a table without audit columns: any value,
    // NULL included; a text saved again unchanged is no change.
    void changeByAnotherAttachment_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("refused");
        // Writing the same note text again is no change, so blob values are compared by their
        // text.
        QTest::newRow("same text in a new blob") << "Accounts" << "NOTES = 'Kept as it was'" << false;
        QTest::newRow("text changed") << "Accounts" << "NOTES = 'Kept as it was, mostly'" << true;
        QTest::newRow("value emptied") << "Accounts" << "PHONE = NULL" << true;
        QTest::newRow("empty given a value") << "Works" << "PHONE = '999'" << true;
        QTest::newRow("another row") << "Stores" << "CODE = 'S'" << false;
    }
    void changeByAnotherAttachment()
    {
        QFETCH(QString, department);
        QFETCH(QString, meanwhile);
        QFETCH(bool, refused);
        Fixture fx;
        fb::Attachment other;
        other.attach(fx.path, testenv::sysdba());
        auto otherWrites = [&](const QString &sql) {
            fb::Transaction t(other);
            other.executeImmediate(t, sql);
            t.commit();
        };
        // Every row gets the same notes, committed before the dataset opens, so the dataset reads
        // them as its old values.
        otherWrites(QStringLiteral("UPDATE DEPT SET NOTES = 'Kept as it was'"));
        fx.dept->open();
        // The one edited: the department changed, or Accounts when another row is.
        const QString edited = refused ? department : QStringLiteral("Accounts");
        QVERIFY(fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), edited));
        fx.dept->setValue(QStringLiteral("CODE"), QStringLiteral("A1"));
        // The other attachment commits its change after the edit began and before the post.
        otherWrites(QStringLiteral("UPDATE DEPT SET %1 WHERE DEPARTMENT_NAME = '%2'").arg(meanwhile, department));
        // Each edit sets CODE to A1; a refused post commits nothing and leaves the row in Edit
        // with the typed value.
        QCOMPARE(runs([&] { fx.dept->post(); }), !refused);
        QCOMPARE(fx.committedCount(QStringLiteral("DEPT WHERE CODE = 'A1'")), refused ? 0 : 1);
        QCOMPARE(fx.dept->state(), refused ? Dataset::State::Edit : Dataset::State::Browse);
    }

    void blobTextReadAndWritten()
    {
        Fixture fx;
        fx.dept->open();
        // 5000 characters plus a non-ASCII dash, written to Accounts and read back after requery,
        // so long text must survive both directions unchanged.
        const QString notes = QString(5000, QLatin1Char('n')) + QStringLiteral(" — end");
        fx.dept->setValue(QStringLiteral("NOTES"), notes);
        QVERIFY(runs([&] { fx.dept->post(); }));
        fx.dept->requery();
        QCOMPARE(fx.dept->value("NOTES").toString(), notes);
    }

    void filterSortLocate()
    {
        Fixture fx;
        fx.dept->open();
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        Dataset &it = *fx.item;
        // Row 0 is item 5, the newest; marking it done leaves four items not done.
        it.setCurrentRow(0);
        it.setValue(QStringLiteral("DONE"), QStringLiteral("Yes"));
        QVERIFY(runs([&] { it.post(); }));
        it.setFilter(QStringLiteral("DONE = 'Yes'"));
        it.setFiltered(true);
        QCOMPARE(it.rowCount(), 1);
        // Changing the filter while filtering is on applies at once.
        it.setFilter(QStringLiteral("DONE <> 'Yes'"));
        QCOMPARE(it.rowCount(), 4);
        // The filter survives close and reopen; the sort does not.
        it.sort(QStringLiteral("QTY"), true);
        QCOMPARE(it.value("QTY").toInt(), 1);
        it.close();
        it.open();
        QCOMPARE(it.rowCount(), 4);
        // After reopening, the descending ITEM_NBR order is back, and with item 5 filtered out,
        // item 4 with QTY 4 leads.
        QCOMPARE(it.value("QTY").toInt(), 4);
        // Descending by description; item 5 is still filtered out, so Item 4 leads.
        it.sort(QStringLiteral("DESCRIPTION"), false);
        QCOMPARE(it.value("DESCRIPTION").toString(), QStringLiteral("Item 4"));
        it.setFiltered(false);
        QCOMPARE(it.rowCount(), 5);

        // A partial, case-insensitive match finds Stores from 'sto'; without these options the
        // same text finds nothing.
        QVERIFY(fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("sto"),
                                Dataset::CaseInsensitive | Dataset::PartialKey));
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Stores"));
        QVERIFY(!fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("sto")));
        fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Works"));
        // Text is matched against the integer QTY, so '3' finds item 3 and '33' finds nothing; a
        // QDate finds 2024-01-02, item 2.
        QVERIFY(it.locate(QStringLiteral("QTY"), QStringLiteral("3")));
        QCOMPARE(it.value("DESCRIPTION").toString(), QStringLiteral("Item 3"));
        QVERIFY(!it.locate(QStringLiteral("QTY"), QStringLiteral("33")));
        QVERIFY(it.locate(QStringLiteral("DUE"), QDate(2024, 1, 2)));
        QCOMPARE(it.value("QTY").toInt(), 2);
        QVERIFY(!fx.dept->locate(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Nowhere")));
    }

    void requeryMakesFirstRowCurrentAndSeesOthers()
    {
        Fixture fx;
        fx.dept->open();
        // Row 2 is Works in name order.
        fx.dept->setCurrentRow(2);
        {
            fb::Attachment other;
            other.attach(fx.path, testenv::sysdba());
            fb::Transaction t(other);
            other.executeImmediate(t, QStringLiteral("INSERT INTO DEPT (DEPARTMENT_NAME) VALUES ('Aardvark')"));
            t.commit();
        }
        // The row committed elsewhere is not seen until requery; afterwards Aardvark sorts first,
        // on the row made current.
        QCOMPARE(fx.dept->rowCount(), 3);
        fx.dept->requery();
        QCOMPARE(fx.dept->rowCount(), 4);
        QCOMPARE(fx.dept->currentRow(), 0);
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Aardvark"));
    }

    void replacedSelectAndSignals()
    {
        Fixture fx;
        fx.dept->open();
        // The spy starts after the first open, so its count covers only the close and the reopen.
        QSignalSpy reset(fx.dept.get(), &Dataset::rowsReset);
        fx.dept->close();
        fx.dept->setSelectSql(QStringLiteral("SELECT DEPARTMENT_NAME, PHONE, CODE, NOTES FROM DEPT WHERE PHONE IS NOT NULL "
                                             "ORDER BY DEPARTMENT_NAME DESC"));
        // Only Accounts and Stores have phones, and descending order puts Stores first.
        fx.dept->open();
        QCOMPARE(fx.dept->rowCount(), 2);
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Stores"));
        QVERIFY(reset.count() >= 2);
        // A statement of other columns brings its own fields.
        fx.dept->close();
        fx.dept->setSelectSql(QStringLiteral("SELECT CODE, DEPARTMENT_NAME FROM DEPT ORDER BY DEPARTMENT_NAME"));
        // The fields are rebuilt from the new select's columns in its order, CODE first.
        fx.dept->open();
        QCOMPARE(fx.dept->fields().size(), 2);
        QCOMPARE(fx.dept->fields().first().name, QStringLiteral("CODE"));
        QCOMPARE(fx.dept->value("DEPARTMENT_NAME").toString(), QStringLiteral("Accounts"));
    }
};

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// TstDataset.
QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
