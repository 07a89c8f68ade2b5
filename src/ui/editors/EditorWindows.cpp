#include "ui/editors/EditorWindows.h"

#include "ui/editors/LookupEditors.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/ra/TFrmRA.h"

using WindowTable::WindowDecl;

QVector<WindowDecl> editorWindows()
{
    QVector<WindowDecl> out{
        {"TFrmAction", WindowTable::Action, "pFIBDataSetAction", "ppReportAct", &runModal<TFrmAction>},
        {"TFrmRA", WindowTable::RiskAssessment, "pFIBDataSetRA", "ppReportRA", &runModal<TFrmRA>},
        {"TFrmAR", WindowTable::Accident, "pFIBDataSetAR", "ppReportAcc", &runModal<TFrmAR>},
    };
    for (const LookupListDef &d : lookupListDefs()) {
        const QString name = d.windowClass;
        out.append({name, {}, QStringLiteral("pFIBDataSet") + d.dataset, d.report,
                    [name](TDMod &dm, QWidget *parent, const QVariantMap &) { return openLookupEditor(dm, name, parent); }});
    }
    return out;
}

void declareEditorWindows()
{
    for (const WindowDecl &d : editorWindows())
        WindowTable::declare(d);
}
