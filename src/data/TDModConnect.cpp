/*
 * Connects the data module to a Firebird database, either through the embedded engine (local mode)
 * or through a server. ConnectionSettings turns a protocol index, host and path into a connection
 * string and a service host; the local server's host is one value shared by the whole process.
 * ConnectDatabase first settles the settings: fixed defaults in local mode, or the showLogin
 * callback otherwise. It then saves or lets go the open database's pending edits and, in server
 * mode, proves the server through the service manager. Only after that does it detach the old
 * database, attach the new one and check its schema markers, schema version and first rows. A
 * failed open detaches again with m_closingFailedOpen set, so the before-disconnect handler does
 * not list it as recent, and ends in Abort.
 */
#include "data/DatabaseCreator.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"

#include <QDir>

#include <iterator>

// For example, host "srv" and path "db.fdb" give "\\srv\db.fdb" for NetBEUI and "srv:db.fdb" for
// SPX or TCP/IP. Local and any unknown index give the bare path, which the client opens directly.
QString ConnectionSettings::connectionString(int protocolIndex, const QString &host, const QString &path)
{
    switch (protocolIndex) {
    case NetBEUI: return QStringLiteral("\\\\") + host + QLatin1Char('\\') + path;
    case SPX:
    case TcpIp: return host + QLatin1Char(':') + path;
    default: return path;
    }
}

// An unknown index gives an empty view, not a name.
QStringView ConnectionSettings::protocolText(int protocolIndex)
{
    switch (protocolIndex) {
    case Local: return u"Local";
    case NetBEUI: return u"NetBEUI";
    case SPX: return u"SPX";
    case TcpIp: return u"TCP/IP";
    default: return {};
    }
}

namespace {

// The function-local static is created on first use and shared by every ConnectionSettings.
// setLocalServer overwrites it for the whole process, so later connection strings and service
// hosts use the new host.
QString &localServerHost()
{
    static QString host = QStringLiteral("localhost");
    return host;
}

} // namespace

QString ConnectionSettings::localServer() { return localServerHost(); }

void ConnectionSettings::setLocalServer(const QString &host) { localServerHost() = host; }

// In server mode a Local protocol still goes through a server, the one on this machine, for
// example "localhost:/data/x.fdb". Local mode, and every other protocol, uses the no-argument
// overload.
QString ConnectionSettings::connectionString(ConnectionMode mode) const
{
    if (mode == ConnectionMode::Server && protocolIndex == Local)
        return localServer() + QLatin1Char(':') + databasePath;
    return connectionString();
}

// This is the host the service manager attaches to. Local maps to the shared local server host,
// NetBEUI gets the "\\" prefix, and an unknown index gives a null string.
QString ConnectionSettings::serviceHost() const
{
    switch (protocolIndex) {
    case NetBEUI: return QStringLiteral("\\\\") + host;
    case SPX:
    case TcpIp: return host;
    case Local: return localServer();
    default: return QString();
    }
}

// Local mode asks for no login, so the user name, password and role are fixed here. Only the path
// comes from the caller, and the protocol is set to Local.
ConnectionSettings ConnectionSettings::localDefaults(const QString &path)
{
    ConnectionSettings s;
    s.host = QStringLiteral("Local");
    s.userName = QStringLiteral("SYSDBA");
    s.password = QStringLiteral("tallowfin");
    s.role = QStringLiteral("SUPERVISOR");
    s.protocolIndex = Local;
    s.databasePath = path;
    return s;
}

QString TDMod::clientLibraryFor(ConnectionMode mode)
{
    // One client library serves both here: a bare path goes to the embedded engine.
    return mode == ConnectionMode::Local ? QStringLiteral("libfbclient.so.2 (embedded engine)")
                                         : QStringLiteral("libfbclient.so.2");
}

namespace {

// Columns of tables that only our schema has together, among them the two rows every
// connect relies on.
struct SchemaMarker
{
    const char *table;
    const char *column;
};
constexpr SchemaMarker kSchemaMarkers[] = {{"ORGANISATION", "ORG_NAME"},
                                           {"OPTIONS", "RA_REVIEW_PERIOD"},
                                           {"PERSON", "FULL_NAME"},
                                           {"RISK_ASSESSMENT", "RA_NBR"},
                                           {"ACTION_LIST", "ACTION_NBR"}};

} // namespace

// Builds one OR term per marker and counts the matching rows of RDB$RELATION_FIELDS in a read-only
// transaction. A relation and field pair appears there at most once, so the count equals the
// number of markers (5) only when all of them exist. A database lacking, for example, ACTION_LIST
// counts 4 and is refused.
bool TDMod::isRecordsDatabase()
{
    QStringList terms;
    for (const SchemaMarker &m : kSchemaMarkers)
        terms << QStringLiteral("(RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME = '%2')")
                     .arg(QLatin1String(m.table), QLatin1String(m.column));
    fb::Transaction tx(pFIBDatabase, fb::TransactionOptions{.readOnly = true});
    int found = 0;
    {
        // The statement lives in its own block, so it is destroyed before the transaction commits.
        fb::Statement st(tx, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE ") +
                                 terms.join(QStringLiteral(" OR ")));
        st.open();
        if (st.fetch())
            found = st.value(0).toInt();
        st.close();
    }
    tx.commit();
    return found == int(std::size(kSchemaMarkers));
}

QString TDMod::notRecordsDatabaseText(const QString &path)
{
    return QStringLiteral("The file %1 is a Firebird database, but not a records database of Corvane.").arg(path);
}

void TDMod::ConnectDatabase(const QString &path)
{
    // UniqueConnection keeps repeated calls from binding the handler twice, which would add the
    // closing database to the recent list twice.
    connect(this, &TDMod::beforeDisconnect, this, &TDMod::pFIBDatabaseBeforeDisconnect, Qt::UniqueConnection);

    // Kept so that refusing to lose edits can restore the settings before aborting.
    const ConnectionSettings previous = connectionSettings;
    if (connectionMode == ConnectionMode::Local) {
        connectionSettings = ConnectionSettings::localDefaults(path);
    } else {
        ConnectionSettings entered = connectionSettings;
        entered.databasePath = path;
        // With no login callback, or when the login is cancelled, the method returns without
        // Abort, and the settings and open database stay as they were.
        if (!showLogin || !showLogin(entered))
            return;
        connectionSettings = entered;
    }
    // Nothing typed in the open database goes unasked: it is saved first; what cannot be saved
    // keeps that database open unless the user lets it go, and goes only once the other opens.
    bool losePending = false;
    // A false result means some pending edit could not be saved. Only then is the user asked
    // whether to let it go.
    if (isConnected() && !postPendingEdits()) {
        if (!Messages::confirmLoss(switchLossText())) {
            connectionSettings = previous;
            throw Abort{};
        }
        losePending = true;
    }
    connectionSettings.clientLibrary = clientLibraryFor(connectionMode);
    // From here on, a fixed copy of the settings is used for every attach.
    const ConnectionSettings s = connectionSettings;

    // The service manager proves the server answers to these credentials. Local mode has no
    // server: the engine runs inside this program, and attaching its service manager would
    // lock the security database of a Firebird server on the same machine.
    pFIBServerProperties.detach();
    // If the server check fails, nothing has been detached or discarded yet, so the database
    // already open stays attached.
    if (connectionMode == ConnectionMode::Server) {
        try {
            pFIBServerProperties.attach(s.serviceHost(), s.userName, s.password);
        } catch (const fb::Error &e) {
            pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
            Messages::error(QStringLiteral("Could not connect to the Database Server"));
            throw Abort{};
        }
    }

    // Pending edits are dropped only after the server check passed, so a failed check keeps them.
    if (losePending)
        discardPendingEdits();
    // Pending rows were written or let go above; whatever does not close here, detach() closes.
    (void)closeAllDataSets();
    // The detach fires beforeDisconnect, which adds m_openPath, the database being closed, to the
    // recent list.
    if (isConnected())
        detach();

    bool opened = false;
    try {
        pFIBDatabase.attach(s.connectionString(connectionMode), fb::ConnectParams{s.userName, s.password, s.role});
        // The order matters: the schema markers first, then the version (which may detach and
        // reattach), then followSchema and the first rows. m_openPath changes only after every
        // step succeeded.
        if (!isRecordsDatabase()) {
            Messages::error(notRecordsDatabaseText(s.databasePath));
            throw Abort{};
        }
        checkSchemaVersion(s);
        followSchema();
        pFIBDatabaseAfterConnect();
        m_openPath = s.databasePath;
        opened = true;
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (const Abort &) {
    }
    // If the new database is attached but failed a check, it is detached here. m_openPath still
    // names the previous database, which was already listed at its own detach, so the flag keeps
    // it from being listed again.
    if (!opened) {
        if (isConnected()) {
            m_closingFailedOpen = true;
            detach();
            m_closingFailedOpen = false;
        }
        Messages::error(QStringLiteral("Database could not be opened."));
        throw Abort{};
    }
}

// Compares the stored schema version with the one this build knows. If they are equal, nothing
// happens. A newer database, or an older one on a server, only gets a warning. An older local
// database may be upgraded after the user agrees, which detaches it, upgrades the file and
// attaches it again.
void TDMod::checkSchemaVersion(const ConnectionSettings &s)
{
    int had = 0;
    try {
        // If the version cannot be read, the database is left attached and unchecked.
        had = DatabaseCreator::schemaVersion(pFIBDatabase);
    } catch (const fb::Error &) {
        // The check only advises: a login that may not read the version opens as before.
        return;
    }
    const int current = DatabaseCreator::kSchemaVersion;
    if (had == current) return;
    const QString shown = QDir::toNativeSeparators(s.databasePath);
    if (had > current) {
        Messages::warning(QStringLiteral("The database %1 was made by a later release of Corvane (schema version %2; "
                                         "this release knows version %3 and earlier). Use the later release to work "
                                         "on it.")
                              .arg(shown)
                              .arg(had)
                              .arg(current));
        return;
    }
    // Only this program has a local database open, so it can upgrade it on the spot; a server's
    // database may be open elsewhere and is upgraded by its administrator.
    if (connectionMode != ConnectionMode::Local) {
        Messages::warning(QStringLiteral("The database %1 was made by an earlier release of Corvane (schema version "
                                         "%2; this release uses version %3). Some lists, such as RIDDOR Reports, "
                                         "may not open until an administrator upgrades it with crvadmin upgrade.")
                              .arg(shown)
                              .arg(had)
                              .arg(current));
        return;
    }
    if (!Messages::confirm(QStringLiteral("The database %1 was made by an earlier release of Corvane (schema version "
                                          "%2). Upgrade it to version %3 now?\n\nThe upgrade works on a copy beside "
                                          "the database and replaces it only when complete. Without it, some lists, "
                                          "such as RIDDOR Reports, may not open.")
                               .arg(shown)
                               .arg(had)
                               .arg(current)))
        return;
    // The file is released before the upgrade works on it.
    pFIBDatabase.detach();
    try {
        // The busy indicator is scoped to the try block, so it ends before any error message
        // appears.
        const Messages::Busy busy(QStringLiteral("Upgrading %1").arg(shown));
        DatabaseCreator::upgradeFile(s.databasePath);
    } catch (const DatabaseCreator::Failure &e) {
        Messages::error(QStringLiteral("The database could not be upgraded: %1. It is opened as it was.")
                            .arg(QString::fromStdString(e.what())));
    }
    // The reattach runs whether the upgrade succeeded or reported a Failure, so the database opens
    // either way.
    pFIBDatabase.attach(s.connectionString(connectionMode), fb::ConnectParams{s.userName, s.password, s.role});
}

// Every connect relies on one organisation row and one options row. fetchUpTo(1) learns whether a
// table is empty without reading it all. An empty table gets a default row, and the dataset is
// closed and reopened so it reads the stored row back.
void TDMod::pFIBDatabaseAfterConnect()
{
    pFIBDataSetOrg->open();
    pFIBDataSetOptions->open();

    pFIBDataSetOrg->fetchUpTo(1);
    if (pFIBDataSetOrg->isEmpty()) {
        Messages::plain(QStringLiteral("Initialising Organisation Table by setting default values"));
        pFIBDataSetOrg->insert();
        pFIBDataSetOrg->setValue(QStringLiteral("ORG_NAME"), QStringLiteral("Please enter Organisation Name"));
        pFIBDataSetOrg->setValue(QStringLiteral("TYPE_OF_WORK"), QStringLiteral("Please enter Type of Work"));
        pFIBDataSetOrg->post();
        pFIBDataSetOrg->close();
        pFIBDataSetOrg->open();
    }

    pFIBDataSetOptions->fetchUpTo(1);
    if (pFIBDataSetOptions->isEmpty()) {
        Messages::plain(QStringLiteral("Initialising Options Table by setting default values"));
        Dataset *o = pFIBDataSetOptions;
        o->insert();
        o->setValue(QStringLiteral("RA_REMINDER_PERIOD"), 30);
        o->setValue(QStringLiteral("RA_REVIEW_PERIOD"), 365);
        o->setValue(QStringLiteral("SKILL_QUAL_REMINDER_PERIOD"), 30);
        o->setValue(QStringLiteral("EQPT_REMINDER_PERIOD"), 30);
        o->setValue(QStringLiteral("EQPT_TEST_PERIOD"), 365);
        o->setValue(QStringLiteral("DSE_REMINDER_PERIOD"), 30);
        o->setValue(QStringLiteral("DSE_ASSESSMENT_PERIOD"), 365);
        o->setValue(QStringLiteral("ACTION_REMINDER_PERIOD"), 30);
        o->setValue(QStringLiteral("LOG"), QStringLiteral("No"));
        // Only set where the column exists, so a database without it still gets its defaults.
        if (o->fieldIndex(QStringLiteral("ATTACHMENT_LIMIT_MB")) >= 0)
            o->setValue(QStringLiteral("ATTACHMENT_LIMIT_MB"), 25);
        o->post();
        o->close();
        o->open();
    }
}

// The database being closed goes first in the recent list. (The settings already hold the
// next database's path at this moment; adding that one instead would lose the database just
// closed from the list and list one that may yet fail to open.)
void TDMod::pFIBDatabaseBeforeDisconnect()
{
    // Nothing is listed while a failed open is being closed, when there is no recent list, or
    // before any database has been opened.
    if (m_closingFailedOpen || !recentDatabases || m_openPath.isEmpty())
        return;
    recentDatabases->add(m_openPath);
    emit recentDatabasesChanged();
}

// The guard is declared before the attach, so the service is detached on every exit, including
// when the attach or the password change throws. The stored password changes only after the server
// accepted the new one, and the attach uses the credentials as they were before.
void TDMod::changeOwnPassword(const QString &newPassword)
{
    const ConnectionSettings s = connectionSettings;
    struct Detach
    {
        fb::Service &service;
        ~Detach() { service.detach(); }
    } detachAfter{pFIBSecurityService};
    pFIBSecurityService.attach(s.serviceHost(), s.userName, s.password);
    pFIBSecurityService.modifyUserPassword(s.userName, newPassword);
    connectionSettings.password = newPassword;
}
