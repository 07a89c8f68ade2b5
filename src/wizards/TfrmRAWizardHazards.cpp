// The hazards page of the risk assessment wizard: the hazard list, each row keeping its
// hazard's details, and the detail pages shown while the selected hazard is ticked.
#include "wizards/TfrmRAWizard.h"

#include "data/Messages.h"
#include "wizards/CheckList.h"
#include "wizards/RatingPage.h"
#include "wizards/TRAHazardStruct.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActionsHazard.h"
#include "wizards/TfrmNewValue.h"
#include "wizards/WizardLayout.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list row that carries its own hazard's details, so a hazard's ticks and ratings survive while
// other rows are current. Each row starts checkable and unticked.
class HazardItem : public QTreeWidgetItem
{
public:
    explicit HazardItem(const QString &text) : QTreeWidgetItem(QStringList{text})
    {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(0, Qt::Unchecked);
    }
    TRAHazardStruct hazard;
};

} // namespace

// The unchecked cast is valid only because every top-level row this code adds to lvHazards is a
// HazardItem.
TRAHazardStruct &TfrmRAWizard::hazardOf(QTreeWidgetItem *row) { return static_cast<HazardItem *>(row)->hazard; }

void TfrmRAWizard::buildHazards()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsHazards"), QStringLiteral("Select Hazards and Control Measures"));
    QWidget *p = page(QStringLiteral("tsHazards"));
    lvHazards = new QTreeWidget(p);
    lvHazards->setObjectName(QStringLiteral("lvHazards"));
    btnNewHazard = loggedButton(QStringLiteral("New"), QStringLiteral("btnNewHazard"), events(), p);
    auto *hint = new QLabel(QStringLiteral("Tick the hazard to rate it and enter its details."), p);
    hint->setObjectName(QStringLiteral("lblHazardHint"));
    pcHazard = new QTabWidget(p);
    pcHazard->setObjectName(QStringLiteral("pcHazard"));
    // tickedList calls SelectItem, through guarded, when the current row changes and when the
    // current row's tick changes. The list gets stretch 2 against the details panel's 5.
    pnlHazardDetails = WizardLayout::tickedList(v, lvHazards, QStringLiteral("Hazard"), btnNewHazard, 2,
                                                QStringLiteral("pnlHazardDetails"), hint, pcHazard,
                                                [this] { guarded(events(), [this] { SelectItem(); }); });

    struct Area
    {
        const char *suffix, *memo, *tab;
    };
    const Area areas[] = {{"HTP", "Harm", "Harm to People"},
                          {"AD", "Asset Damage", "Asset Damage"},
                          {"EE", "Environmental Effect", "Environmental Effect"},
                          {"REP", "Reputation", "Reputation"}};
    // ratingPages[i] pairs with the hazard's areas[i] in LoadHazardDetails and SaveHazardDetails,
    // so this order fixes how the ratings are stored. The first page alone gets false as its third
    // argument.
    for (int i = 0; i < 4; ++i) {
        ratingPages[i] = new RatingPage(QLatin1String(areas[i].suffix), QLatin1String(areas[i].memo), i > 0, pcHazard);
        // Every rating change is written into the selected hazard at once; SaveHazardDetails
        // ignores it while loading.
        connect(ratingPages[i], &RatingPage::changed, this, [this] { guarded(events(), [this] { SaveHazardDetails(); }); });
    }
    clPAR = new CheckList(QStringLiteral("PAR"), QStringLiteral("People at Risk"), events(), pcHazard);
    clPPE = new CheckList(QStringLiteral("PPE"), QStringLiteral("Required Equipment"), events(), pcHazard);
    frameHazardActions = new TframeActionsHazard(dm(), pcHazard);
    frameHazardActions->hazardChanged = [this] { SaveHazardDetails(); };
    // The tab order differs from the area order: Harm to People first, then the two check lists,
    // then the other three areas.
    pcHazard->addTab(ratingPages[0], QStringLiteral("Harm to People"));
    pcHazard->addTab(clPAR, QStringLiteral("People at Risk"));
    pcHazard->addTab(clPPE, QStringLiteral("Personal Protection and Safety Equipment"));
    pcHazard->addTab(ratingPages[1], QStringLiteral("Asset Damage"));
    pcHazard->addTab(ratingPages[2], QStringLiteral("Environmental Effect"));
    pcHazard->addTab(ratingPages[3], QStringLiteral("Reputation"));
    pcHazard->addTab(frameHazardActions, QStringLiteral("Actions"));

    // Both a single tick and an invert of the whole list store the lists into the selected hazard.
    for (CheckList *list : {clPAR, clPPE}) {
        connect(list, &CheckList::ticksChanged, this, [this] { guarded(events(), [this] { SaveHazardDetails(); }); });
        connect(list, &CheckList::inverted, this, [this] { guarded(events(), [this] { SaveHazardDetails(); }); });
    }
    connect(clPAR, &CheckList::newRequested, this, [this] { guarded(events(), [this] { addNewValue(TfrmNewValue::PAR); }); });
    connect(clPPE, &CheckList::newRequested, this, [this] { guarded(events(), [this] { addNewValue(TfrmNewValue::PPE); }); });
    connect(btnNewHazard, &QPushButton::clicked, this,
            [this] { guarded(events(), [this] { addNewValue(TfrmNewValue::Hazard); }); });
}

void TfrmRAWizard::LoadHazards()
{
    logStart(QStringLiteral("LoadHazards"));
    const QStringList hazards =
        dm().listQuery(QStringLiteral("select HAZARD_DESCRIPTION from HAZARD order by HAZARD_DESCRIPTION"));
    // While m_loading is true, change signals from pages being filled by SelectItem return early
    // in SaveHazardDetails, so loading never writes into a hazard.
    m_loading = true;
    if (lvHazards->topLevelItemCount() == 0) {
        for (const QString &h : hazards)
            lvHazards->addTopLevelItem(new HazardItem(h));
        // Only the first fill makes the first row current; a refill keeps the user's current row.
        if (lvHazards->topLevelItemCount() > 0)
            lvHazards->setCurrentItem(lvHazards->topLevelItem(0));
    } else {
        // Back and Next again: every row keeps its tick and details; only new hazards are added.
        for (const QString &h : hazards) {
            // Rows are matched by their exact caption text, so a renamed hazard arrives as a new,
            // unticked row.
            if (!WizardLayout::findRow(lvHazards, h))
                lvHazards->addTopLevelItem(new HazardItem(h));
        }
    }
    m_loading = false;
    // This shows either the details or the hint for whichever row is now current.
    SelectItem();
    logFinish(QStringLiteral("LoadHazards"));
}

void TfrmRAWizard::addHazardRow(const QString &hazard)
{
    // A name the list already has is not shown twice: it would be saved twice.
    QTreeWidgetItem *row = WizardLayout::findRow(lvHazards, hazard);
    if (!row) {
        m_loading = true;
        row = new HazardItem(hazard);
        lvHazards->addTopLevelItem(row);
        m_loading = false;
    }
    // Making the row current runs SelectItem; a newly added row is unticked, so the hint is shown.
    lvHazards->setCurrentItem(row);
    lvHazards->scrollToItem(row);
}

TRAHazardStruct *TfrmRAWizard::selectedHazard() const
{
    QTreeWidgetItem *row = lvHazards->currentItem();
    // This is null when no row is current, for example when the HAZARD table is empty.
    return row ? &hazardOf(row) : nullptr;
}

bool TfrmRAWizard::selectedIsTicked() const
{
    QTreeWidgetItem *row = lvHazards->currentItem();
    return row && row->checkState(0) == Qt::Checked;
}

void TfrmRAWizard::SelectItem()
{
    if (m_closingGuard)
        return;
    // The caller's flag is kept so that a call made from inside LoadHazards does not clear its
    // flag early.
    const bool wasLoading = m_loading;
    m_loading = true;
    const bool ticked = selectedIsTicked();
    // An unticked row keeps its stored details but shows the hint page, widget 0. Ticking it again
    // reloads those details.
    if (ticked)
        LoadHazardDetails(*selectedHazard());
    pnlHazardDetails->setCurrentWidget(ticked ? static_cast<QWidget *>(pcHazard) : pnlHazardDetails->widget(0));
    m_loading = wasLoading;
}

void TfrmRAWizard::LoadHazardDetails(const TRAHazardStruct &h)
{
    logStart(QStringLiteral("LoadHazardDetails"));
    for (int i = 0; i < 4; ++i)
        ratingPages[i]->load(h.areas[size_t(i)]);
    clPAR->setCheckedTexts(h.peopleAtRisk);
    clPPE->setCheckedTexts(h.PPEs);
    frameHazardActions->LoadActions(h.actions);
    logFinish(QStringLiteral("LoadHazardDetails"));
}

void TfrmRAWizard::SaveHazardDetails()
{
    // selectedIsTicked also ensures a current row exists, so the dereference below has a row to
    // point at.
    if (m_loading || m_closingGuard || !selectedIsTicked())
        return;
    logStart(QStringLiteral("SaveHazardDetails"));
    TRAHazardStruct &h = *selectedHazard();
    for (int i = 0; i < 4; ++i)
        h.areas[size_t(i)] = ratingPages[i]->rating();
    h.peopleAtRisk = clPAR->checkedTexts();
    h.PPEs = clPPE->checkedTexts();
    // The frame writes its actions into the hazard's own list.
    frameHazardActions->StoreActions(h.actions);
    logFinish(QStringLiteral("SaveHazardDetails"));
}
