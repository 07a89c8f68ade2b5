// Every declared kind of record, on the sample database: its table and datasets exist, its
// workspace shows its list, its editor opens on it and its reports print.
#include "TestProgram.h"
#include "data/AttachmentKinds.h"
#include "data/Messages.h"
#include "data/PersonalData.h"
#include "data/RecordKind.h"
#include "data/RecordKindFacts.h"
#include "data/TDMod.h"
#include "ui/main/TFrmMain.h"
#include "ui/widgets/WindowTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

Q_DECLARE_METATYPE(RecordKindId)

namespace {

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TestRecordKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_program.reset(); }
    void init() { Messages::resetScript(); }

    void everyKindDeclaredOnce();
    void attachmentsAndPersonalDataFollowTheKinds();
    void kindOpensAndPrints_data();
    void kindOpensAndPrints();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_out;
    std::unique_ptr<testprog::Program> m_program;
};

void TestRecordKinds::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    m_program = std::make_unique<testprog::Program>(shelldb::copy(true));
    QVERIFY(m_program->dm.isConnected());
}

// A kind is found by its id and declared once on each side (what the database holds, and the
// program's part); no two kinds claim one list, one action type or one name on the command line.
void TestRecordKinds::everyKindDeclaredOnce()
{
    QSet<int> facts;
    QSet<QString> tables, labels;
    for (const RecordKindFacts &f : RecordKindFacts::all()) {
        QVERIFY2(!facts.contains(int(f.id)), f.table);
        facts.insert(int(f.id));
        QCOMPARE(&RecordKindFacts::of(f.id), &f);
        QVERIFY2(!tables.contains(QLatin1String(f.table)), f.table);
        tables.insert(QLatin1String(f.table));
        QVERIFY2(!f.keyColumns.empty(), f.table);
        if (*f.label) {
            QVERIFY2(!labels.contains(QLatin1String(f.label)), f.label);
            labels.insert(QLatin1String(f.label));
        }
        // crvadmin names the kinds that keep files or personal data.
        QVERIFY2(*f.label || (!f.takesAttachments && !*f.personal && !*f.freeText), f.table);
    }

    QSet<int> kinds;
    QSet<QString> lists, actionTypes;
    for (const RecordKind &k : RecordKinds::all()) {
        QCOMPARE(&RecordKinds::kind(k.id), &k);
        kinds.insert(int(k.id));
        if (k.opensIn == k.id) {
            QVERIFY2(!lists.contains(k.dataset()), k.name);
            lists.insert(k.dataset());
            QCOMPARE(RecordKinds::byDataset(k.dataset()), &k);
        }
        if (*k.actionType) {
            QVERIFY2(!actionTypes.contains(QLatin1String(k.actionType)), k.actionType);
            actionTypes.insert(QLatin1String(k.actionType));
            QCOMPARE(RecordKinds::byActionType(QLatin1String(k.actionType)), &k);
        }
    }
    QCOMPARE(RecordKinds::byActionType(QStringLiteral("XX")), nullptr);
    QCOMPARE(kinds, facts);
}

// The files kept with records and the personal-data map are made from the kinds' declaration:
// every kind that keeps files, in its order, edited in its holder's window and going with it.
void TestRecordKinds::attachmentsAndPersonalDataFollowTheKinds()
{
    QStringList taking, personal;
    for (const RecordKindFacts &f : RecordKindFacts::all()) {
        if (f.takesAttachments) taking << QLatin1String(f.table);
        if (*f.personal || *f.freeText) personal << QLatin1String(f.label);
    }

    QStringList kept;
    for (const AttachmentKind &a : AttachmentKinds::all()) {
        kept << a.name;
        const RecordKind *k = RecordKinds::byDataset(a.dataset);
        QVERIFY2(k, qPrintable(a.dataset));
        const RecordKind &holder = RecordKinds::kind(k->opensIn);
        QCOMPARE(a.table, QLatin1String(k->table()));
        QCOMPARE(a.label, QLatin1String(k->facts().label));
        QStringList keys;
        for (const char *c : k->facts().keyColumns)
            keys << QLatin1String(c);
        QCOMPARE(a.keyColumns, keys);
        QCOMPARE(a.keyColumns.last(), QLatin1String(k->key()));
        QCOMPARE(a.editor, holder.editor.toString());
        QVERIFY2(WindowTable::byClass(a.editor), qPrintable(a.editor));
        QCOMPARE(a.owner, k->opensIn == k->id ? QString() : QLatin1String(holder.table()));
        QCOMPARE(AttachmentKinds::find(a.label), &a);
        QCOMPARE(AttachmentKinds::find(a.name.toLower()), &a);
        QCOMPARE(AttachmentKinds::forDataset(a.dataset), &a);
    }
    QCOMPARE(kept, taking);
    QCOMPARE(AttachmentKinds::find(QStringLiteral("organisation")), nullptr);

    // The person's own record leads the map.
    QStringList mapped;
    for (const PersonalData::Kind &p : PersonalData::map()) {
        mapped << p.kind;
        QCOMPARE(PersonalData::kind(p.kind), &p);
        const RecordKindFacts *f = nullptr;
        for (const RecordKindFacts &x : RecordKindFacts::all())
            if (p.kind == QLatin1String(x.label)) f = &x;
        QVERIFY2(f, qPrintable(p.kind));
        QCOMPARE(p.table, QLatin1String(f->table));
        QVERIFY2(!p.caption.isEmpty(), qPrintable(p.kind));
        QCOMPARE(p.personal.join(QLatin1Char(' ')), QString::fromLatin1(f->personal).simplified());
        QCOMPARE(p.freeText.join(QLatin1Char(' ')), QString::fromLatin1(f->freeText).simplified());
        QCOMPARE(p.health.join(QLatin1Char(' ')), QString::fromLatin1(f->health).simplified());
    }
    QCOMPARE(mapped.value(0), QStringLiteral("person"));
    personal.removeOne(QStringLiteral("person"));
    QCOMPARE(mapped.mid(1), personal);
}

void TestRecordKinds::kindOpensAndPrints_data()
{
    QTest::addColumn<RecordKindId>("id");
    for (const RecordKind &k : RecordKinds::all())
        QTest::newRow(k.name) << k.id;
}

void TestRecordKinds::kindOpensAndPrints()
{
    QFETCH(RecordKindId, id);
    testprog::Program &p = *m_program;
    const RecordKind &k = RecordKinds::kind(id);
    const RecordKind &holder = RecordKinds::kind(k.opensIn);

    // The table and its key as declared, with sample rows; the attachment triggers join the
    // primary key's columns in the declared order.
    QStringList primaryKey;
    for (const char *c : k.facts().keyColumns)
        primaryKey << QLatin1String(c);
    QCOMPARE(shelldb::Sql(p.dm.pFIBDatabase)
                 .texts(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                                       "WHERE C.RDB$RELATION_NAME = :T AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                       "ORDER BY S.RDB$FIELD_POSITION"),
                        {{QStringLiteral("T"), QLatin1String(k.table())}}),
             primaryKey);
    QVERIFY(p.count(QLatin1String(k.table()), QLatin1String(k.key()) + QStringLiteral(" IS NOT NULL")) > 0);
    for (const DatasetId &d : k.datasets)
        QVERIFY2(p.dm.dataset(d), d.data());

    // Its workspace lists the kind, or the record holding it, and the list holds a record.
    p.w.SwitchWorkspace(k.workspace);
    QVERIFY(p.w.currentList());
    QCOMPARE(p.w.currentList()->name(), holder.dataset().toString());
    QVERIFY(p.w.currentList()->rowCount() > 0);
    Dataset *own = p.dm.dataset(k.dataset());
    QVERIFY(own->fieldIndex(QLatin1String(k.key())) >= 0);

    // The department it counts for in the figures is found by its key.
    if (*k.departmentSql) {
        const QString sql = QString::fromLatin1(k.departmentSql).arg(QStringLiteral(":K"));
        const QVariant department =
            shelldb::Sql(p.dm.pFIBDatabase).scalar(sql, {{QStringLiteral("K"), own->value(QLatin1String(k.key()))}});
        QVERIFY2(!department.toString().isEmpty(), k.departmentSql);
    }

    // Its editor is the window table's for its list and opens on the current record.
    const WindowTable::WindowDecl *decl = WindowTable::byClass(holder.editor);
    QVERIFY2(decl, holder.editor.data());
    QCOMPARE(decl->dataset, holder.dataset().toString());
    QCOMPARE(decl->report, holder.report.toString());
    QCOMPARE(WindowTable::byKind(holder.dataset().shortName()), decl);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(m->metaObject()->className());
            m->close();
        }
    });
    decl->open(p.dm, &p.w, {});
    QCOMPARE(shown, holder.editor.toString());

    // Its record report and its list print.
    for (const ReportId report : {k.report, k.listReport}) {
        const QString pdf = m_out.filePath(report.toString() + QStringLiteral(".pdf"));
        const auto rendered = p.rm.renderPdf(report, pdf);
        QVERIFY2(rendered, qPrintable(rendered.error()));
        QVERIFY2(!rendered->noData, report.data());
        QVERIFY(rendered->pages > 0);
        QVERIFY2(!pdfText(pdf).isEmpty(), report.data());
    }
    QCOMPARE(Messages::texts(), QStringList());
}

QTEST_MAIN(TestRecordKinds)
#include "tst_recordkinds.moc"
