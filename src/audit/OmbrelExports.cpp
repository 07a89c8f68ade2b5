// The viewer's one entry point: it borrows the program's connection, shows the window modally
// over the program and frees everything before it returns; no exception leaves the library.
#include "modules/OmbrelExports.h"

#include "audit/TFrmAuditLog.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QApplication>

extern "C" void OmbrelCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    try {
        if (!QApplication::instance() || !connection) {
            Messages::information(QStringLiteral("Open a database to view its audit log."));
            return;
        }
        fb::Attachment att;
        att.borrow(connection);
        {
            TFrmAuditLog window(att, hostMainWindow);
            window.exec();
        }
        att.detach();
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    } catch (...) {
    }
}
