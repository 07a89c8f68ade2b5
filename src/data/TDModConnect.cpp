#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"

QString ConnectionSettings::connectionString(int protocolIndex, const QString &host, const QString &path)
{
    switch (protocolIndex) {
    case NetBEUI: return QStringLiteral("\\\\") + host + QLatin1Char('\\') + path;
    case SPX:
    case TcpIp: return host + QLatin1Char(':') + path;
    default: return path;
    }
}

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

// The service manager address for the server check, by protocol.
QString serviceHost(const ConnectionSettings &s)
{
    switch (s.protocolIndex) {
    case ConnectionSettings::NetBEUI: return QStringLiteral("\\\\") + s.host;
    case ConnectionSettings::SPX:
    case ConnectionSettings::TcpIp: return s.host;
    default: return QString();
    }
}

} // namespace

void TDMod::ConnectDatabase(const QString &path)
{
    connect(this, &TDMod::beforeDisconnect, this, &TDMod::pFIBDatabaseBeforeDisconnect, Qt::UniqueConnection);

    if (connectionMode == ConnectionMode::Local) {
        connectionSettings = ConnectionSettings::localDefaults(path);
    } else {
        ConnectionSettings entered = connectionSettings;
        entered.databasePath = path;
        if (!showLogin || !showLogin(entered))
            return;
        connectionSettings = entered;
    }
    connectionSettings.clientLibrary = clientLibraryFor(connectionMode);
    const ConnectionSettings s = connectionSettings;

    // The service manager proves the server answers to these credentials. Local mode has no
    // server: the engine runs inside this program, and attaching its service manager would
    // lock the security database of a Firebird server on the same machine.
    pFIBServerProperties.detach();
    if (connectionMode == ConnectionMode::Server) {
        try {
            pFIBServerProperties.attach(serviceHost(s), s.userName, s.password);
        } catch (const fb::Error &e) {
            pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
            Messages::error(QStringLiteral("Could not connect to the Database Server"));
            throw Abort{};
        }
    }

    closeAllDataSets();
    if (isConnected())
        detach();

    bool opened = false;
    try {
        pFIBDatabase.attach(s.connectionString(), fb::ConnectParams{s.userName, s.password, s.role});
        pFIBDatabaseAfterConnect();
        m_openPath = s.databasePath;
        opened = true;
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (const Abort &) {
    }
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
    if (m_closingFailedOpen || !recentDatabases || m_openPath.isEmpty())
        return;
    recentDatabases->add(m_openPath);
    emit recentDatabasesChanged();
}
