// The library's five entry points. Each makes its data module and window, runs the window
// modally over the program's main window and frees both before it returns; no exception
// leaves the library.
#include "modules/WizardExports.h"

#include "fb/Error.h"
#include "wizards/TdmDM.h"
#include "wizards/TfrmARWizard.h"
#include "wizards/TfrmASWizard.h"
#include "wizards/TfrmFAWizard.h"
#include "wizards/TfrmEIWizard.h"
#include "wizards/TfrmRAWizard.h"

#include <QApplication>

#include <memory>

namespace {

// This serves any wizard type that offers Init, LoadRec, exec, created and newNumber, and it
// returns -1 unless a record was created.
template <typename W> std::int32_t runCreatingWizard(const char *call, QWidget *host, Firebird::IAttachment *connection)
{
    // Without a QApplication it returns -1 before any data module is made.
    if (!QApplication::instance())
        return -1;
    std::int32_t result = -1;
    // The outer catch covers failures outside the inner one, such as in the data module's
    // construction or destruction, or in the logging itself.
    try {
        TdmDM dm;
        auto fail = [&dm, call](const QString &message) {
            dm.logger().LogError(QStringLiteral("TdmDM"), QLatin1Char('[') + QLatin1String(call) +
                                                             QStringLiteral("] Error: ") + message);
        };
        try {
            dm.Attach(connection);
            // Freed before the data module, whatever happens while it is shown.
            auto w = std::make_unique<W>(dm, host);
            w->Init();
            w->LoadRec();
            w->exec();
            // created() must be exactly 1 for the new record's number to be returned; any other
            // value gives -1.
            result = w->created() == 1 ? w->newNumber() : -1;
        } catch (const fb::Error &e) {
            fail(e.text());
            result = -1;
        } catch (const std::exception &e) {
            fail(QString::fromLocal8Bit(e.what()));
            result = -1;
        } catch (...) {
            fail(QStringLiteral("unknown failure"));
            result = -1;
        }
    } catch (...) {
        result = -1;
    }
    return result;
}

} // namespace

extern "C" {

std::int32_t RAWizardCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    return runCreatingWizard<TfrmRAWizard>("RAWizardCall", hostMainWindow, connection);
}

std::int32_t ARWizardCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    return runCreatingWizard<TfrmARWizard>("ARWizardCall", hostMainWindow, connection);
}

std::int32_t ASWizardCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    return runCreatingWizard<TfrmASWizard>("ASWizardCall", hostMainWindow, connection);
}

std::int32_t FAWizardCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    return runCreatingWizard<TfrmFAWizard>("FAWizardCall", hostMainWindow, connection);
}

void EIWizardCall(QApplication *, QWidget *hostMainWindow, Firebird::IAttachment *connection)
{
    // The result is discarded, since this entry point returns nothing.
    runCreatingWizard<TfrmEIWizard>("EIWizardCall", hostMainWindow, connection);
}
}
