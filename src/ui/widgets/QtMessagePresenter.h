#pragma once

#include "crv_ui_widgets_export.h"

#include "data/Messages.h"

#include <QString>

// Real dialogs behind the message service: QMessageBox for messages and questions,
// QFileDialog for file prompts. The program installs them once at start; tests and
// headless tools keep the service's own behaviour.
namespace QtMessagePresenter {

// Captions by kind: "Information", "Warning", "Error", "Confirm"; plain messages carry the
// product title. A message's own title wins.
CRV_UI_WIDGETS_EXPORT QString captionFor(const Messages::Message &message, const QString &productTitle);

// "Firebird Database|*.FDB" -> "Firebird Database (*.FDB *.fdb)", pairs separated by '|'.
// Patterns also match the other letter case, since file systems here are case-sensitive.
CRV_UI_WIDGETS_EXPORT QString toQtFilter(const QString &filter);

CRV_UI_WIDGETS_EXPORT Messages::Answer present(const Messages::Message &message, const QString &productTitle);
CRV_UI_WIDGETS_EXPORT QString presentFile(const Messages::FilePrompt &prompt);

// Installs both presenters with the given product title.
CRV_UI_WIDGETS_EXPORT void install(const QString &productTitle);

} // namespace QtMessagePresenter
