#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;
class TDMod;

// The windows of this library by window class name ("TFrmAction", "TFrmHazard", ...), each
// shown modally over parent on its dataset as the opener left it. The program registers them
// with the main window; registerEditorWindows() also wires the editors' own registry.
using EditorWindowOpener = std::function<void(QWidget *parent, TDMod &dm)>;
QList<QPair<QString, EditorWindowOpener>> editorWindows();
