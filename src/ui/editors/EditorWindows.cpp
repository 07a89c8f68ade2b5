/*
 * Builds the declarations WindowTable receives: one for each record editor and one for each lookup
 * list definition. A record editor's class name, kind, dataset and report come from its
 * RecordKind, and it opens through runModal of its form class. Lookup lists all share
 * openLookupEditor, which is told which list to open by the window class name.
 * declareEditorWindows passes the declarations to WindowTable::declare in the order they are built
 * here.
 */
#include "ui/editors/EditorWindows.h"

#include "data/RecordKind.h"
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
    struct Editor
    {
        RecordKindId kind;
        WindowTable::Factory open;
    };
    // Pairs each record kind with the form that edits it; a new record editor needs a row here.
    const Editor editors[] = {
        {.kind = RecordKindId::Action, .open = &runModal<TFrmAction>},
        {.kind = RecordKindId::Organisation, .open = &runModal<TFrmOrg>},
        {.kind = RecordKindId::Department, .open = &runModal<TFrmDep>},
        {.kind = RecordKindId::Location, .open = &runModal<TFrmLoc>},
        {.kind = RecordKindId::Person, .open = &runModal<TFrmPer>},
        {.kind = RecordKindId::RiskAssessment, .open = &runModal<TFrmRA>},
        {.kind = RecordKindId::Accident, .open = &runModal<TFrmAR>},
        {.kind = RecordKindId::FirstAid, .open = &runModal<TFrmFA>},
        {.kind = RecordKindId::CaseOfDisease, .open = &runModal<TFrmCOD>},
        {.kind = RecordKindId::Equipment, .open = &runModal<TFrmEqpt>},
        {.kind = RecordKindId::EquipmentTest, .open = &runModal<TFrmEqptTest>},
        {.kind = RecordKindId::DSEAssessment, .open = &runModal<TFrmDSEAss>},
    };
    QVector<WindowDecl> out;
    for (const Editor &e : editors) {
        const RecordKind &k = RecordKinds::kind(e.kind);
        // The kind is the dataset's short name, so it matches the editor kind strings used with
        // EditorRegistry.
        out.append({.windowClass = k.editor,
                    .kind = k.dataset().shortName(),
                    .dataset = k.dataset(),
                    .report = k.report,
                    .open = e.open});
    }
    for (const LookupListDef &d : lookupListDefs()) {
        // Copied out so the lambda keeps its own class name after the loop moves on.
        const QString name = d.windowClass;
        // Lookup list declarations leave kind unset and ignore the opening options.
        out.append({.windowClass = name,
                    .dataset = d.dataset,
                    .report = d.report,
                    .open = [name](TDMod &dm, QWidget *parent, const QVariantMap &) {
                        return openLookupEditor(dm, name, parent);
                    }});
    }
    return out;
}

void declareEditorWindows()
{
    for (const WindowDecl &d : editorWindows())
        WindowTable::declare(d);
}
