/*
 * Builds the risk assessment editor over pFIBDataSetRA: a details page, the hazards page, a
 * permits pick list, the procedure memo, the assessment's actions, notes and properties tabs, and
 * a qualification notice above the tabs. The save order lists the assessment before its hazard,
 * permit, PPE and people-at-risk datasets. Each top-tab switch first posts a hazard being inserted
 * and returns to the previous tab if that fails. Entering the hazards tab reapplies its rating
 * rule and refreshes its actions. New records get a default type, status and review date. An
 * options map can open the hazards tab on a named hazard.
 */
#include "ui/editors/ra/TFrmRA.h"

#include "data/Clock.h"
#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/WindowId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/LocationChoices.h"
#include "ui/editors/QualificationNotice.h"
#include "ui/editors/ra/PickListPart.h"
#include "ui/editors/ra/RAHazardsPage.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QHash>
#include <QTabWidget>
#include <QToolButton>

TFrmRA::TFrmRA(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetRA, WindowTable::RiskAssessment, parent)
{
    setObjectName(QStringLiteral("TFrmRA"));
    setWindowTitle(QStringLiteral("Risk Assessment"));
    openWorkspaceDatasets(Workspace::RiskAssessments);
    // The assessment comes first. Hazards come before the PPE and people-at-risk datasets, which
    // link to a hazard row.
    setSaveOrder({dm.pFIBDataSetRA, dm.pFIBDataSetRAHaz, dm.pFIBDataSetRAPermit, dm.pFIBDataSetRAHazPPE,
                  dm.pFIBDataSetRAHazPAR});
    newAction()->setToolTip(QStringLiteral("New Risk Assessment"));
    editAction()->setToolTip(QStringLiteral("Edit Risk Assessment"));
    deleteAction()->setToolTip(QStringLiteral("Delete Risk Assessment"));

    setHeader(QStringLiteral("Risk Assessment No."), QStringLiteral("RA_NBR"), QStringLiteral("Risk Assessment Name:"),
              QStringLiteral("RA_NAME"));
    // Before the parts add theirs: a new hazard is saved before another tab shows.
    connect(tabs(), &QTabWidget::currentChanged, this, &TFrmRA::topTabChanged);

    tabs()->addTab(scrolling(buildDetails()), QStringLiteral("Risk Assessment Details"));
    // Until this assignment, m_hazards is null. Adding the first tab already raises currentChanged
    // into topTabChanged, which is why that handler checks m_hazards.
    m_hazards = new RAHazardsPage(*this);
    tabs()->addTab(m_hazards, QStringLiteral("Hazards and Control Measures"));
    m_permits =
        new PickListPart(dm.pFIBDataSetRAPermit, dm.pFIBDataSetNotRAPermit, QStringLiteral("PERMIT_DESCRIPTION"),
                         {QStringLiteral("Permits required "), QStringLiteral("Permits NOT required")},
                         maintainButton(win::Permit, QStringLiteral("Maintain Permits")));
    tabs()->addTab(m_permits, QStringLiteral("Permits"));
    m_procedure = new DBMemo;
    m_procedure->setObjectName(QStringLiteral("PROCESS"));
    m_procedure->bind(dm.pFIBDataSetRA, QStringLiteral("PROCESS"));
    tabs()->addTab(m_procedure, QStringLiteral("Procedure"));
    // RA_NBR is read when an action is created, not when the editor is built.
    m_actions = new ActionListPart(*this, dm.pFIBDataSetRAActions, [this, &dm] {
        return ActionPreset{QStringLiteral("RA"),
                            {{QStringLiteral("RA_NBR"), dm.pFIBDataSetRA->value(QStringLiteral("RA_NBR"))}},
                            actionDescription(QStringLiteral("RA: "))};
    });
    m_actions->command()->setToolTip(QStringLiteral("Create Action against Risk Assessment"));
    addNotesTab();
    addPropertiesTab();
    // Whether the author was qualified on the day; the record saves either way.
    auto *qualified = new QualificationNotice(dataModule(), mainDataset(),
                                              {CompetenceRule::Task::RiskAssessment,
                                               QStringLiteral("Author"),
                                               QStringLiteral("AUTHOR"),
                                               {QStringLiteral("LAST_REVIEW_DATE"), QStringLiteral("STATUS_DATE")}},
                                              this);
    // The notice goes into the body just above the tabs.
    body()->insertWidget(body()->indexOf(tabs()), qualified);
    qualified->refresh();

    // Keeps the number box narrow beside the name.
    findChild<DBText *>(QStringLiteral("RA_NBR"))->setMaximumWidth(100);
    resize(980, 728);
}

QWidget *TFrmRA::buildDetails()
{
    Dataset *ra = mainDataset();
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // The Form is kept in m_details so later lookups by column, such as locationBox, find the
    // controls.
    m_details = FormTable::build(
        grid, ra,
        {{"Risk Assessment Type:", "RISK_ASSESSMENT_TYPE", ControlKind::List, {"General", "Task", "Location", "Other"}},
         {"Location:", "LOCATION_NAME", ControlKind::List},
         {"Department:", "DEPARTMENT_NAME", ControlKind::Lookup, {}, ds::LUDep},
         {"Activity Frequency:", "ACTIVITY_FREQUENCY", ControlKind::List, {"Daily", "Weekly", "Monthly"}},
         {"References:", "REFERENCE", ControlKind::Memo},
         {"Scope:", "RA_SCOPE", ControlKind::Memo},
         {"Status:", "STATUS", ControlKind::List, {"Draft", "Completed", "Under Review"}},
         {"Status Date:", "STATUS_DATE", ControlKind::ReadOnly},
         {"Author:", "AUTHOR", ControlKind::Lookup, {}, ds::LUPer, "FULL_NAME"},
         {"Last Review Date:", "LAST_REVIEW_DATE", ControlKind::Date},
         {"Next Review Date:", "NEXT_REVIEW_DATE", ControlKind::ReadOnly}},
        resolver());

    // Each row names the box a create button sits beside, the window kind it opens and its
    // tooltip.
    const struct
    {
        const char *column;
        const QString &kind;
        const char *hint;
    } creates[] = {{"LOCATION_NAME", WindowTable::Location, "Create Location"},
                   {"DEPARTMENT_NAME", WindowTable::Department, "Create Department"},
                   {"AUTHOR", WindowTable::Person, "Create Person"}};
    // Keyed by column so the Tab-order loop can find the button that follows each box.
    QHash<QString, QWidget *> buttons;
    for (const auto &c : creates) {
        QToolButton *b = createButton(c.kind, QLatin1String(c.hint));
        b->setObjectName(QStringLiteral("Create") + QLatin1String(c.column));
        placeBeside(grid, m_details.control(QLatin1String(c.column)), b);
        buttons.insert(QLatin1String(c.column), b);
    }
    // Tab goes down the page, each create button straight after its box.
    QWidget *previous = nullptr;
    // Walks the columns in form order and chains box then button. Columns without a button give
    // null and are skipped. For example, the Location box leads to CreateLOCATION_NAME, then on to
    // the Department box.
    for (const QString &column : m_details.columns()) {
        for (QWidget *w : {m_details.control(column), buttons.value(column)}) {
            if (!w)
                continue;
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    // Short choices keep short boxes; the memos take the page, the scope most of it.
    for (const char *column : {"RISK_ASSESSMENT_TYPE", "ACTIVITY_FREQUENCY", "STATUS", "STATUS_DATE",
                               "LAST_REVIEW_DATE", "NEXT_REVIEW_DATE"})
        m_details.control(QLatin1String(column))->setMaximumWidth(180);
    // About three lines plus 12 pixels.
    QWidget *reference = m_details.control(QStringLiteral("REFERENCE")); // 80 characters at most
    reference->setMaximumHeight(reference->fontMetrics().lineSpacing() * 3 + 12);
    int row = 0, col = 0, rs = 0, cs = 0;
    // Finds the grid row the reference memo sits in so that row stops taking spare height, which
    // leaves it to the other memos.
    grid->getItemPosition(grid->indexOf(reference), &row, &col, &rs, &cs);
    grid->setRowStretch(row, 0);

    DBComboBox *location = locationBox();
    // The list is fetched on each refresh rather than stored, so it reflects the record's
    // department at that time.
    location->setItemSource([this] { return departmentLocationNames(dataModule(), mainDataset(), true); });
    // The location list is the chosen department's, so it follows the record and its department.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(ra, signal, location, [location] { location->refreshItems(); });
    addPastCheck(m_details.control<DBDateEdit>(QStringLiteral("LAST_REVIEW_DATE")));
    return page;
}

DBComboBox *TFrmRA::locationBox() const { return m_details.control<DBComboBox>(QStringLiteral("LOCATION_NAME")); }

// Builds the action text from the prefix and RA_NBR. The hazard is appended after a space unless
// it is a null QString; an empty but non-null hazard still adds the space. A non-empty location
// adds two spaces and "LOC: ". For example, prefix "RAHaz: ", number 12, hazard "Noise" and
// location "Yard" give "RAHaz: 12 Noise  LOC: Yard".
QString TFrmRA::actionDescription(const QString &prefix, const QString &hazard) const
{
    Dataset *ra = mainDataset();
    QString text = prefix + ra->value(QStringLiteral("RA_NBR")).toString();
    if (!hazard.isNull())
        text += QLatin1Char(' ') + hazard;
    const QString location = ra->value(QStringLiteral("LOCATION_NAME")).toString();
    if (!location.isEmpty())
        text += QStringLiteral("  LOC: ") + location;
    return text;
}

// Acts only while the assessment row is being inserted. The three defaults are set in one command.
void TFrmRA::mainStateChanged()
{
    Dataset *ra = mainDataset();
    if (ra->state() != Dataset::State::Insert)
        return;
    runCommand([ra] {
        ra->setValue(QStringLiteral("RISK_ASSESSMENT_TYPE"), QStringLiteral("General"));
        ra->setValue(QStringLiteral("STATUS"), QStringLiteral("Draft"));
        ra->setValue(QStringLiteral("LAST_REVIEW_DATE"), Clock::today());
    });
}

// Without a "hazard" key nothing changes. Otherwise the hazards tab is shown first, which runs
// topTabChanged and may post a pending hazard, then the named hazard is located.
void TFrmRA::applyOptions(const QVariantMap &options)
{
    if (!options.contains(QStringLiteral("hazard")))
        return;
    tabs()->setCurrentIndex(HazardsTab);
    const QString hazard = options.value(QStringLiteral("hazard")).toString();
    runCommand([&] { dataModule().pFIBDataSetRAHaz->locate(QStringLiteral("HAZARD_DESCRIPTION"), hazard); });
}

void TFrmRA::topTabChanged(int index)
{
    // Setting the index back below raises currentChanged again; this flag makes that call return
    // at once.
    if (m_switchingBack)
        return;
    Dataset *haz = dataModule().pFIBDataSetRAHaz;
    // A new hazard is saved before another page shows; one that cannot be saved keeps its page.
    if (haz->state() == Dataset::State::Insert && !runCommand([haz] { haz->post(); })) {
        m_switchingBack = true;
        tabs()->setCurrentIndex(m_lastTab);
        m_switchingBack = false;
        return;
    }
    m_lastTab = index;
    // m_hazards is null while the first tabs are being added in the constructor.
    if (index == HazardsTab && m_hazards) {
        m_hazards->applyRatingRule();
        m_hazards->refreshActions();
    }
}
