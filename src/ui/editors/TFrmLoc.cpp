/*
 * Builds the location editor on the location dataset: a name header, a details tab with a
 * department lookup and create button, a grid of the location's risk assessments, an actions part,
 * and notes and properties tabs. The department list the lookup offers is opened at the end of the
 * constructor if it is closed.
 */
#include "ui/editors/TFrmLoc.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "ui/editors/ActionListPart.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/EditorHelpers.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>

TFrmLoc::TFrmLoc(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetLocation, WindowTable::Location, parent)
{
    setObjectName(QStringLiteral("TFrmLoc"));
    setWindowTitle(QStringLiteral("Location"));
    Dataset *loc = mainDataset();
    // Empty key caption and column leave out the key row, so the header shows only the name.
    setHeader({}, {}, QStringLiteral("Location Name:"), QStringLiteral("LOCATION_NAME"));

    QWidget *details =
        FormTable::page(loc,
                        {{QStringLiteral("Department:"),
                          QStringLiteral("DEPARTMENT_NAME"),
                          ControlKind::Lookup,
                          {},
                          ds::Department},
                         {QStringLiteral("Tel No. "), QStringLiteral("TEL_NBR")},
                         {QStringLiteral("How to get there:"), QStringLiteral("HOW_TO_GET_THERE"), ControlKind::Memo}},
                        m_form, resolver());
    QToolButton *createDepartment = createButton(WindowTable::Department, QStringLiteral("Create Department"));
    createDepartment->setObjectName(QStringLiteral("CreateDepartment"));
    // The create button sits beside the Department lookup, which is row 0 of the page grid.
    qobject_cast<QGridLayout *>(details->layout())->addWidget(createDepartment, 0, 2);
    // The tab order runs from Department through the create button to Tel No.
    setTabOrder(m_form.control(QStringLiteral("DEPARTMENT_NAME")), createDepartment);
    setTabOrder(createDepartment, m_form.control(QStringLiteral("TEL_NBR")));
    tabs()->addTab(scrolling(details), QStringLiteral("Location Details"));

    m_riskAssessments = new DatasetGrid;
    m_riskAssessments->setObjectName(QStringLiteral("AssociatedRiskAssessments"));
    m_riskAssessments->setAlternatingRowColors(true);
    m_riskAssessments->setDataset(dm.pFIBDataSetLocRAView);
    // Date columns as wide as their titles and a whole date.
    const QFontMetrics fm(m_riskAssessments->font());
    auto dateWidth = [&fm](const QString &title) {
        // Each width is the larger of its title's width and a full date's width, plus 24 for
        // padding.
        return qMax(fm.horizontalAdvance(title), fm.horizontalAdvance(QStringLiteral("30 Sep 2000"))) + 24;
    };
    m_riskAssessments->setColumns(
        {{QStringLiteral("RISK_ASSESSMENT_TYPE")},
         {QStringLiteral("RA_NBR")},
         {QStringLiteral("RA_NAME")},
         {QStringLiteral("STATUS")},
         {QStringLiteral("STATUS_DATE"), {}, dateWidth(QStringLiteral("STATUS_DATE"))},
         {QStringLiteral("LAST_REVIEW_DATE"), QStringLiteral("Last Review"), dateWidth(QStringLiteral("Last Review"))},
         {QStringLiteral("NEXT_REVIEW_DATE"), QStringLiteral("Next Review"), dateWidth(QStringLiteral("Next Review"))}});
    tabs()->addTab(m_riskAssessments, QStringLiteral("Associated Risk Assessments"));

    // The lambda reads LOCATION_NAME each time it is called, so an action's preset carries the
    // name as it then stands.
    m_actions = new ActionListPart(*this, dm.pFIBDataSetLocActions, [loc] {
        const QString name = loc->value(QStringLiteral("LOCATION_NAME")).toString();
        return ActionPreset::of(RecordKindId::Location, name);
    });
    m_actions->command()->setToolTip(QStringLiteral("Create an Action against this Location"));

    addNotesTab();
    addPropertiesTab();
    resize(700, 480);

    // The department list the drop-down offers; the actions workspaces do not open it.
    runCommand([&dm] {
        if (!dm.pFIBDataSetDepartment->isOpen()) dm.pFIBDataSetDepartment->open();
    });
}
