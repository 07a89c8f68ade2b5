// The record rules the data module runs at dataset events.
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/DatasetId.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "data/RecordKind.h"
#include "data/RecordRules.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QDate>

#include <memory>
#include <utility>

namespace {

// Reads a field by a Latin-1 column name and returns it as text.
QString plain(const Dataset &ds, const char *field) { return ds.value(QLatin1String(field)).toString(); }

// Pairs a dataset with the question asked before its current row is deleted.
struct Confirmation
{
    DatasetId dataset;
    std::function<QString(const Dataset &)> question;
};

// For example, ask("Ladder") gives "Are you sure you want to delete Ladder ?".
QString ask(const QString &middle) { return QStringLiteral("Are you sure you want to delete ") + middle + QStringLiteral(" ?"); }

// "PAT Testing for Electrician in every department": a requirement as the messages name it.
QString requirementText(const Dataset &d)
{
    // An empty department means the requirement holds everywhere, so the text says "every
    // department".
    const QString department = plain(d, "DEPARTMENT_NAME");
    return plain(d, "SKILL_DESCRIPTION") + QStringLiteral(" for ") + plain(d, "APPOINTMENT") + QStringLiteral(" in ") +
           (department.isEmpty() ? QStringLiteral("every department") : department);
}

// The database refuses a second equal row as well, but only as "Record already exists". Asked in
// the save's own transaction, so a row another user has just committed counts.
bool alreadyListed(fb::Transaction &tx, const QString &sql, const QVariantMap &params)
{
    // Each map key is bound as a named parameter, for example "A" to :A.
    fb::Statement st(tx, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.setParameter(it.key(), it.value());
    st.open();
    // A missing result row counts as not listed.
    const bool found = st.fetch() && st.value(0).toInt() > 0;
    st.close();
    return found;
}

// The lists of choices; the kinds of record declare their own.
const QList<Confirmation> &confirmations()
{
    // Built once, on first use. The fixed entries come first, then one entry for each record kind
    // that declares deleteWhat, with that function captured by value.
    static const QList<Confirmation> table = [] {
        QList<Confirmation> t{
            {ds::PersonSkill, [](const Dataset &d) { return ask(plain(d, "SKILL_DESCRIPTION")); }},
            {ds::Skill, [](const Dataset &d) { return ask(plain(d, "SKILL_DESCRIPTION")); }},
            {ds::SkillReq, [](const Dataset &d) { return ask(requirementText(d)); }},
            {ds::TaskSkill,
             [](const Dataset &d) {
                 return ask(plain(d, "SKILL_DESCRIPTION") + QStringLiteral(" for ") + plain(d, "TASK"));
             }},
            {ds::Haz, [](const Dataset &d) { return ask(plain(d, "HAZARD_DESCRIPTION")); }},
            {ds::Permit, [](const Dataset &d) { return ask(plain(d, "PERMIT_DESCRIPTION")); }},
            {ds::PPE, [](const Dataset &d) { return ask(plain(d, "PPE_DESCRIPTION")); }},
            {ds::PAR, [](const Dataset &d) { return ask(plain(d, "PAR_DESCRIPTION")); }},
            {ds::EqptList, [](const Dataset &d) { return ask(plain(d, "EQUIPMENT_DESCRIPTION")); }},
            {ds::ActionCat, [](const Dataset &d) { return ask(plain(d, "ACTION_CATEGORY")); }},
            {ds::DSEQuestions,
             [](const Dataset &d) { return ask(plain(d, "REF_ID") + QLatin1Char(' ') + plain(d, "QUESTION")); }},
        };
        for (const RecordKind &k : RecordKinds::all()) {
            if (k.deleteWhat)
                t.append({k.dataset(), [what = k.deleteWhat](const Dataset &d) { return ask(what(d)); }});
        }
        return t;
    }();
    return table;
}

// Names that are keys, and the columns of other records naming them. Renaming one follows
// into those records in the database (cascading references); the program follows it into the
// rows it holds.
struct NamedRecord
{
    // The dataset whose key column is the name.
    DatasetId dataset;
    // The key column in the named dataset itself.
    const char *key;
    // Column names in other datasets that may hold this name. Any dataset having one of them is
    // followed.
    QStringList columns;
};

const QList<NamedRecord> &namedRecords()
{
    static const QList<NamedRecord> table = {
        {ds::Department, "DEPARTMENT_NAME", {QStringLiteral("DEPARTMENT_NAME")}},
        {ds::Location, "LOCATION_NAME", {QStringLiteral("LOCATION_NAME")}},
        {ds::Person,
         "FULL_NAME",
         {QStringLiteral("FULL_NAME"), QStringLiteral("DEPARTMENT_MANAGER"), QStringLiteral("AUTHOR"),
          QStringLiteral("AUTHOR_NAME"), QStringLiteral("OWNER_NAME"), QStringLiteral("PERSON_FULL_NAME"),
          QStringLiteral("DSE_USER_NAME"), QStringLiteral("ASSESSOR_NAME"), QStringLiteral("TESTER_NAME")}},
    };
    return table;
}

// Chains a rule after what is already bound.
void addRule(Dataset::Rule &slot, Dataset::Rule rule)
{
    // The first rule takes the empty slot. Each later rule wraps what is bound, so rules run in
    // the order they were added, and one that throws (such as Abort) stops those after it. Binding
    // the same rule twice makes it run twice.
    if (!slot) {
        slot = std::move(rule);
        return;
    }
    slot = [first = slot, second = std::move(rule)](Dataset &ds) {
        first(ds);
        second(ds);
    };
}

} // namespace

// The files that go with a record when it is deleted, said before anyone agrees to it.
static QString withAttachedFiles(fb::Attachment &db, const Dataset &ds, const QString &question)
{
    // The attachment kind is found by dataset name. Its key columns are read from the current row
    // in order and joined into one key. With no kind, or no attached database, the question is
    // returned as it was. For example, n = 3 adds "3 attached files will be deleted with it."
    // after a blank line.
    const AttachmentKind *kind = AttachmentKinds::forDataset(ds.name());
    if (!kind || !db.isAttached())
        return question;
    QStringList key;
    for (const QString &c : kind->keyColumns)
        key << ds.value(c).toString();
    int n = 0;
    try {
        n = Attachments::countWithRecord(db, *kind, AttachmentKinds::joinKey(key));
    } catch (const fb::Error &) {
        // The question still stands; the delete itself reports what the database says.
    }
    if (n == 0)
        return question;
    return question + (n == 1 ? QStringLiteral("\n\n1 attached file will be deleted with it.")
                              : QStringLiteral("\n\n%1 attached files will be deleted with it.").arg(n));
}

// The first confirmation whose dataset name matches is used. A dataset with none gets an empty
// string. The cast is needed because counting attached files takes a non-const attachment.
QString TDMod::deleteQuestion(const Dataset &ds) const
{
    for (const Confirmation &c : confirmations()) {
        if (ds.name() == c.dataset.latin1())
            return withAttachedFiles(const_cast<fb::Attachment &>(pFIBDatabase), ds, c.question(ds));
    }
    return QString();
}

// Binds every dataset rule through addRule, so a second call would chain each rule again.
void TDMod::bindRules()
{
    for (const Confirmation &c : confirmations()) {
        Dataset *ds = dataset(c.dataset);
        // Refusing the question throws Abort, which stops the delete.
        addRule(ds->beforeDelete, [this](Dataset &d) {
            if (!Messages::confirm(deleteQuestion(d)))
                throw Abort{};
        });
    }

    // A pending master is saved first, so a new master has its number before the detail copies it.
    struct Pending
    {
        Dataset *detail;
        Dataset *master;
        // When false, the master is saved only before a detail row is inserted, not again before
        // the detail is posted.
        bool onPost;
    };
    for (const Pending &p : {Pending{pFIBDataSetPersonSkill, pFIBDataSetPerson, true},
                             Pending{pFIBDataSetRAHaz, pFIBDataSetRA, true},
                             Pending{pFIBDataSetRAPermit, pFIBDataSetRA, true},
                             Pending{pFIBDataSetRAHazPPE, pFIBDataSetRAHaz, true},
                             Pending{pFIBDataSetRAHazPAR, pFIBDataSetRAHaz, true},
                             Pending{pFIBDataSetAccPer, pFIBDataSetAR, false}}) {
        Dataset *master = p.master;
        addRule(p.detail->beforeInsert, [master](Dataset &) { master->postIfEditing(); });
        if (p.onPost)
            addRule(p.detail->beforePost, [master](Dataset &) { master->postIfEditing(); });
    }

    addRule(pFIBDataSetPerson->beforePost, [this](Dataset &d) { pFIBDataSetPersonBeforePost(d); });
    addRule(pFIBDataSetAR->beforePost, [this](Dataset &d) { pFIBDataSetARBeforePost(d); });
    addRule(pFIBDataSetCOD->beforePost, [this](Dataset &d) { pFIBDataSetCODBeforePost(d); });
    addRule(pFIBDataSetDSEAss->beforePost, [this](Dataset &d) { pFIBDataSetDSEAssBeforePost(d); });
    addRule(pFIBDataSetEqptTest->beforePost, [this](Dataset &d) { pFIBDataSetEqptTestBeforePost(d); });
    addRule(pFIBDataSetSkillReq->beforePost, [this](Dataset &d) { pFIBDataSetSkillReqBeforePost(d); });
    addRule(pFIBDataSetTaskSkill->beforePost, [this](Dataset &d) { pFIBDataSetTaskSkillBeforePost(d); });
    addRule(pFIBDataSetDSEAss->newRecord, [this](Dataset &d) { pFIBDataSetDSEAssNewRecord(d); });
    addRule(pFIBDataSetEqptTest->newRecord, [this](Dataset &d) { pFIBDataSetEqptTestNewRecord(d); });

    // After a post in the first dataset, each dataset listed with it is read again, so views,
    // lookups and outstanding lists show the change.
    const QList<QPair<Dataset *, QList<Dataset *>>> requeries = {
        {pFIBDataSetDepartment, {pFIBDataSetDepLocView, pFIBDataSetLUDep}},
        {pFIBDataSetLocation, {pFIBDataSetLocRAView, pFIBDataSetDepLocView, pFIBDataSetLULoc}},
        {pFIBDataSetPerson, {pFIBDataSetLUPer}},
        {pFIBDataSetPersonSkill, {pFIBDataSetOutPer}},
        {pFIBDataSetRA, {pFIBDataSetLocRAView, pFIBDataSetOutRA}},
        {pFIBDataSetRAHaz, {pFIBDataSetOutRA}},
        {pFIBDataSetPermit, {pFIBDataSetNotRAPermit}},
        {pFIBDataSetPPE, {pFIBDataSetNotRAHazPPE}},
        {pFIBDataSetPAR, {pFIBDataSetNotRAHazPAR}},
        {pFIBDataSetAction, {pFIBDataSetOutActions}},
        {pFIBDataSetFA, {pFIBDataSetAccPerFA}},
        {pFIBDataSetAR, {pFIBDataSetOutRIDDOR}},
        {pFIBDataSetAccPer, {pFIBDataSetOutRIDDOR}},
        {pFIBDataSetEqpt, {pFIBDataSetOutEqpt}},
        {pFIBDataSetEqptTest, {pFIBDataSetOutEqpt}},
        {pFIBDataSetDSEAss, {pFIBDataSetOutDSE, pFIBDataSetDSEAssQ}},
        {pFIBDataSetDSEAssQ, {pFIBDataSetOutDSE}},
    };
    for (const auto &r : requeries) {
        const QList<Dataset *> targets = r.second;
        // The target list is copied into the rule, so it outlives this function.
        addRule(r.first->afterPost, [this, targets](Dataset &) {
            for (Dataset *t : targets) {
                // An older database has no RIDDOR list to read.
                if (t == pFIBDataSetOutRIDDOR && !m_riddorList) continue;
                t->requery(); // a pending edit there is written first, not re-read away
            }
        });
    }
    // The last requery list bound to the same dataset name is passed on. Those datasets are
    // re-read by the rules above, so the rename handling leaves them alone.
    for (const NamedRecord &n : namedRecords()) {
        QList<Dataset *> requeried;
        for (const auto &r : requeries)
            if (r.first->name() == n.dataset.latin1())
                requeried = r.second;
        followRenames(*dataset(n.dataset), QLatin1String(n.key), n.columns, requeried);
    }
    // A test saved or deleted changes its item's next test date and status in the database. (A
    // dropped new test also leaves a row: the item is read again for nothing, harmlessly.)
    addRule(pFIBDataSetEqptTest->afterPost, [this](Dataset &) { rereadEquipment(); });
    // A deleted test changes its item too, so the equipment is re-read from the row-removed signal
    // as well. This goes through runHoldingErrors, not a dataset rule.
    connect(pFIBDataSetEqptTest, &Dataset::rowRemoved, this,
            [this] { runHoldingErrors([this] { rereadEquipment(); }); });

    // Opening Department or Location also opens the views and lookups built on it, and closing it
    // closes its lookup. Person is handled the same way with its lookup.
    addRule(pFIBDataSetDepartment->afterOpen, [this](Dataset &d) { pFIBDataSetDepartmentAfterOpen(d); });
    addRule(pFIBDataSetLUDep->afterOpen, [this](Dataset &d) { pFIBDataSetDepartmentAfterOpen(d); });
    addRule(pFIBDataSetDepartment->beforeClose, [this](Dataset &d) { pFIBDataSetDepartmentBeforeClose(d); });
    addRule(pFIBDataSetLocation->afterOpen, [this](Dataset &d) { pFIBDataSetLocationAfterOpen(d); });
    addRule(pFIBDataSetLocation->beforeClose, [this](Dataset &d) { pFIBDataSetLocationBeforeClose(d); });
    addRule(pFIBDataSetPerson->afterOpen, [this](Dataset &d) { pFIBDataSetPersonAfterOpen(d); });
    addRule(pFIBDataSetPerson->beforeClose, [this](Dataset &d) { pFIBDataSetPersonBeforeClose(d); });
}

void TDMod::pFIBDataSetPersonBeforePost(Dataset &ds)
{
    // Only a part never filled in (NULL) becomes one blank; an emptied part stays empty.
    for (const char *part : {"FORENAME", "MIDDLE_NAME"}) {
        if (ds.value(QLatin1String(part)).isNull())
            ds.setValue(QLatin1String(part), QStringLiteral(" "));
    }
}

// Opens the organisation if needed and copies its name, joined address and type of work into the
// report row. Whitespace counts as empty after trimming. A required column left empty throws Abort
// before the save. A report without one of these columns (fieldIndex below 0) skips its check.
void TDMod::copyOrganisationInto(Dataset &report)
{
    Dataset *org = pFIBDataSetOrg;
    if (!org->isOpen())
        org->open();
    const QString addr = RecordRules::joinAddress([org](const QString &f) { return org->value(f); });
    report.setValue(QStringLiteral("NAME_OF_ORG"), org->value(QStringLiteral("ORG_NAME")));
    report.setValue(QStringLiteral("ORG_ADDR"), addr);
    report.setValue(QStringLiteral("WHAT_DOES_ORG_DO"), org->value(QStringLiteral("TYPE_OF_WORK")));
    // The report cannot show these columns, so a required one left empty is named where the
    // user can fill it in: the organisation's details.
    static const struct
    {
        const char *reportField, *orgLabel;
    } copied[] = {{"NAME_OF_ORG", "Organisation Name"}, {"ORG_ADDR", "address"}, {"WHAT_DOES_ORG_DO", "Type of Work"}};
    for (const auto &c : copied) {
        const int i = report.fieldIndex(QLatin1String(c.reportField));
        if (i >= 0 && report.fields().at(i).required && report.value(i).toString().trimmed().isEmpty()) {
            Messages::warning(QStringLiteral("The organisation's %1 is empty, and this report takes it from there. "
                                             "Enter it in the Organisation details, then save the report again.")
                                  .arg(QLatin1String(c.orgLabel)));
            throw Abort{};
        }
    }
}

void TDMod::pFIBDataSetARBeforePost(Dataset &ds) { copyOrganisationInto(ds); }

void TDMod::pFIBDataSetCODBeforePost(Dataset &ds) { copyOrganisationInto(ds); }

// Throws Abort before a DSE assessment is saved when no DSE question exists. The questions dataset
// is opened first if it was closed.
void TDMod::pFIBDataSetDSEAssBeforePost(Dataset &)
{
    Dataset *q = pFIBDataSetDSEQuestions;
    if (!q->isOpen())
        q->open();
    if (q->isEmpty()) {
        Messages::warning(QStringLiteral("There are no DSE Questions in the database, these must be created before an "
                                         "assessent can be created"));
        throw Abort{};
    }
}

void TDMod::pFIBDataSetEqptTestBeforePost(Dataset &ds)
{
    // This only warns, and the save goes on. An empty string is not null, so it passes without the
    // warning.
    if (ds.value(QStringLiteral("TEST_RESULT")).toString() == QLatin1String("Fail") &&
        ds.value(QStringLiteral("FAIL_DETAILS")).isNull())
        Messages::warning(QStringLiteral("Fail Details must be completed"));
}

// Remembers the current item's EQUIPMENT_ID, re-reads the list and locates that item again. With
// no current row (below 0), the list stays where requery leaves it.
void TDMod::rereadEquipment()
{
    Dataset *eqpt = pFIBDataSetEqpt;
    // A pending item is the user's to save; it is read again when it is.
    if (!eqpt->isOpen() || eqpt->isEditing())
        return;
    const QVariant current = eqpt->currentRow() >= 0 ? eqpt->value(QStringLiteral("EQUIPMENT_ID")) : QVariant();
    eqpt->requery();
    if (!current.isNull())
        eqpt->locate(QStringLiteral("EQUIPMENT_ID"), current);
}

void TDMod::pFIBDataSetSkillReqBeforePost(Dataset &ds)
{
    const QVariantMap row{
        {QStringLiteral("A"), ds.value(QStringLiteral("APPOINTMENT"))},
        {QStringLiteral("D"), ds.value(QStringLiteral("DEPARTMENT_NAME")).toString()},
        {QStringLiteral("S"), ds.value(QStringLiteral("SKILL_DESCRIPTION"))},
        {QStringLiteral("ID"), ds.value(QStringLiteral("REQUIREMENT_ID"))},
    };
    // REQUIREMENT_ID IS DISTINCT FROM :ID leaves out the row being saved. For a new row with a
    // null ID, every equal row counts.
    if (!alreadyListed(pFIBWriteTransaction.transaction(),
                       QStringLiteral("SELECT COUNT(*) FROM SKILL_REQUIREMENT WHERE APPOINTMENT = :A AND "
                                      "DEPARTMENT_KEY = :D AND SKILL_DESCRIPTION = :S AND REQUIREMENT_ID IS "
                                      "DISTINCT FROM :ID"),
                       row))
        return;
    Messages::warning(QStringLiteral("This requirement is already listed: %1.").arg(requirementText(ds)));
    throw Abort{};
}

void TDMod::pFIBDataSetTaskSkillBeforePost(Dataset &ds)
{
    const QVariantMap row{
        {QStringLiteral("T"), ds.value(QStringLiteral("TASK"))},
        {QStringLiteral("S"), ds.value(QStringLiteral("SKILL_DESCRIPTION"))},
        {QStringLiteral("OT"), ds.storedValue(QStringLiteral("TASK"))},
        {QStringLiteral("OS"), ds.storedValue(QStringLiteral("SKILL_DESCRIPTION"))},
    };
    // The row as stored before the edit (:OT, :OS) is left out, so saving a row unchanged does not
    // count itself. IS NOT DISTINCT FROM lets null stored values match too.
    if (!alreadyListed(pFIBWriteTransaction.transaction(),
                       QStringLiteral("SELECT COUNT(*) FROM TASK_SKILL WHERE TASK = :T AND SKILL_DESCRIPTION = :S "
                                      "AND NOT (TASK IS NOT DISTINCT FROM :OT AND SKILL_DESCRIPTION IS NOT DISTINCT "
                                      "FROM :OS)"),
                       row))
        return;
    Messages::warning(QStringLiteral("This skill is already listed for the task: %1 for %2.")
                          .arg(ds.value(QStringLiteral("SKILL_DESCRIPTION")).toString(),
                               ds.value(QStringLiteral("TASK")).toString()));
    throw Abort{};
}

// A new assessment starts dated today.
void TDMod::pFIBDataSetDSEAssNewRecord(Dataset &ds) { ds.setValue(QStringLiteral("ASSESSMENT_DATE"), Clock::today()); }

// A new test starts dated today.
void TDMod::pFIBDataSetEqptTestNewRecord(Dataset &ds) { ds.setValue(QStringLiteral("TEST_DATE"), Clock::today()); }

void TDMod::pFIBDataSetDepartmentAfterOpen(Dataset &)
{
    pFIBDataSetDepLocView->open();
    pFIBDataSetLUDep->open();
}

void TDMod::pFIBDataSetDepartmentBeforeClose(Dataset &) { pFIBDataSetLUDep->close(); }

void TDMod::pFIBDataSetLocationAfterOpen(Dataset &)
{
    pFIBDataSetLocRAView->open();
    pFIBDataSetLULoc->open();
}

void TDMod::pFIBDataSetLocationBeforeClose(Dataset &) { pFIBDataSetLULoc->close(); }

void TDMod::pFIBDataSetPersonAfterOpen(Dataset &) { pFIBDataSetLUPer->open(); }

void TDMod::pFIBDataSetPersonBeforeClose(Dataset &) { pFIBDataSetLUPer->close(); }

// Looks through every open detail of the master, at any depth, for a row in edit. A closed detail
// is neither counted nor searched below.
bool TDMod::hasPendingBelow(const Dataset *master) const
{
    for (Dataset *d : m_all) {
        if (d->master() == master && d->isOpen() && (d->isEditing() || hasPendingBelow(d)))
            return true;
    }
    return false;
}

// The three handlers share before and renamed through shared pointers. Entering Edit records the
// name, and entering Insert clears it, so a new record is never a rename. For example, editing
// "Stores" into "Goods In": afterWrite finds the change and puts "Goods In" into pending rows,
// then afterPost clears the state and re-reads the affected datasets once.
void TDMod::followRenames(Dataset &named, const QString &key, const QStringList &columns,
                          const QList<Dataset *> &requeried)
{
    // The name as it was read, taken when editing starts: the post brings back the new one.
    // It is let go only once the save is committed; a save undone renames nothing.
    auto before = std::make_shared<QVariant>();
    auto renamed = std::make_shared<bool>(false);
    connect(&named, &Dataset::stateChanged, this, [&named, key, before] {
        if (named.state() == Dataset::State::Edit)
            *before = named.value(key);
        else if (named.state() == Dataset::State::Insert)
            *before = QVariant();
    });
    addRule(named.afterWrite, [this, key, columns, requeried, before, renamed](Dataset &ds) {
        const QString oldName = before->toString();
        const QString newName = ds.value(key).toString();
        *renamed = !before->isNull() && oldName != newName;
        if (*renamed)
            renameInPendingRows(ds, oldName, newName, columns, requeried);
    });
    addRule(named.afterPost, [this, columns, requeried, before, renamed](Dataset &ds) {
        *before = QVariant();
        if (std::exchange(*renamed, false))
            rereadRenamed(ds, columns, requeried);
    });
}

namespace {

// Keeps only those columns that the dataset actually has, in the given order.
QStringList namedColumns(const Dataset *d, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        if (d->fieldIndex(c) >= 0)
            out << c;
    return out;
}

} // namespace

// Only open datasets in edit are changed. The renamed dataset and those the rules re-read are
// skipped.
void TDMod::renameInPendingRows(Dataset &renamed, const QString &oldName, const QString &newName,
                                const QStringList &columns, const QList<Dataset *> &requeried)
{
    for (Dataset *d : m_all) {
        if (d == &renamed || !d->isOpen() || requeried.contains(d) || !d->isEditing())
            continue;
        // A row still being entered takes the new name, or its save would name a record that is gone.
        for (const QString &c : namedColumns(d, columns))
            d->takeCascadedValue(c, oldName, newName);
    }
}

// Collects open datasets not in edit that hold a named column, leaving out any with pending rows
// below them. A detail is skipped when its master is the renamed dataset, is re-read here, or is
// re-read by the rules, because it follows that master.
void TDMod::rereadRenamed(Dataset &renamed, const QStringList &columns, const QList<Dataset *> &requeried)
{
    QList<Dataset *> reread;
    for (Dataset *d : m_all) {
        if (d == &renamed || !d->isOpen() || requeried.contains(d) || d->isEditing())
            continue;
        if (namedColumns(d, columns).isEmpty())
            continue;
        // Re-reading a master would move rows still pending below it: they keep the old rows.
        if (!hasPendingBelow(d))
            reread << d;
    }
    for (Dataset *d : std::as_const(reread)) {
        // A detail follows its master: the renamed row, a list re-read here or one the rules re-read.
        Dataset *m = d->master();
        if (m && (m == &renamed || reread.contains(m) || requeried.contains(m)))
            continue;
        const int row = d->currentRow();
        runCommand([&] {
            d->close();
            d->open();
            // Only a position past the first row is restored. If that row no longer exists (for
            // example row 7 when 5 remain), the dataset goes to its last row.
            if (row > 0 && !d->setCurrentRow(row))
                d->last();
        });
    }
}
