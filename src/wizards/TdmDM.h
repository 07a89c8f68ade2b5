#pragma once

#include "data/Result.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "wizards/TLogger.h"
#include "wizards/WizardTypes.h"

#include <QPair>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct SaveProcedure;

// The wizards' data module, made for one wizard run. It works on the program's connection
// (borrowed, never closed) with two transactions of its own: trQuery for every read, trProc for
// every write. Each write is a stored procedure (or one of three inserts). Outside a user save a
// write is committed on its own; inside one (beginSave ... endSave) it runs under its own
// savepoint and is kept only if everything of that save succeeded. A failed write is logged and
// reported as false, never shown to the user from here.
class TdmDM
{
public:
    TdmDM();
    ~TdmDM();
    TdmDM(const TdmDM &) = delete;
    TdmDM &operator=(const TdmDM &) = delete;

    // Binds the module to the program's open connection.
    void Attach(Firebird::IAttachment *connection);
    // The user's documents folder followed by a separator; the separator alone when unknown.
    static QString DocumentsFolder();

    TLogger &logger() { return *m_logger; }

    using Row = QVariantList;
    using Rows = QVector<Row>;

    // Reads on trQuery. Database errors propagate as fb::Error.
    Rows rows(const QString &sql, const QVariantMap &params = {});
    // The first column of every row: the windows' own list queries.
    QStringList listQuery(const QString &sql, const QVariantMap &params = {});

    // Name queries: with an empty name every row in name order, with a name that row if it exists.
    QStringList qDepartments(const QString &name = {});
    QVector<QPair<QString, QString>> qLocations(const QString &name = {}); // name, "department - name"
    QVector<QPair<QString, QString>> qAuthors(const QString &name = {});   // full name, appointment
    bool qRANameCheck(const QString &name);
    // The exchange file's reads.
    Rows qRA(int raNbr);
    Rows qHazards(int raNbr);
    Rows qHazardPARs(int raNbr, const QString &hazard);
    Rows qHazardPPEs(int raNbr, const QString &hazard);
    Rows qPermits(int raNbr);
    Rows qExportRecords();

    // Number generators: the new number, or -1.
    int GenRANBR();
    int GenARNBR();
    int GenFANBR();
    int GenASNBR();
    int GenALNBR();

    // One user save: a wizard's Finish or one imported assessment. Every save operation until
    // endSave runs in trProc under its own savepoint; a failed one is rolled back to it and
    // logged, and endSave then undoes the whole. Number generators inside use trProc as well.
    void beginSave();
    // Commits when every operation since beginSave succeeded, else rolls all of it back. A failure
    // says why the commit itself failed, or has no message when a part failed (it was logged).
    Result<> endSave();
    // Rolls back an open user save (leaving a run early); nothing when none is open.
    void cancelSave() noexcept;
    bool inSave() const { return m_inSave; }
    // Operations that failed in the open user save.
    int saveFailures() const { return m_saveFailures; }

    // Saves: true when done (committed on their own outside a user save).
    [[nodiscard]] bool DepartmentAdd(const QString &departmentName);
    [[nodiscard]] bool LocationAdd(const QString &locationName, const QString &departmentName);
    [[nodiscard]] bool AuthorAdd(const QString &surname, const QString &middleName, const QString &forename,
                                 const QString &title, const QString &gender);
    [[nodiscard]] bool HazardSave(const QString &oldValue, const QString &newValue);
    [[nodiscard]] bool PermitSave(const QString &oldValue, const QString &newValue);
    [[nodiscard]] bool PPESave(const QString &oldValue, const QString &newValue);
    [[nodiscard]] bool PARSave(const QString &oldValue, const QString &newValue);
    [[nodiscard]] bool RASave(const TRiskAssessment &ra);
    // ratings: the 24 rating values in the order of the hazard table's columns.
    [[nodiscard]] bool RAHazardSave(int raNbr, const QString &hazard, const QStringList &ratings);
    [[nodiscard]] bool RAHazPPESave(int raNbr, const QString &hazard, const QString &ppe);
    [[nodiscard]] bool RAHazPARSave(int raNbr, const QString &hazard, const QString &par);
    [[nodiscard]] bool RAPermitSave(int raNbr, const QString &permit);
    [[nodiscard]] bool AccidentSave(const TAccidentRec &a);
    [[nodiscard]] bool AccidentIPSave(const TInjuredPersonRec &p);
    [[nodiscard]] bool FirstAidSave(const TFirstAidTreatmentRec &f);
    [[nodiscard]] bool DSEAssessmentSave(const TDSEAssessmentRec &d);
    [[nodiscard]] bool DSEAssessmentQSave(int nbr, const QString &refId, const QString &question, const QString &answer,
                                          const QString &comments);
    [[nodiscard]] bool ActionSave(int actionNbr, const TActionRec &action, const QString &description,
                                  const QString &recordType, const TActionLinks &links);

    // The 24 rating columns of a hazard, in order.
    static const QStringList &hazardRatingColumns();

    // The connection and the two transactions (declared in this order so they end in reverse).
    fb::Attachment pFIBDatabase;
    fb::Transaction trQuery;
    fb::Transaction trProc;

private:
    struct Param
    {
        QString name;
        QVariant value;
    };
    using Params = std::vector<Param>;

    int generate(const QString &tag, const QString &procedure);
    [[nodiscard]] bool save(const QString &tag, const QString &startDetail, const QString &statement,
                            const Params &params, const std::function<void()> &lookupFirst = {},
                            const QString &success = QStringLiteral(" Successfully"));
    // Through a save procedure, the values given by column; a value missing or left over fails
    // the save before anything is written.
    [[nodiscard]] bool saveRow(const QString &tag, const QString &startDetail, const SaveProcedure &procedure,
                               const Params &values, const std::function<void()> &lookupFirst = {});
    [[nodiscard]] bool lookupSave(const QString &tag, const QString &procedure, const QString &column,
                                  const QString &oldValue, const QString &newValue);
    fb::Statement &statement(fb::Transaction &tx, const QString &sql);
    void log(const QString &message) { m_logger->Log(kSource, message); }
    void logError(const QString &message) { m_logger->LogError(kSource, message); }

    // Throws fb::Error when the part failed (rolled back to its savepoint).
    void runPart(fb::Statement &st, const Params &params);
    fb::Statement &savepointStatement(const char *verb, int depth);

    static inline const QString kSource = QStringLiteral("TdmDM");

    bool m_inSave = false;
    int m_saveFailures = 0;
    int m_partDepth = 0;    // savepoints open inside the user save
    int m_ignoredDepth = 0; // inside a lookup save whose result the caller ignores

    std::unique_ptr<TLogger> m_logger;
    // Prepared once per run, by transaction and text.
    std::map<std::pair<const fb::Transaction *, QString>, std::unique_ptr<fb::Statement>> m_statements;
};

// Texts go to the database as they are, an empty one as empty text; these take empty texts,
// -1 and no date as NULL where an operation says so.
inline QVariant asText(const QString &s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }
inline QVariant nullIfEmpty(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
inline QVariant nullIfNone(int n) { return n == -1 ? QVariant() : QVariant(n); }
inline QVariant nullIfNoDate(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
inline QVariant nullIfNoTime(const QTime &t) { return t.isValid() ? QVariant(t) : QVariant(); }
