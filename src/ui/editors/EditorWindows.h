#pragma once

#include "ui/widgets/WindowTable.h"

#include <QVector>

class QWidget;
class TDMod;

// Shows a window of class W modally over parent and destroys it when it returns. W is built
// from (TDMod &, QWidget *parent); an editor that takes opening options has
// applyOptions(const QVariantMap &), called before it is shown.
template <class W> int runModal(TDMod &dm, QWidget *parent, const QVariantMap &options)
{
    W window(dm, parent);
    if constexpr (requires { window.applyOptions(options); })
        window.applyOptions(options);
    return window.exec();
}

// The program's windows, each declared once: the record editors and the lookup list editors.
QVector<WindowTable::WindowDecl> editorWindows();
// Puts them into the one table of windows (the program at start-up, tests); again is harmless.
void declareEditorWindows();
