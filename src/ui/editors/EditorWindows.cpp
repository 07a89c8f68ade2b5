#include "ui/editors/EditorWindows.h"

#include "ui/editors/LookupEditors.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/cod/TFrmCOD.h"
#include "ui/editors/fa/TFrmFA.h"
#include "ui/editors/ra/TFrmRA.h"

using WindowTable::WindowDecl;

QVector<WindowDecl> editorWindows()
{
    QVector<WindowDecl> out{
        {"TFrmAction", WindowTable::Action, "pFIBDataSetAction", "ppReportAct", &runModal<TFrmAction>},
        {"TFrmRA", WindowTable::RiskAssessment, "pFIBDataSetRA", "ppReportRA", &runModal<TFrmRA>},
        {"TFrmFA", WindowTable::FirstAid, "pFIBDataSetFA", "ppReportFA", &runModal<TFrmFA>},
        {"TFrmCOD", WindowTable::CaseOfDisease, "pFIBDataSetCOD", "ppReportCOD", &runModal<TFrmCOD>},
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
