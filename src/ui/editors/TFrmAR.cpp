/*
 * Builds the accident editor: a header with the accident number, incident and injured pages that
 * share one PersonDetails, an additional-information memo, an action list, a properties tab and a
 * RIDDOR notice above the tabs. Print and Preview each get a menu offering the accident report and
 * the F2508 report. Every menu entry goes through runAccidentReport, which first posts an injured
 * person being edited. The incident and injured pages' show rules are reapplied on record change,
 * row reset, tab change and first show, and after the insert defaults are set.
 */
#include "ui/editors/TFrmAR.h"

#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "data/ReportId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/PersonDetails.h"
#include "ui/editors/ar/ARIncidentPage.h"
#include "ui/editors/ar/ARInjuredPage.h"
#include "ui/editors/ar/RiddorNotice.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>

const QString TFrmAR::kAccidentReport = rpt::Acc;
const QString TFrmAR::kF2508Report = rpt::F2508;

TFrmAR::TFrmAR(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetAR, WindowTable::Accident, parent)
{
    setObjectName(QStringLiteral("TFrmAR"));
    setWindowTitle(QStringLiteral("Accident Report (F2508 Report for RIDDOR)"));
    setSaveOrder({dm.pFIBDataSetAR, dm.pFIBDataSetAccPer});
    newAction()->setText(QStringLiteral("&Insert Record"));

    // The editor's lists and lookups: opened by the accidents workspace, not when an action's
    // "..." opens this window from elsewhere.
    runCommand([&dm] {
        for (Dataset *ds : {dm.pFIBDataSetPerson, dm.pFIBDataSetLocation, dm.pFIBDataSetAccPer, dm.pFIBDataSetAccPerFA})
            if (!ds->isOpen()) ds->open();
    });

    setHeader(QStringLiteral("Accident No."), QStringLiteral("ACCIDENT_NBR"), {}, {});
    // The number is short: its box is too, beside its caption.
    if (auto *number = findChild<QWidget *>(QStringLiteral("ACCIDENT_NBR"))) {
        // Sized to ten zero digits in the box's font plus 12 pixels.
        number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        number->parentWidget()->layout()->setAlignment(number, Qt::AlignLeft);
    }
    // Owned by this editor; both pages take a reference to it, so it must exist before either
    // page.
    m_people = new PersonDetails(dm, this);
    m_incident = new ARIncidentPage(dm, *m_people);
    addFutureCheck(m_incident->incidentDate(), true);
    addPastCheck(m_incident->reportDate());
    // The tab indexes are kept for tabShown to compare. Only the incident page is wrapped in a
    // scroll area.
    m_incidentTab = tabs()->addTab(scrolling(m_incident), QStringLiteral("Incident Details"));
    m_injured = new ARInjuredPage(dm, *m_people);
    m_injuredTab = tabs()->addTab(m_injured, QStringLiteral("Injured Persons"));
    auto *additional = new DBMemo;
    additional->setObjectName(QStringLiteral("ADDITIONAL_INFORMATION"));
    additional->bind(mainDataset(), QStringLiteral("ADDITIONAL_INFORMATION"));
    tabs()->addTab(additional, QStringLiteral("Additional Information"));

    // The preset reads ACCIDENT_NBR when it is called, so a new action takes the number of the
    // record current at that moment.
    m_actions = new ActionListPart(*this, dm.pFIBDataSetARActions, [this] {
        const QString nbr = mainDataset()->value(QStringLiteral("ACCIDENT_NBR")).toString();
        return ActionPreset::of(RecordKindId::Accident, nbr);
    });
    m_actions->command()->setToolTip(QStringLiteral("Create Action against Accident Record"));
    addPropertiesTab();

    m_riddor = new RiddorNotice(mainDataset(), dm.pFIBDataSetAccPer, this);
    // Inserted at the tabs' own index, so the notice sits directly before the tabs in the body
    // layout.
    body()->insertWidget(body()->indexOf(tabs()), m_riddor);
    connect(m_riddor, &RiddorNotice::markRequested, this, &TFrmAR::markReportable);

    // File > Print and File > Preview, each with both reports.
    const struct
    {
        QAction *action;
        QMenu **menu;
        const char *device;
    } menus[] = {{printAction(), &m_printMenu, "Printer"}, {previewAction(), &m_previewMenu, "Screen"}};
    for (const auto &m : menus) {
        *m.menu = new QMenu(this);
        const QString device = QLatin1String(m.device);
        (*m.menu)->addAction(QStringLiteral("Accident Report"), this,
                             [this, device] { runAccidentReport(kAccidentReport, device); });
        (*m.menu)->addAction(QStringLiteral("RIDDOR F2508 Report"), this,
                             [this, device] { runAccidentReport(kF2508Report, device); });
        m.action->setMenu(*m.menu);
    }

    connect(tabs(), &QTabWidget::currentChanged, this, &TFrmAR::tabShown);
    // The questions shown follow the record shown.
    connect(mainDataset(), &Dataset::currentChanged, this, &TFrmAR::applyRecordRules);
    connect(mainDataset(), &Dataset::rowsReset, this, &TFrmAR::applyRecordRules);
    resize(1100, 760);
}

void TFrmAR::print()
{
    runAccidentReport(kAccidentReport, QStringLiteral("Printer"));
}
void TFrmAR::preview()
{
    runAccidentReport(kAccidentReport, QStringLiteral("Screen"));
}

void TFrmAR::runAccidentReport(const QString &report, const QString &device)
{
    // Both reports walk the injured persons: a person being typed is saved first, or the report
    // waits and the typing stays. The accident report prints each person's first aid.
    Dataset *people = dataModule().pFIBDataSetAccPer;
    // When runCommand reports failure nothing is printed. The first-aid dataset is opened for
    // either report, but only the accident report passes true as runReport's third argument.
    if (!runCommand([&] {
            people->postIfEditing();
            if (!dataModule().pFIBDataSetAccPerFA->isOpen()) dataModule().pFIBDataSetAccPerFA->open();
        }))
        return;
    runReport(report, device, report == kAccidentReport);
}

void TFrmAR::mainStateChanged()
{
    Dataset *ar = mainDataset();
    // Only an insert sets defaults; other states change nothing. applyRule uses its default second
    // argument here, unlike applyRecordRules, which passes false.
    if (ar->state() == Dataset::State::Insert) {
        runCommand([ar] {
            ar->setValue(ARIncidentPage::kAtYourAddress, QStringLiteral("Yes"));
            ar->setValue(ARIncidentPage::kReportable, QStringLiteral("No"));
        });
        m_incident->applyRule(ARIncidentPage::kAtYourAddress);
        m_incident->applyRule(ARIncidentPage::kReportable);
    }
}

// Another record shown: its answers decide what shows; the cursor stays where it is.
void TFrmAR::applyRecordRules()
{
    for (const QString &q : {ARIncidentPage::kAtYourAddress, ARIncidentPage::kWhere, ARIncidentPage::kWhatHappened,
                             ARIncidentPage::kReportable})
        m_incident->applyRule(q, false);
    m_injured->applyRule();
}

void TFrmAR::showEvent(QShowEvent *event)
{
    TFrmEditorBase::showEvent(event);
    // m_shown makes the first-show work run once; later shows only call the base class.
    if (m_shown) return;
    m_shown = true;
    applyRecordRules();
    m_riddor->refresh();
    m_incident->authorBox()->setFocus();
}

// As if the user chose "Yes": the record starts editing and the reporting questions show.
void TFrmAR::markReportable()
{
    auto *box = m_incident->control<DBComboBox>(ARIncidentPage::kReportable);
    // A missing box, or one without a "Yes" item, leaves the record untouched.
    const int yes = box ? box->findText(QStringLiteral("Yes")) : -1;
    if (yes < 0)
        return;
    box->setCurrentIndex(yes);
    // setCurrentIndex alone does not emit activated. Emitting it runs whatever responds to a
    // user's pick, as the comment above describes.
    emit box->activated(yes);
}

void TFrmAR::tabShown(int index)
{
    // Other tabs do nothing. The incident tab reapplies two of the four rules that
    // applyRecordRules covers.
    if (index == m_incidentTab) {
        m_incident->applyRule(ARIncidentPage::kAtYourAddress);
        m_incident->applyRule(ARIncidentPage::kWhatHappened);
    } else if (index == m_injuredTab) {
        m_injured->applyRule();
    }
}
