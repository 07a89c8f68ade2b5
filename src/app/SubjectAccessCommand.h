#pragma once

#include <QString>

class QWidget;
class TDMod;

// The person editor's File > "Subject Access Pack...": asks for a folder, writes the pack of
// the person into a new folder there with a progress dialog whose Cancel leaves nothing behind,
// and says what was written. Every prompt and message goes through the message service.
namespace SubjectAccessCommand {

// The person's key as stored; returns the modal result of the window table.
int run(TDMod &dm, QWidget *parent, const QString &person);

} // namespace SubjectAccessCommand
