#pragma once

// The contract between the program and the wizards library CRVW80: five functions exported by
// name. The program includes this header for the names and signatures only; it never links the
// library but loads it at run time.
//
// Each call borrows the three objects for its duration: the application, the program's main
// window (the wizard is modal to it and centred on it) and the program's open connection, which
// the library uses and never closes. The creating calls return the number of the record made,
// or -1 when none was made.

#include <QtGlobal>

#include <cstdint>

class QApplication;
class QWidget;
namespace Firebird {
class IAttachment;
}

#if defined(CRVW80_LIBRARY)
#define CRVW80_EXPORT Q_DECL_EXPORT
#else
#define CRVW80_EXPORT Q_DECL_IMPORT
#endif

extern "C" {

using CreatingWizardCall = std::int32_t (*)(QApplication *app, QWidget *hostMainWindow,
                                            Firebird::IAttachment *connection);
using EIWizardCallFunction = void (*)(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);

CRVW80_EXPORT std::int32_t RAWizardCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
CRVW80_EXPORT std::int32_t ASWizardCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
CRVW80_EXPORT std::int32_t ARWizardCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
CRVW80_EXPORT std::int32_t FAWizardCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
CRVW80_EXPORT void EIWizardCall(QApplication *app, QWidget *hostMainWindow, Firebird::IAttachment *connection);
}

namespace WizardLibrary {
// The library's base name; QLibrary adds the platform's prefix and suffix (libCRVW80.so).
inline constexpr const char *kName = "CRVW80";
} // namespace WizardLibrary
