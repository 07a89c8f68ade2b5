#pragma once

// The contract between the program and the audit log viewer "Ombrel": one function exported by
// name, loaded at run time like the wizards library. The call borrows the application, the
// program's main window (the viewer is modal to it) and the open connection, which the viewer
// reads through and never closes.

#include <QtGlobal>

class QApplication;
class QWidget;
namespace Firebird {
class IAttachment;
}

#if defined(OMBREL_LIBRARY)
#define OMBREL_EXPORT Q_DECL_EXPORT
#else
#define OMBREL_EXPORT Q_DECL_IMPORT
#endif

extern "C" {
using OmbrelCallFunction = void (*)(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
OMBREL_EXPORT void OmbrelCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
}
