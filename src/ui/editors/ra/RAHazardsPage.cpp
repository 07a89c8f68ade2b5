/*
 * Builds the hazards page: a splitter with the hazard list and its toolbar at the left and the
 * hazard details at the right. The details hold the hazard box and dimension tabs with four
 * RiskDimensionPage instances. The people-at-risk and PPE pick lists sit under the harm tab, and
 * attachments are added when available. Everything works over pFIBDataSetRAHaz from the editor's
 * TDMod. The rating rule is reapplied on tab changes, chosen ratings, hazard moves and changes to
 * the current hazard row. A flag keeps the level write from starting a second pass. Moving the
 * hazard also reads the actions list when it was left closed.
 */
#include "ui/editors/ra/RAHazardsPage.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "data/WindowId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/AttachmentsPanel.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/ra/PickListPart.h"
#include "ui/editors/ra/RiskDimensionPage.h"
#include "ui/editors/ra/TFrmRA.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The four definitions in tab order, built once. Only EE and REP have emptyLikelihood set, so only
// those two offer a blank likelihood. Position 0 must stay harm to people, because buildDetails
// and frontDimension put page 0 under the harm sub-tabs and match the other positions to the
// titles.
const QVector<RiskDimensionPage::Def> &dimensionDefs()
{
    static const QVector<RiskDimensionPage::Def> defs{
        {QStringLiteral("HTP"), QStringLiteral("Harm:"), false},
        {QStringLiteral("AD"), QStringLiteral("Asset Damage:"), false},
        {QStringLiteral("EE"), QStringLiteral("Environmental\nEffect:"), true},
        {QStringLiteral("REP"), QStringLiteral("Effect on \nReputation:"), true},
    };
    return defs;
}

} // namespace

RAHazardsPage::RAHazardsPage(TFrmRA &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("Hazards"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 4, 4, 4);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(buildList());
    split->addWidget(buildDetails());
    // The list keeps its width when the window grows and the details take the growth, starting at
    // 250 and 650 pixels.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 650});
    h->addWidget(split);

    Dataset *haz = editor.dataModule().pFIBDataSetRAHaz;
    connect(haz, &Dataset::currentChanged, this, &RAHazardsPage::hazardMoved);
    connect(haz, &Dataset::rowChanged, this, &RAHazardsPage::hazardChanged);
}

QWidget *RAHazardsPage::buildList()
{
    TDMod &dm = m_editor.dataModule();
    Dataset *haz = dm.pFIBDataSetRAHaz;
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);

    m_bar = new DetailToolBar(haz, DetailToolBar::kAll,
                              {QStringLiteral("Add Hazard"), QStringLiteral("Remove Hazard"),
                               QStringLiteral("Save Record"), QStringLiteral("Cancel")},
                              w);
    // A separate maintain button from the one beside the hazard box, since one widget cannot sit
    // in two places.
    QToolButton *maintain = m_editor.maintainButton(win::Hazard, QStringLiteral("Maintain Hazards"));
    maintain->setObjectName(QStringLiteral("MaintainHazards"));
    m_bar->addWidget(maintain);
    v->addWidget(m_bar);

    m_grid = new DatasetGrid(w);
    m_grid->setObjectName(QStringLiteral("HazardGrid"));
    m_grid->setAlternatingRowColors(true);
    m_grid->setDataset(haz);
    m_grid->setColumns({{QStringLiteral("HAZARD_DESCRIPTION")}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumWidth(180);
    v->addWidget(m_grid, 1);

    // The list is narrow: its rows' state goes under it.
    v->addWidget(m_bar->stateLabel());
    return w;
}

QWidget *RAHazardsPage::buildDetails()
{
    TDMod &dm = m_editor.dataModule();
    Dataset *haz = dm.pFIBDataSetRAHaz;
    const FormTable::Resolver resolve = [&dm](const QString &name) { return dm.dataset(name); };
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);

    auto *top = new QGridLayout;
    const Form box = FormTable::build(top, haz,
                                      {{QStringLiteral("Hazard:"), QStringLiteral("HAZARD_DESCRIPTION"),
                                        ControlKind::Lookup, {}, ds::Haz}},
                                      resolve);
    m_hazardBox = box.control<DBComboBox>(QStringLiteral("HAZARD_DESCRIPTION"));
    // A hazard row is identified by its hazard: it is chosen once, while the row is new.
    connect(&m_hazardBox->link(), &FieldLink::reloaded, this,
            [this, haz] { m_hazardBox->setEnabled(haz->state() == Dataset::State::Insert); });
    // Sets the starting state, because the reloaded handler only runs on later reloads.
    m_hazardBox->setEnabled(haz->state() == Dataset::State::Insert);
    QToolButton *maintain = m_editor.maintainButton(win::Hazard, QStringLiteral("Maintain Hazards"));
    maintain->setObjectName(QStringLiteral("MaintainHazardsBox"));
    top->addWidget(maintain, 0, 2);
    v->addLayout(top);

    m_dimensions = new QTabWidget(w);
    m_dimensions->setObjectName(QStringLiteral("DimensionTabs"));
    const QStringList titles{QStringLiteral("Harm to People"), QStringLiteral("Asset Damage"),
                             QStringLiteral("Environmental Effect"), QStringLiteral("Reputation")};
    // One page per definition in definition order, so index i of m_pages, dimensionDefs and titles
    // all name the same dimension.
    for (int i = 0; i < dimensionDefs().size(); ++i)
        m_pages << new RiskDimensionPage(haz, dimensionDefs().at(i), resolve);

    m_harmTabs = new QTabWidget;
    m_harmTabs->setObjectName(QStringLiteral("HarmTabs"));
    // Page 0 is wrapped in the harm sub-tabs as "Risk", beside the two pick lists. This makes
    // top-level tab 0 a QTabWidget rather than a page, which frontDimension allows for.
    m_harmTabs->addTab(scrolling(m_pages.at(0)), QStringLiteral("Risk"));
    m_par = new PickListPart(
        dm.pFIBDataSetRAHazPAR, dm.pFIBDataSetNotRAHazPAR, QStringLiteral("PAR_DESCRIPTION"),
        {QStringLiteral("People at Risk from Hazard"), QStringLiteral("People NOT at Risk from Hazard")},
        m_editor.maintainButton(win::PAR, QStringLiteral("Maintain People at Risk")));
    m_harmTabs->addTab(m_par, QStringLiteral("People at Risk"));
    m_ppe =
        new PickListPart(dm.pFIBDataSetRAHazPPE, dm.pFIBDataSetNotRAHazPPE, QStringLiteral("PPE_DESCRIPTION"),
                         {QStringLiteral("PPE Required for Hazard"), QStringLiteral("PPE NOT Required for Hazard ")},
                         m_editor.maintainButton(win::PPE, QStringLiteral("Maintain PPE and Safety Equipment")));
    m_harmTabs->addTab(m_ppe, QStringLiteral("Personal Protection and Safety Equipment"));
    m_dimensions->addTab(m_harmTabs, titles.at(0));
    // Pages 1 to 3 go in as top-level tabs 1 to 3, so a top-level index in that range equals its
    // m_pages position. Tabs added after these have indexes past the pages.
    for (int i = 1; i < m_pages.size(); ++i)
        m_dimensions->addTab(scrolling(m_pages.at(i)), titles.at(i));

    // The hazard's own actions: raised against the hazard shown, after the assessment and the
    // hazard row are saved.
    TFrmRA *editor = &m_editor;
    m_actions = new ActionListPart(
        m_editor, dm.pFIBDataSetRAHazActions,
        [editor, &dm] {
            // Read when an action is created, not when the page is built, so the preset follows
            // the assessment and hazard current at that moment. The same number fills both RA_NBR
            // and RA_HAZ_RA_NBR.
            const QVariant nbr = dm.pFIBDataSetRA->value(QStringLiteral("RA_NBR"));
            const QString hazard = dm.pFIBDataSetRAHaz->value(QStringLiteral("HAZARD_DESCRIPTION")).toString();
            return ActionPreset{QStringLiteral("RAH"),
                                {{QStringLiteral("RA_NBR"), nbr},
                                 {QStringLiteral("RA_HAZ_RA_NBR"), nbr},
                                 {QStringLiteral("RA_HAZ_HAZ_DESCRIPTION"), hazard}},
                                editor->actionDescription(QStringLiteral("RAHaz: "), hazard)};
        },
        [&dm]() -> QList<Dataset *> {
            // An action against no hazard could never lead back to one.
            if (dm.pFIBDataSetRAHaz->currentRow() < 0) {
                Messages::information(noHazardText());
                // Leaves by throwing Abort after the message instead of returning a list.
                throw Abort{};
            }
            // The assessment row comes before its hazard row.
            return {dm.pFIBDataSetRA, dm.pFIBDataSetRAHaz};
        },
        ActionListPart::Placement{m_dimensions, false, false});
    // The hazard's own photos and documents, kept by its row's key.
    if (const AttachmentKind *kind = AttachmentKinds::forDataset(haz->name()); kind && Attachments::keptIn(dm))
        m_dimensions->addTab(new AttachmentsPanel(dm, haz, *kind), QStringLiteral("Attachments"));
    v->addWidget(m_dimensions, 1);

    // Switching either tab level can bring a different dimension to the front, and the rule only
    // works on the front one.
    connect(m_dimensions, &QTabWidget::currentChanged, this, &RAHazardsPage::applyRatingRule);
    connect(m_harmTabs, &QTabWidget::currentChanged, this, &RAHazardsPage::applyRatingRule);
    for (RiskDimensionPage *p : std::as_const(m_pages))
        connect(p, &RiskDimensionPage::ratingChosen, this, &RAHazardsPage::applyRatingRule);
    return w;
}

// Built once and returned by reference, so every caller shares the same text.
const QString &RAHazardsPage::noHazardText()
{
    static const QString text =
        QStringLiteral("There is no current hazard to raise the action against. Add or select a hazard first.");
    return text;
}

// value() returns nullptr for a position outside 0 to 3, such as 4 or -1.
RiskDimensionPage *RAHazardsPage::dimension(int position) const { return m_pages.value(position); }

// Example: top-level tab 2 gives m_pages[2], the environmental effect page. Tab 0 with the "People
// at Risk" sub-tab gives null. Tab 4 or later gives null through value(), which covers the actions
// and attachments tabs.
RiskDimensionPage *RAHazardsPage::frontDimension() const
{
    const int i = m_dimensions->currentIndex();
    if (i == 0)
        return m_harmTabs->currentIndex() == 0 ? m_pages.at(0) : nullptr;
    return m_pages.value(i);
}

void RAHazardsPage::applyRatingRule()
{
    // Writing the level changes the row again; that change needs no second pass.
    if (m_rating)
        return;
    // The flag is held for the whole call, so a rowChanged raised by the page's own setValue
    // returns at once instead of running the rule again.
    m_rating = true;
    if (RiskDimensionPage *p = frontDimension())
        p->applyRatingRule();
    m_rating = false;
}

void RAHazardsPage::refreshActions() { m_actions->refresh(); }

void RAHazardsPage::hazardMoved()
{
    // The newly current hazard needs its level and explanations shown.
    applyRatingRule();
    // An open list follows the hazard with its master; one the opener left closed is read now.
    TDMod &dm = m_editor.dataModule();
    // Only when hazards are open and the actions dataset is closed; otherwise nothing is read
    // here.
    if (dm.pFIBDataSetRAHaz->isOpen() && !dm.pFIBDataSetRAHazActions->isOpen())
        refreshActions();
}

void RAHazardsPage::hazardChanged(int row)
{
    // A change to any row other than the current one cannot affect what the pages show.
    if (row == m_editor.dataModule().pFIBDataSetRAHaz->currentRow())
        applyRatingRule();
}
