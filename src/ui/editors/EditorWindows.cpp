#include "ui/editors/EditorWindows.h"

#include "ui/editors/LookupEditors.h"
#include "ui/editors/TFrmAction.h"

QList<QPair<QString, EditorWindowOpener>> editorWindows()
{
    registerRecordEditors();
    QList<QPair<QString, EditorWindowOpener>> out;
    out.append({QStringLiteral("TFrmAction"), [](QWidget *parent, TDMod &dm) { openActionEditor(dm, parent); }});
    for (const LookupListDef &d : lookupListDefs()) {
        const QString name = d.windowClass;
        out.append({name, [name](QWidget *parent, TDMod &dm) { openLookupEditor(dm, name, parent); }});
    }
    return out;
}
