/*
 * Holds the wizards' database connection and its two transactions: trQuery for reads, and trProc
 * for numbers and writes. Statements are prepared once per transaction and SQL text and kept for
 * reuse. Reads run a cached statement and copy every row out. Writes go through save: outside a
 * user save each write commits at once. Between beginSave and endSave each write runs as a part
 * under its own savepoint, failures are counted in m_saveFailures, and endSave commits trProc only
 * when none were counted. Numbers are drawn on trProc, so they belong to the user save that
 * follows them.
 */
#include "wizards/TdmDM.h"

#include "data/SaveProcedure.h"
#include "exchange/ExchangeFormat.h"

#include "fb/Error.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Both transactions use read committed with record versions and no wait, so a lock conflict fails
// the statement at once instead of blocking; only trQuery is read-only.
fb::TransactionOptions readCommittedNoWait(bool readOnly)
{
    fb::TransactionOptions o;
    o.readOnly = readOnly;
    o.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
    o.recordVersion = true;
    o.wait = false;
    return o;
}

// An empty name matches every row, so one query both lists all departments and checks for a single
// one.
const QString kDepartments =
    QStringLiteral("select DEPARTMENT_NAME from DEPARTMENT where DEPARTMENT_NAME = :ADEPARTMENT_NAME or "
                   "cast (:ADEPARTMENT_NAME as varchar(60)) = '' order by DEPARTMENT_NAME");
// As for departments, an empty name lists every location; the second column joins the department
// and the location with " - ".
const QString kLocations = QStringLiteral(
    "select LOCATION_NAME, DEPARTMENT_NAME || ' - ' || LOCATION_NAME FULL_LOCATION_NAME from LOCATION where "
    "LOCATION_NAME = :ALOCATION_NAME or cast (:ALOCATION_NAME as varchar(60)) = '' order by LOCATION_NAME");
// As above, an empty name lists every person.
const QString kAuthors = QStringLiteral(
    "select FULL_NAME, APPOINTMENT from PERSON where FULL_NAME = :AFULL_NAME or cast (:AFULL_NAME as varchar(60)) = '' "
    "order by FULL_NAME");
const QString kRANameCheck = QStringLiteral("select RA_NAME from RISK_ASSESSMENT where RA_NAME = :ARA_NAME");
// The left join keeps an assessment whose author matches no person, with the person columns null.
const QString kRA = QStringLiteral(
    "select ra.RA_NBR, ra.RISK_ASSESSMENT_TYPE, ra.RA_NAME, ra.RA_SCOPE, ra.DEPARTMENT_NAME, ra.LOCATION_NAME, "
    "ra.ACTIVITY_FREQUENCY, ra.REFERENCE, ra.PROCESS, ra.NOTES, ra.STATUS, ra.STATUS_DATE, ra.AUTHOR, "
    "ra.LAST_REVIEW_DATE, ra.NEXT_REVIEW_DATE, ra.OUTSTANDING_ACTION, p.TITLE, p.FORENAME, p.MIDDLE_NAME, p.SURNAME, "
    "p.GENDER from RISK_ASSESSMENT ra left join PERSON p on p.FULL_NAME = ra.AUTHOR where ra.RA_NBR = :ARA_NBR");
const QString kHazardPARs =
    QStringLiteral("select RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION from RA_HAZ_PAR where RA_NBR = :ARA_NBR and "
                   "HAZARD_DESCRIPTION = :AHAZARD_DESCRIPTION");
const QString kHazardPPEs =
    QStringLiteral("select RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION from RA_HAZ_PPE where RA_NBR = :ARA_NBR and "
                   "HAZARD_DESCRIPTION = :AHAZARD_DESCRIPTION");
const QString kPermits = QStringLiteral("select RA_NBR, PERMIT_DESCRIPTION from RA_PERMIT where RA_NBR = :ARA_NBR");
const QString kExportRecords =
    QStringLiteral("select RA_NBR, RISK_ASSESSMENT_TYPE, RA_NAME, AUTHOR from RISK_ASSESSMENT order by RA_NBR");

} // namespace

TdmDM::TdmDM()
    : trQuery(pFIBDatabase, readCommittedNoWait(true)), trProc(pFIBDatabase, readCommittedNoWait(false)),
      m_logger(std::make_unique<TLogger>(TLogger::defaultPath(DocumentsFolder())))
{
    // The logger is built in the initialiser list, so this line already reaches the log.
    log(QStringLiteral("DataModule created"));
}

TdmDM::~TdmDM()
{
    // The cached statements go first, while the transactions and connection they were prepared on
    // still exist.
    m_statements.clear();
    // A number drawn without a save after it leaves trProc running; nothing of it is kept.
    trProc.releaseHandles();
    trQuery.releaseHandles();
    pFIBDatabase.detach();
    // Logged before the logger itself is destroyed on the next line.
    log(QStringLiteral("DataModule destroyed"));
    m_logger.reset();
}

void TdmDM::Attach(Firebird::IAttachment *connection)
{
    pFIBDatabase.borrow(connection);
}

QString TdmDM::DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location, the log path becomes the separator followed by the file name
    // alone.
    if (docs.isEmpty()) return QDir::separator();
    // A new account may not have the folder yet.
    QDir().mkpath(docs);
    // Both returns end in a separator, so defaultPath can append the file name directly.
    return QDir::toNativeSeparators(docs) + QDir::separator();
}

// Shared with the exchange format, so hazards read here and hazards in the exchange file use the
// same columns.
const QStringList &TdmDM::hazardRatingColumns()
{
    return ExchangeFormat::hazardRatingColumns();
}

fb::Statement &TdmDM::statement(fb::Transaction &tx, const QString &sql)
{
    // Keyed by transaction and SQL text: the same text on trQuery and on trProc gets two
    // statements, and a text used again is not prepared again.
    auto &slot = m_statements[{&tx, sql}];
    if (!slot) slot = std::make_unique<fb::Statement>(tx, sql);
    return *slot;
}

// --- Reads -----------------------------------------------------------------------------------

TdmDM::Rows TdmDM::rows(const QString &sql, const QVariantMap &params)
{
    // Reads start trQuery when needed and never commit it here.
    trQuery.ensureStarted();
    fb::Statement &st = statement(trQuery, sql);
    // Closed and cleared first, because an earlier use that threw may have left the statement
    // open, and its parameters would otherwise carry over.
    st.close();
    st.clearParameters();
    for (auto it = params.begin(); it != params.end(); ++it)
        st.setParameter(it.key(), it.value());
    Rows out;
    st.open();
    // Each row holds every column in select order, so callers read values by position.
    const int n = st.columns().size();
    while (st.fetch()) {
        Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r.append(st.value(i));
        out.append(r);
    }
    st.close();
    return out;
}

QStringList TdmDM::listQuery(const QString &sql, const QVariantMap &params)
{
    // Only the first column of each row is kept.
    QStringList out;
    for (const Row &r : rows(sql, params))
        out.append(r.value(0).toString());
    return out;
}

QStringList TdmDM::qDepartments(const QString &name)
{
    return listQuery(kDepartments, {{QStringLiteral("ADEPARTMENT_NAME"), name}});
}

QVector<QPair<QString, QString>> TdmDM::qLocations(const QString &name)
{
    QVector<QPair<QString, QString>> out;
    for (const Row &r : rows(kLocations, {{QStringLiteral("ALOCATION_NAME"), name}}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

QVector<QPair<QString, QString>> TdmDM::qAuthors(const QString &name)
{
    QVector<QPair<QString, QString>> out;
    for (const Row &r : rows(kAuthors, {{QStringLiteral("AFULL_NAME"), name}}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

bool TdmDM::qRANameCheck(const QString &name)
{
    // Any matching row means the name is taken.
    return !rows(kRANameCheck, {{QStringLiteral("ARA_NAME"), name}}).isEmpty();
}

TdmDM::Rows TdmDM::qRA(int raNbr)
{
    return rows(kRA, {{QStringLiteral("ARA_NBR"), raNbr}});
}

TdmDM::Rows TdmDM::qHazards(int raNbr)
{
    // Built once from the shared column list: the number, the description, then the rating columns
    // in their order.
    static const QString sql = QStringLiteral("select RA_NBR, HAZARD_DESCRIPTION, ") +
                               hazardRatingColumns().join(QStringLiteral(", ")) +
                               QStringLiteral(" from RA_HAZARD where RA_NBR = :ARA_NBR");
    return rows(sql, {{QStringLiteral("ARA_NBR"), raNbr}});
}

TdmDM::Rows TdmDM::qHazardPARs(int raNbr, const QString &hazard)
{
    return rows(kHazardPARs, {{QStringLiteral("ARA_NBR"), raNbr}, {QStringLiteral("AHAZARD_DESCRIPTION"), hazard}});
}

TdmDM::Rows TdmDM::qHazardPPEs(int raNbr, const QString &hazard)
{
    return rows(kHazardPPEs, {{QStringLiteral("ARA_NBR"), raNbr}, {QStringLiteral("AHAZARD_DESCRIPTION"), hazard}});
}

TdmDM::Rows TdmDM::qPermits(int raNbr)
{
    return rows(kPermits, {{QStringLiteral("ARA_NBR"), raNbr}});
}

TdmDM::Rows TdmDM::qExportRecords()
{
    return rows(kExportRecords);
}

// --- Generators ------------------------------------------------------------------------------

int TdmDM::generate(const QString &tag, const QString &procedure)
{
    try {
        trProc.ensureStarted();
        // Each procedure returns its number in the output ANBR.
        fb::Statement &st = statement(trProc, QStringLiteral("EXECUTE PROCEDURE ") + procedure);
        st.close();
        st.execute();
        const int n = st.value(QStringLiteral("ANBR")).toInt();
        log(QLatin1Char('[') + tag + QStringLiteral("] Successful... ") + QString::number(n));
        return n;
    } catch (const fb::Error &e) {
        // Left for the next save on trProc to end.
        logError(QLatin1Char('[') + tag + QStringLiteral("] Error: ") + e.text());
        return -1;
    }
}

int TdmDM::GenRANBR()
{
    return generate(QStringLiteral("GenRANBR"), QStringLiteral("P_GEN_RISK_ASSESSMENT_NBR"));
}
int TdmDM::GenARNBR()
{
    return generate(QStringLiteral("GenARNBR"), QStringLiteral("P_GEN_ACCIDENT_NBR"));
}
int TdmDM::GenFANBR()
{
    return generate(QStringLiteral("GenFANBR"), QStringLiteral("P_GEN_FIRST_AID_NBR"));
}
int TdmDM::GenASNBR()
{
    return generate(QStringLiteral("GenASNBR"), QStringLiteral("P_GEN_DSE_ASSESSMENT_NBR"));
}
int TdmDM::GenALNBR()
{
    return generate(QStringLiteral("GenALNBR"), QStringLiteral("P_GEN_ACTION_LIST_NBR"));
}

// --- The save pattern ------------------------------------------------------------------------

void TdmDM::beginSave()
{
    // An unfinished save is rolled back first, so a new user save never takes over work from one
    // left open.
    cancelSave();
    m_inSave = true;
    // Failures and part depth start from zero for this save.
    m_saveFailures = 0;
    m_partDepth = 0;
}

Result<> TdmDM::endSave()
{
    // Outside a save, or after counted failures, the error text is empty; only a database error
    // supplies text.
    if (!m_inSave) return ResultError(QString());
    m_inSave = false;
    const bool whole = m_saveFailures == 0;
    try {
        if (whole) {
            // If nothing was written, trProc may not be running, and that still counts as a
            // commit.
            if (trProc.isActive()) trProc.commit();
            return resultOk();
        }
        // Any counted failure rolls back the whole user save, including the parts that succeeded.
        if (trProc.isActive()) trProc.rollback();
    } catch (const fb::Error &e) {
        logError(QStringLiteral("[EndSave] Error: ") + e.text());
        // When even the rollback fails, the transaction handles are released instead.
        try {
            if (trProc.isActive()) trProc.rollback();
        } catch (const fb::Error &) {
            trProc.releaseHandles();
        }
        return ResultError(e.text());
    }
    return ResultError(QString());
}

void TdmDM::cancelSave() noexcept
{
    // Does nothing outside a user save. Every database error is caught here, which keeps it
    // noexcept.
    if (!m_inSave) return;
    m_inSave = false;
    try {
        if (trProc.isActive()) trProc.rollback();
    } catch (const fb::Error &) {
        trProc.releaseHandles();
    }
}

fb::Statement &TdmDM::savepointStatement(const char *verb, int depth)
{
    // Names are CRV_PART plus the depth; depth 2 gives "SAVEPOINT CRV_PART2" and "RELEASE
    // SAVEPOINT CRV_PART2 ONLY". ONLY releases that savepoint alone and not those made after it.
    return statement(trProc, QLatin1String(verb) + QStringLiteral(" CRV_PART") + QString::number(depth) +
                                 (qstrcmp(verb, "RELEASE SAVEPOINT") == 0 ? QStringLiteral(" ONLY") : QString()));
}

// One operation inside a user save: its own savepoint, so a failure takes back this part alone
// and the others stay for the log; the user save as a whole is decided by endSave.
void TdmDM::runPart(fb::Statement &st, const Params &params)
{
    // The depth gives a part started while another part is open a savepoint name of its own.
    const int depth = ++m_partDepth;
    struct Depth
    {
        int &d;
        // Restores the depth on every exit, a thrown error included.
        ~Depth() { --d; }
    } restore{m_partDepth};
    savepointStatement("SAVEPOINT", depth).execute();
    try {
        st.close();
        st.clearParameters();
        for (const Param &p : params)
            st.setParameter(p.name, p.value);
        st.execute();
    } catch (const fb::Error &) {
        try {
            // Takes back only this part's work and leaves earlier parts of the user save in place.
            savepointStatement("ROLLBACK TO SAVEPOINT", depth).execute();
        } catch (const fb::Error &) {
            // Nothing of the user save can be trusted now, even where the caller ignores this part.
            ++m_saveFailures;
        }
        // Rethrown so that save logs the error and decides whether it counts as a failure.
        throw;
    }
    // Releasing the savepoint of a successful part keeps its work in the user save; a release
    // error reaches save like any other failure.
    savepointStatement("RELEASE SAVEPOINT", depth).execute();
}

bool TdmDM::save(const QString &tag, const QString &startDetail, const QString &sql, const Params &params,
                 const std::function<void()> &lookupFirst, const QString &success)
{
    log(QLatin1Char('[') + tag + QStringLiteral("] Start") + startDetail);
    try {
        trProc.ensureStarted();
        if (lookupFirst) {
            // Its result is ignored: the part after it fails on its own if the value is missing.
            ++m_ignoredDepth;
            struct Restore
            {
                int &d;
                ~Restore() { --d; }
            } restore{m_ignoredDepth};
            // While m_ignoredDepth is above zero, failures inside the lookup are kept out of
            // m_saveFailures.
            lookupFirst();
            // Outside a user save, a lookup's own save commits or rolls back trProc, so the
            // transaction is started again here.
            trProc.ensureStarted();
        }
        fb::Statement &st = statement(trProc, sql);
        if (m_inSave) {
            runPart(st, params);
        } else {
            st.close();
            st.clearParameters();
            for (const Param &p : params)
                st.setParameter(p.name, p.value);
            st.execute();
            // Outside a user save, each write is a transaction of its own.
            trProc.commit();
        }
        log(QLatin1Char('[') + tag + QLatin1Char(']') + success);
        return true;
    } catch (const fb::Error &e) {
        if (m_inSave) {
            // Counted unless it happened inside a lookup whose result is ignored.
            if (m_ignoredDepth == 0) ++m_saveFailures;
        } else {
            try {
                trProc.rollback();
            } catch (const fb::Error &) {
                // The connection is gone; the transaction handle is dropped below.
                trProc.releaseHandles();
            }
        }
        logError(QLatin1Char('[') + tag + QStringLiteral("] Error: ") + e.text());
        return false;
    }
}

bool TdmDM::saveRow(const QString &tag, const QString &startDetail, const SaveProcedure &procedure,
                    const Params &values, const std::function<void()> &lookupFirst)
{
    Params params;
    QStringList missing;
    for (const SaveProcedure::Parameter &p : procedure.parameters()) {
        // Each procedure parameter takes the value named after its column; values are named by
        // column, parameters by the procedure's own names.
        const auto v = std::find_if(values.begin(), values.end(), [&p](const Param &v) { return v.name == p.column; });
        if (v == values.end())
            missing << p.column;
        else
            params.push_back({p.name, v->value});
    }
    // Refused when a column has no value or a value matches no parameter. For example, three
    // parameters and four values leave params at 3, not 4.
    if (!missing.isEmpty() || params.size() != values.size()) {
        logError(QLatin1Char('[') + tag + QStringLiteral("] Error: the values do not match the parameters of ") +
                 QLatin1String(procedure.name) + QStringLiteral(" (missing: ") + missing.join(QStringLiteral(", ")) +
                 QLatin1Char(')'));
        // Counted like a failed statement, since nothing was written for this row.
        if (m_inSave && m_ignoredDepth == 0)
            ++m_saveFailures;
        return false;
    }
    return save(tag, startDetail, procedure.statement(), params, lookupFirst);
}

bool TdmDM::lookupSave(const QString &tag, const QString &procedure, const QString &column, const QString &oldValue,
                       const QString &newValue)
{
    // For column PERMIT_DESCRIPTION, this gives parameters APERMIT_DESCRIPTION_OLD and
    // APERMIT_DESCRIPTION_NEW.
    const QByteArray oldName = QByteArray("A") + column.toLatin1() + "_OLD";
    const QByteArray newName = QByteArray("A") + column.toLatin1() + "_NEW";
    // Runs through save like any other write, so it becomes a part of the user save when one is
    // open.
    return save(tag, QString(),
                QStringLiteral("EXECUTE PROCEDURE %1 (:%2, :%3)")
                    .arg(procedure, QLatin1String(oldName), QLatin1String(newName)),
                {{oldName.constData(), asText(oldValue)}, {newName.constData(), asText(newValue)}}, {},
                QStringLiteral(" Successfull"));
}

// HazardSave, PermitSave, PPESave and PARSave differ only in their procedure and column.
bool TdmDM::HazardSave(const QString &oldValue, const QString &newValue)
{
    return lookupSave(QStringLiteral("HazardSave"), QStringLiteral("P_HAZARD_SAVE"),
                      QStringLiteral("HAZARD_DESCRIPTION"), oldValue, newValue);
}

bool TdmDM::PermitSave(const QString &oldValue, const QString &newValue)
{
    return lookupSave(QStringLiteral("PermitSave"), QStringLiteral("P_PERMIT_SAVE"),
                      QStringLiteral("PERMIT_DESCRIPTION"), oldValue, newValue);
}

bool TdmDM::PPESave(const QString &oldValue, const QString &newValue)
{
    return lookupSave(QStringLiteral("PPESave"), QStringLiteral("P_PPE_SAVE"), QStringLiteral("PPE_DESCRIPTION"),
                      oldValue, newValue);
}

bool TdmDM::PARSave(const QString &oldValue, const QString &newValue)
{
    return lookupSave(QStringLiteral("PARSave"), QStringLiteral("P_PAR_SAVE"), QStringLiteral("PAR_DESCRIPTION"),
                      oldValue, newValue);
}

bool TdmDM::DepartmentAdd(const QString &departmentName)
{
    // A plain insert through save; inside a user save it becomes one of that save's parts.
    return save(QStringLiteral("DepartmentAdd"), QStringLiteral(" (ADepartmentName: ") + departmentName + ')',
                QStringLiteral("insert into DEPARTMENT (DEPARTMENT_NAME) values (:ADEPARTMENT_NAME)"),
                {{"ADEPARTMENT_NAME", departmentName}});
}

bool TdmDM::LocationAdd(const QString &locationName, const QString &departmentName)
{
    return save(QStringLiteral("LocationAdd"),
                QStringLiteral(" (ALocationName: ") + locationName + QStringLiteral(", ADepartmentName: ") +
                    departmentName + ')',
                QStringLiteral("insert into LOCATION (LOCATION_NAME, DEPARTMENT_NAME) values (:ALOCATION_NAME, "
                               ":ADEPARTMENT_NAME)"),
                {{"ALOCATION_NAME", locationName}, {"ADEPARTMENT_NAME", departmentName}});
}

bool TdmDM::AuthorAdd(const QString &surname, const QString &middleName, const QString &forename, const QString &title,
                      const QString &gender)
{
    // The start detail logs each name part exactly as passed.
    return save(QStringLiteral("AuthorAdd"),
                QStringLiteral(" (ASurName: ") + surname + QStringLiteral(", AMiddleName: ") + middleName +
                    QStringLiteral(", AForeName: ") + forename + QStringLiteral(", ATitle: ") + title +
                    QStringLiteral(", AGender: ") + gender + ')',
                QStringLiteral("insert into PERSON (SURNAME, MIDDLE_NAME, FORENAME, TITLE, GENDER) values (:ASURNAME, "
                               ":AMIDDLE_NAME, :AFORENAME, :ATITLE, :AGENDER)"),
                {{"ASURNAME", surname},
                 {"AMIDDLE_NAME", middleName},
                 {"AFORENAME", forename},
                 {"ATITLE", title},
                 {"AGENDER", gender}});
}
