#include "ui/editors/EditorWindows.h"

#include "ui/editors/LookupEditors.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/TFrmDep.h"
#include "ui/editors/TFrmLoc.h"
#include "ui/editors/TFrmOrg.h"
#include "ui/editors/TFrmPer.h"
#include "ui/editors/cod/TFrmCOD.h"
#include "ui/editors/fa/TFrmFA.h"
#include "ui/editors/dse/TFrmDSEAss.h"
#include "ui/editors/eqpt/TFrmEqpt.h"
#include "ui/editors/eqpt/TFrmEqptTest.h"
#include "ui/editors/ra/TFrmRA.h"

using WindowTable::WindowDecl;

QVector<WindowDecl> editorWindows()
{
    QVector<WindowDecl> out{
        {"TFrmAction", WindowTable::Action, "pFIBDataSetAction", "ppReportAct", &runModal<TFrmAction>},
        {"TFrmOrg", WindowTable::Organisation, "pFIBDataSetOrg", "ppReportOrg", &runModal<TFrmOrg>},
        {"TFrmDep", WindowTable::Department, "pFIBDataSetDepartment", "ppReportDep", &runModal<TFrmDep>},
        {"TFrmLoc", WindowTable::Location, "pFIBDataSetLocation", "ppReportLoc", &runModal<TFrmLoc>},
        {"TFrmPer", WindowTable::Person, "pFIBDataSetPerson", "ppReportPer", &runModal<TFrmPer>},
        {"TFrmRA", WindowTable::RiskAssessment, "pFIBDataSetRA", "ppReportRA", &runModal<TFrmRA>},
        {"TFrmAR", WindowTable::Accident, "pFIBDataSetAR", "ppReportAcc", &runModal<TFrmAR>},
        {"TFrmFA", WindowTable::FirstAid, "pFIBDataSetFA", "ppReportFA", &runModal<TFrmFA>},
        {"TFrmCOD", WindowTable::CaseOfDisease, "pFIBDataSetCOD", "ppReportCOD", &runModal<TFrmCOD>},
        {"TFrmEqpt", WindowTable::Equipment, "pFIBDataSetEqpt", "ppReportEqpt", &runModal<TFrmEqpt>},
        {"TFrmEqptTest", WindowTable::EquipmentTest, "pFIBDataSetEqptTest", "ppReportET", &runModal<TFrmEqptTest>},
        {"TFrmDSEAss", WindowTable::DSEAssessment, "pFIBDataSetDSEAss", "ppReportDSEAss", &runModal<TFrmDSEAss>},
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
