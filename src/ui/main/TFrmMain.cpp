/*
 * Builds the main window and runs its start-up and shut-down. The constructor sets the program
 * font, hands the data module this window's recent-database list, then builds the menus, toolbar,
 * group bar, a white stacked workspace area whose first page is a background, the status bar and
 * the tray. Menu commands for workspaces are recorded by code, and each group bar button triggers
 * the recorded action, so both paths run the same command. showEvent does one-time setup and
 * queues afterFirstShow for the splash. closeEvent closes the datasets, records the open database
 * and saves the recent list and the layout.
 */
#include "ui/main/TFrmMain.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "data/WindowId.h"
#include "ui/main/GroupBarKeys.h"
#include "ui/main/LayoutSettings.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/shell/ProductArt.h"
#include "ui/shell/ProductTitle.h"
#include "ui/shell/TDModOther.h"
#include "ui/shell/TFrmSplash.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/ListExport.h"
#include "ui/widgets/WindowTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The normal picture goes in for QIcon::Normal. A second picture goes in for QIcon::Disabled only
// when its index is 0 or more; with -1, Qt derives the greyed look itself. Both are drawn at the
// image list's own size.
QIcon toolbarIcon(const ImageList &list, int normal, int disabled = -1)
{
    QIcon icon;
    const QIcon n = list.icon(normal);
    icon.addPixmap(n.pixmap(list.size()), QIcon::Normal);
    if (disabled >= 0)
        icon.addPixmap(list.icon(disabled).pixmap(list.size()), QIcon::Disabled);
    return icon;
}

// A caption too long for the group bar's fixed width goes on two lines instead of being cut.
void fitCaption(QToolButton *b, int width)
{
    // Every attempt below starts from this unchanged caption, so the text never holds more than
    // one line break.
    const QString caption = b->text();
    // The size hint pads the text with a blank on either side, which may be cut.
    auto tooWide = [b, width] { return b->sizeHint().width() - 2 * b->fontMetrics().horizontalAdvance(u' ') > width; };
    // Breaks at the last blank first, then at each earlier one, until the button fits. For
    // "&Personnel Skills and Qualifications" it tries the break before "Qualifications", then
    // before "and", then before "Skills". If none fits, the leftmost break stays. The condition
    // space > 0 never breaks at a blank in the first position.
    for (qsizetype space = caption.lastIndexOf(u' '); space > 0 && tooWide();
         space = caption.lastIndexOf(u' ', space - 1)) {
        QString twoLines = caption;
        twoLines[space] = u'\n';
        b->setText(twoLines);
    }
}

// The program is drawn in Tahoma 8 point, the font its pixel widths were made for. A desktop
// without it gets the metric-compatible one the fonts-wine package ships; otherwise a
// substitute, and the widths are measured in whatever font is used.
void provideTahoma()
{
    // The static flag means the check and the font registration run once per process, even if more
    // windows are built.
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        return;
    // Both the regular and the bold face are registered. A missing file is skipped, and the result
    // of addApplicationFont is not checked.
    for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    }
}

// The design's client area with room for the menu, the toolbar and the status bar.
const QSize kDefaultSize(964, 665 + 80);
// The frame a desktop adds is known only once the window is shown.
const QSize kFrameAllowance(16, 39);

} // namespace

// The order matters. The font is set before any child widget exists, so every child takes it up.
// buildGroupBar assigns GroupBar before it is added to the row. m_stack must exist before
// buildBackground puts its first page in it.
TFrmMain::TFrmMain(TDMod &dm, TDModOther &other, ConnectionMode mode, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_other(other), m_mode(mode)
{
    setObjectName(QStringLiteral("TFrmMain"));
    setWindowIcon(ProductArt::programIcon());
    provideTahoma();
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    // Every window, menu and message reads in the same font as this one.
    QApplication::setFont(f);
    setFont(f);

    // The data module keeps a raw pointer to this list. The destructor clears it again.
    m_dm.recentDatabases = &m_recent;
    connect(&m_dm, &TDMod::recentDatabasesChanged, this, &TFrmMain::rebuildRecentMenu);
    // The default splash. It must be replaced before the first show to have any effect.
    showSplash = [this] {
        TFrmSplash splash(this);
        return splash.exec() == QDialog::Accepted;
    };

    buildMenus();
    buildToolBar();

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildGroupBar();
    row->addWidget(GroupBar);
    m_stack = new QStackedWidget(central);
    m_stack->setAutoFillBackground(true);
    QPalette pal = m_stack->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_stack->setPalette(pal);
    row->addWidget(m_stack, 1);
    setCentralWidget(central);
    buildBackground();
    buildStatusBar();
    buildTray();

    // The default size and centring come first. A kept geometry, when one was saved, then
    // overrides both. An empty value means nothing is kept, for example after Reset Layout has
    // cleared the settings.
    applyDefaultGeometry();
    const QByteArray kept = LayoutSettings::value(LayoutSettings::mainWindow());
    if (!kept.isEmpty())
        restoreGeometry(kept);
}

void TFrmMain::applyDefaultGeometry()
{
    // Example: an available screen area of 1366×728, less the 16×39 allowance, is 1350×689.
    // Bounded with 964×745, that gives 964×689. With no screen the window keeps 964×745 and is not
    // moved.
    QSize size = kDefaultSize;
    // A small screen gets a window it can show whole.
    if (QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() - kFrameAllowance);
    resize(size);
    // Moves the window so its centre is at the centre of the screen's available area.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Entries in m_panels that are not a TFramePanel are skipped by the qobject_cast, so they keep
// nothing.
void TFrmMain::saveLayout() const
{
    LayoutSettings::setValue(LayoutSettings::mainWindow(), saveGeometry());
    for (QWidget *w : m_panels) {
        if (auto *p = qobject_cast<TFramePanel *>(w))
            p->saveLayout();
    }
}

void TFrmMain::ResetLayout()
{
    // Everything kept for the user is cleared first. The panels then return to their defaults.
    // closeEvent saves the layout again, so the defaults become the kept layout at the next exit.
    LayoutSettings::clear();
    for (QWidget *w : std::as_const(m_panels)) {
        if (auto *p = qobject_cast<TFramePanel *>(w))
            p->resetLayout();
    }
    // A maximized or full-screen window does not take resize and move, so it is made normal first.
    if (isMaximized() || isFullScreen())
        showNormal();
    applyDefaultGeometry();
}

TFrmMain::~TFrmMain()
{
    // The pointer is reset only while it still refers to this window's list. A list that another
    // owner has set since then is left in place.
    if (m_dm.recentDatabases == &m_recent)
        m_dm.recentDatabases = nullptr;
}

QAction *TFrmMain::addWorkspaceAction(QMenu *menu, const QString &caption, Workspace::Code code)
{
    // The picture comes from the workspace code, so the menu entry and the group bar button for a
    // code show the same icon.
    QAction *a = menu->addAction(Icons::icon(WorkspaceDefs::picture(code)), caption);
    connect(a, &QAction::triggered, this, [this, code] { SwitchWorkspace(code); });
    // Only the first action made for a code is recorded. The group bar triggers that one. A later
    // action for the same code still switches workspace, but it is not the recorded one.
    if (!workspaceActions.contains(code))
        workspaceActions.insert(code, a);
    return a;
}

void TFrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();

    MenuFile = bar->addMenu(QStringLiteral("&File"));
    ActionHome = addWorkspaceAction(MenuFile, QStringLiteral("&Home workspace"), Workspace::Home);
    MenuFile->addSeparator();
    ActionOpenDatabase =
        MenuFile->addAction(Icons::icon(Icons::Open), QStringLiteral("&Open Database"), this, &TFrmMain::OpenDatabase);
    MenuRecent = MenuFile->addMenu(QStringLiteral("&Recent Databases"));
    MenuFile->addSeparator();
    ActionInsertNew = MenuFile->addAction(Icons::icon(Icons::New), QStringLiteral("&Insert New Record"));
    ActionInsertNew->setStatusTip(QStringLiteral("Insert"));
    ActionInsertNew->setToolTip(QStringLiteral("Insert"));
    // m_currentList is a QPointer. It reads null when there is no current list or its dataset has
    // been destroyed, and then the command does nothing.
    connect(ActionInsertNew, &QAction::triggered, this, [this] {
        if (Dataset *ds = m_currentList)
            runCommand([ds] { ds->insert(); });
    });
    ActionEditRecord = MenuFile->addAction(Icons::icon(Icons::Edit), QStringLiteral("&Edit Record"));
    ActionEditRecord->setStatusTip(QStringLiteral("Edit"));
    ActionEditRecord->setToolTip(QStringLiteral("Edit"));
    connect(ActionEditRecord, &QAction::triggered, this, [this] {
        if (Dataset *ds = m_currentList)
            runCommand([ds] { ds->edit(); });
    });
    MenuFile->addSeparator();
    ActionImportExport =
        MenuFile->addAction(Icons::icon(Icons::ImportExport), QStringLiteral("I&mport/Export Risk Assessments"), this,
                            [this] { RunWizard(QStringLiteral("ActionWizIE")); });
    MenuFile->addSeparator();
    ActionPrint = MenuFile->addAction(Icons::icon(Icons::Print), QStringLiteral("&Print"), this, &TFrmMain::Print);
    ActionPreview =
        MenuFile->addAction(Icons::icon(Icons::Preview), QStringLiteral("Pre&view"), this, &TFrmMain::Preview);
    // Beside the accident list it previews, on the accident workspace only.
    ActionPreviewSafetyReps =
        MenuFile->addAction(Icons::icon(Icons::Preview), QStringLiteral("Preview for Safety &Representatives"), this,
                            [this] {
                                runCommand([this] {
                                    WindowTable::runReport(this, QStringLiteral("ppReportAccSafetyReps"),
                                                           QStringLiteral("Screen"));
                                });
                            });
    ActionPreviewSafetyReps->setObjectName(QStringLiteral("ActionPreviewSafetyReps"));
    // Starts disabled, like Export List below.
    ActionPreviewSafetyReps->setEnabled(false);
    ActionExportList =
        MenuFile->addAction(Icons::icon(Icons::Save), ListExport::caption(), this, &TFrmMain::ExportList);
    ActionExportList->setEnabled(false);
    MenuFile->addSeparator();
    ActionExit = MenuFile->addAction(Icons::icon(Icons::Exit), QStringLiteral("E&xit"), this, &QWidget::close);

    MenuEdit = bar->addMenu(QStringLiteral("&Edit"));
    // The Edit menu shows actions owned by m_other. A QAction shares its enabled and checked state
    // with every place it appears.
    MenuEdit->addAction(m_other.EditUndo1);
    MenuEdit->addSeparator();
    MenuEdit->addAction(m_other.EditCut1);
    MenuEdit->addAction(m_other.EditCopy1);
    MenuEdit->addAction(m_other.EditPaste1);
    MenuEdit->addSeparator();
    MenuEdit->addAction(m_other.EditSelectAll1);
    MenuEdit->addSeparator();
    // The Find menu entry and the toolbar's Find button both call ToggleFind.
    ActionFind = MenuEdit->addAction(Icons::icon(Icons::Find), QStringLiteral("&Find"), this, &TFrmMain::ToggleFind);

    MenuView = bar->addMenu(QStringLiteral("&View"));
    addWorkspaceAction(MenuView, QStringLiteral("Over&view"), Workspace::Overview);
    MenuView->addSeparator();
    MenuOutstanding = MenuView->addMenu(QStringLiteral("&Outstanding Items"));
    addWorkspaceAction(MenuOutstanding, QStringLiteral("&Actions"), Workspace::OutActions);
    addWorkspaceAction(MenuOutstanding, QStringLiteral("&Risk Assessments"), Workspace::OutRA);
    addWorkspaceAction(MenuOutstanding, QStringLiteral("&Equipment"), Workspace::OutEqpt);
    addWorkspaceAction(MenuOutstanding, QStringLiteral("&DSE Assessments"), Workspace::OutDSE);
    addWorkspaceAction(MenuOutstanding, QStringLiteral("&Personnel Skills and Qualifications"), Workspace::OutSkills);
    addWorkspaceAction(MenuOutstanding, QStringLiteral("R&IDDOR Reports"), Workspace::OutRIDDOR);
    MenuView->addSeparator();
    addWorkspaceAction(MenuView, QStringLiteral("&Actions"), Workspace::Actions);
    MenuView->addSeparator();
    addWorkspaceAction(MenuView, QStringLiteral("&Risk Assessments"), Workspace::RiskAssessments);
    addWorkspaceAction(MenuView, QStringLiteral("&DSE Assessments"), Workspace::DSEAssessments);
    addWorkspaceAction(MenuView, QStringLiteral("&Equipment Tests"), Workspace::EquipmentTests);
    MenuView->addSeparator();
    addWorkspaceAction(MenuView, QStringLiteral("A&ccident Reports"), Workspace::AccidentReports);
    addWorkspaceAction(MenuView, QStringLiteral("&First Aid Reports"), Workspace::FirstAidReports);
    addWorkspaceAction(MenuView, QStringLiteral("&Case of Disease Reports"), Workspace::DiseaseReports);
    MenuView->addSeparator();
    addWorkspaceAction(MenuView, QStringLiteral("Parent &Organisation"), Workspace::Organisation);
    addWorkspaceAction(MenuView, QStringLiteral("Depar&tments"), Workspace::Departments);
    addWorkspaceAction(MenuView, QStringLiteral("&Locations"), Workspace::Locations);
    addWorkspaceAction(MenuView, QStringLiteral("&Personnel"), Workspace::Personnel);
    addWorkspaceAction(MenuView, QStringLiteral("Co&mpetence"), Workspace::Competence);
    addWorkspaceAction(MenuView, QStringLiteral("E&quipment"), Workspace::Equipment);
    MenuView->addSeparator();
    // Back to the layout the program first showed.
    ActionResetLayout =
        MenuView->addAction(Icons::icon(Icons::Undo), QStringLiteral("Reset La&yout"), this, &TFrmMain::ResetLayout);
    ActionResetLayout->setObjectName(QStringLiteral("ActionResetLayout"));

    MenuMaintain = bar->addMenu(QStringLiteral("&Maintain"));
    // One table row per Maintain command. A command is keyed in maintainActions by its window name
    // and calls RunMaintain with both names as strings.
    struct Maintain
    {
        const char *caption;
        DatasetId dataset;
        WindowId window;
    };
    // The last two rows carry a default-constructed dataset id.
    const Maintain maintain[] = {
        {"&Action Categories", ds::ActionCat, win::ActCat},
        {"&DSE Questions", ds::DSEQuestions, win::DSEQuestions},
        {"E&quipment List", ds::EqptList, win::EqptList},
        {"&Hazards", ds::Haz, win::Hazard},
        {"&People at Risk", ds::PAR, win::PAR},
        {"Pe&rmits", ds::Permit, win::Permit},
        {"Perso&nal Protection and Equipment", ds::PPE, win::PPE},
        {"&Skills and Qualifications", ds::Skill, win::Skill},
        {"Skill Req&uirements", ds::SkillReq, win::SkillReq},
        {"Skills for &Tasks", ds::TaskSkill, win::TaskSkill},
        {"Application &Options", ds::Options, win::Options},
        {"&Reminders Sent", {}, win::RemindersSent},
        {"Personal &Data\u2026", {}, win::PersonalData},
    };
    for (const Maintain &m : maintain) {
        // A separator goes in before Application Options, so that entry and the two after it form
        // their own section.
        if (m.window == win::Options) MenuMaintain->addSeparator();
        const QString ds = m.dataset.toString(), window = m.window.toString();
        maintainActions.insert(window, MenuMaintain->addAction(QString::fromUtf8(m.caption), this,
                                                               [this, ds, window] { RunMaintain(ds, window); }));
    }

    MenuWizards = bar->addMenu(QStringLiteral("&Wizards"));
    // The command name keys wizardActions and picks the menu picture.
    const std::pair<const char *, const char *> wizards[] = {{"Risk Assessment", "ActionWizRA"},
                                                             {"DSE Assessment", "ActionWizDSE"},
                                                             {"Accident Report", "ActionWizAcc"},
                                                             {"First Aid Report", "ActionWizFA"}};
    for (const auto &[caption, command] : wizards) {
        const QString c = QLatin1String(command);
        wizardActions.insert(c, MenuWizards->addAction(Icons::icon(WorkspaceDefs::wizardPicture(c)),
                                                       QLatin1String(caption), this, [this, c] { RunWizard(c); }));
    }
    // The File menu's Import/Export action is recorded here too, so every wizard command can be
    // found by name in one map.
    wizardActions.insert(QStringLiteral("ActionWizIE"), ActionImportExport);

    MenuHelp = bar->addMenu(QStringLiteral("&Help"));
    ActionHelp =
        MenuHelp->addAction(Icons::icon(Icons::Help), QStringLiteral("&CRV Help"), m_other.Help1, &QAction::trigger);
}

void TFrmMain::buildToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Toolbar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setIconSize(QSize(32, 32));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const ImageList &img = m_other.ImageListToolbar24;

    // The name goes on both the action and the tool button QToolBar makes for it, so either can be
    // found by objectName. An empty caption turns the button to icon-only, so no empty text row
    // sits under the picture.
    auto button = [&](const char *name, const QString &caption, const QString &hint, int picture, int disabled) {
        QAction *a = ToolBar->addAction(toolbarIcon(img, picture, disabled), caption);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        if (QWidget *w = ToolBar->widgetForAction(a)) {
            w->setObjectName(QLatin1String(name));
            if (caption.isEmpty())
                static_cast<QToolButton *>(w)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        return a;
    };
    RzToolButtonInsert = button("RzToolButtonInsert", QStringLiteral("&Insert"), QStringLiteral("Insert"), 0, 1);
    RzToolButtonEdit = button("RzToolButtonEdit", QStringLiteral("&Edit"), QStringLiteral("Edit"), 2, 3);
    ToolBar->addSeparator();
    // The buttons with an empty caption show only their picture and give their text as a tooltip.
    // A disabled index of -1 leaves the greyed picture to Qt.
    RzToolButton4 = button("RzToolButton4", QString(), QStringLiteral("View Audit Log"), 18, -1);
    RzToolButton6 = button("RzToolButton6", QString(), QStringLiteral("Change Password"), 8, 9);
    RzToolButton1 = button("RzToolButton1", QStringLiteral("Home"), QString(), 16, -1);
    ToolBar->addSeparator();
    BtnFind = button("BtnFind", QStringLiteral("Find"), QString(), 14, 15);

    Label1 = new QLabel(QStringLiteral(" Search by: "), ToolBar);
    RzComboBoxSearch = new SearchComboBox(ToolBar);
    RzComboBoxSearch->setObjectName(QStringLiteral("RzComboBoxSearch"));
    RzComboBoxSearch->setFixedWidth(175);
    RzCheckBoxSort = new QCheckBox(QStringLiteral("Ascending"), ToolBar);
    RzCheckBoxSort->setObjectName(QStringLiteral("RzCheckBoxSort"));
    RzCheckBoxSort->setChecked(true);
    RzEditSearch = new QLineEdit(ToolBar);
    RzEditSearch->setObjectName(QStringLiteral("RzEditSearch"));
    RzEditSearch->setFixedWidth(206);
    // addWidget returns an action for each widget. Hiding that action hides the widget, so all
    // five search controls are shown and hidden through searchControls.
    searchControls << ToolBar->addWidget(Label1) << ToolBar->addWidget(RzComboBoxSearch)
                   << ToolBar->addWidget(RzCheckBoxSort) << ToolBar->addWidget(RzEditSearch);
    RzToolButtonExecute = button("RzToolButtonExecute", QString(), QStringLiteral("Execute"), 13, -1);
    searchControls << RzToolButtonExecute;
    // The search controls start hidden.
    for (QAction *a : std::as_const(searchControls))
        a->setVisible(false);

    connect(RzToolButtonInsert, &QAction::triggered, this, &TFrmMain::InsertRecord);
    connect(RzToolButtonEdit, &QAction::triggered, this, &TFrmMain::OpenEditor);
    connect(RzToolButton4, &QAction::triggered, this, &TFrmMain::ViewAuditLog);
    connect(RzToolButton6, &QAction::triggered, this,
            [this] { runCommand([&] { WindowTable::open(win::ChangePassword, m_dm, this); }); });
    connect(RzToolButton1, &QAction::triggered, this, [this] { SwitchWorkspace(Workspace::Home); });
    connect(BtnFind, &QAction::triggered, this, &TFrmMain::ToggleFind);
    // Execute runs the search with fromExecute true. Typing in the search box runs it with false,
    // on every change of text.
    connect(RzToolButtonExecute, &QAction::triggered, this, [this] { search(true); });
    // The field list is refilled just before it drops down, so it follows the current list.
    connect(RzComboBoxSearch, &SearchComboBox::aboutToShowPopup, this, &TFrmMain::fillSearchFields);
    connect(RzComboBoxSearch, &QComboBox::textActivated, this, &TFrmMain::chooseSearchField);
    // clicked, not toggled, so only a click by the user sorts the list. Changing the check state
    // from code does not.
    connect(RzCheckBoxSort, &QCheckBox::clicked, this, &TFrmMain::sortCurrentList);
    connect(RzEditSearch, &QLineEdit::textChanged, this, [this] { search(false); });
}

void TFrmMain::buildGroupBar()
{
    // The fixed width of 177 is also the width that fitCaption fits the captions into.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("GroupBar"));
    scroll->setFixedWidth(177);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *host = new QWidget(scroll);
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(1);
    // The buttons in this group are mutually exclusive, so at most one item is checked at a time.
    auto *exclusive = new QButtonGroup(this);
    exclusive->setExclusive(true);
    QList<QAbstractButton *> items; // in the bar's order

    struct Item
    {
        const char *caption;
        Workspace::Code code;
    };
    struct Group
    {
        const char *caption;
        std::vector<Item> items;
        bool special;
    };
    const Group groups[] = {
        {"Outstanding Items",
         {{"&Home workspace", Workspace::Home},
          {"&Actions", Workspace::OutActions},
          {"&Risk Assessments", Workspace::OutRA},
          {"Equipments", Workspace::OutEqpt},
          {"&DSE Assessments", Workspace::OutDSE},
          {"&Personnel Skills and Qualifications", Workspace::OutSkills},
          {"R&IDDOR Reports", Workspace::OutRIDDOR}},
         true},
        {"Tasks", {{"&Actions", Workspace::Actions}}, false},
        {"Assessments",
         {{"&Risk Assessments", Workspace::RiskAssessments},
          {"&DSE Assessments", Workspace::DSEAssessments},
          {"&Equipment Tests", Workspace::EquipmentTests}},
         false},
        {"Accidents (incl. RIDDOR)",
         {{"A&ccident Reports", Workspace::AccidentReports},
          {"&First Aid Reports", Workspace::FirstAidReports},
          {"&Case of Disease Reports", Workspace::DiseaseReports}},
         false},
        {"Organisation",
         {{"Parent &Organisation", Workspace::Organisation},
          {"Depar&tments", Workspace::Departments},
          {"&Locations", Workspace::Locations},
          {"&Personnel", Workspace::Personnel},
          {"Co&mpetence", Workspace::Competence},
          {"E&quipment", Workspace::Equipment}},
         false},
    };
    for (const Group &g : groups) {
        auto *header = new QLabel(QLatin1String(g.caption), host);
        header->setAutoFillBackground(true);
        QPalette hp = header->palette();
        // The Outstanding Items group gets a dark header with white text. The other groups get a
        // light header with dark text.
        hp.setColor(QPalette::Window, g.special ? QColor(40, 80, 150) : QColor(200, 214, 235));
        hp.setColor(QPalette::WindowText, g.special ? Qt::white : QColor(20, 40, 90));
        header->setPalette(hp);
        QFont hf = header->font();
        hf.setBold(true);
        header->setFont(hf);
        header->setContentsMargins(4, 3, 4, 3);
        col->addWidget(header);
        for (const Item &it : g.items) {
            auto *b = new QToolButton(host);
            b->setText(QLatin1String(it.caption));
            b->setAutoRaise(true);
            b->setCheckable(true);
            b->setIcon(Icons::icon(WorkspaceDefs::picture(it.code)));
            b->setIconSize(QSize(16, 16));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The width comes from the scroll area's fixed width, because the button is not laid
            // out yet. With a 1-pixel frame it is 177 − 2 − 8 = 167.
            fitCaption(b, scroll->width() - 2 * scroll->frameWidth() - col->contentsMargins().left() -
                              col->contentsMargins().right());
            exclusive->addButton(b);
            // Converted to int because workspaceActions and groupItems are keyed by int.
            const int code = it.code;
            // Each item runs the menu command of the same name.
            connect(b, &QToolButton::clicked, this, [this, code] { workspaceActions.value(code)->trigger(); });
            // The Home item stays hidden, but it is still recorded in groupItems and passed to
            // GroupBarKeys.
            if (code == Workspace::Home) b->setVisible(false);
            groupItems.insert(code, b);
            items.append(b);
            col->addWidget(b);
        }
        col->addSpacing(6);
    }
    col->addStretch();
    scroll->setWidget(host);
    GroupBar = scroll;
    // GroupBarKeys is parented to the scroll area, which owns it. It gets the buttons in the bar's
    // order, hidden Home included.
    new GroupBarKeys(scroll, items);
}

void TFrmMain::buildStatusBar()
{
    // The database pane is the only one given stretch. It also has a minimum of 685 pixels, and
    // the state pane a fixed 104.
    QStatusBar *bar = statusBar();
    StatusVersionCaption = new QLabel(QStringLiteral("Version:"), bar);
    StatusVersion = new QLabel(productVersionText(), bar);
    StatusDatabase = new QLabel(QStringLiteral("No Database Connected"), bar);
    StatusDatabase->setMinimumWidth(685);
    StatusState = new DatasetStateLabel(bar);
    StatusState->setFixedWidth(104);
    for (QLabel *l : {StatusVersionCaption, StatusVersion, StatusDatabase, static_cast<QLabel *>(StatusState)}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        bar->addWidget(l, l == StatusDatabase ? 1 : 0);
    }
    // The panes keep their widths: the window is not made narrower than they need.
    setMinimumWidth(bar->minimumSizeHint().width());
}

void TFrmMain::buildBackground()
{
    // The background is the first page of the stack and is shown while no workspace panel is
    // current.
    m_background = new QWidget(m_stack);
    m_background->setObjectName(QStringLiteral("Background"));
    auto *col = new QVBoxLayout(m_background);
    ImageBackground = new QLabel(m_background);
    ImageBackground->setPixmap(ProductArt::picture(500));
    // The picture gives way on a small screen rather than push the window past it.
    ImageBackground->setMaximumSize(500, 500);
    // With the Ignored policy the label takes no size from its picture, so the layout can shrink
    // it below 500×500.
    ImageBackground->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ImageBackground->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The link has no text until the first show sets it.
    LabelOpenDatabase = new LinkLabel(QString(), m_background);
    LabelOpenDatabase->setObjectName(QStringLiteral("LabelOpenDatabase"));
    QFont lf = LabelOpenDatabase->font();
    lf.setPixelSize(15);
    LabelOpenDatabase->setFont(lf);
    col->addWidget(ImageBackground, 1);
    col->addWidget(LabelOpenDatabase, 0, Qt::AlignLeft);
    connect(LabelOpenDatabase, &LinkLabel::clicked, this, &TFrmMain::OpenDatabase);
    m_stack->addWidget(m_background);
    m_stack->setCurrentWidget(m_background);
}

void TFrmMain::buildTray()
{
    RzTrayIcon1 = new QSystemTrayIcon(ProductArt::programIcon(), this);
    RzTrayIcon1->setObjectName(QStringLiteral("RzTrayIcon1"));
    TrayMenu = new QMenu(this);
    // Turns the reminder timer on or off. The tray icon itself stays.
    ActionToggleInfo = TrayMenu->addAction(QStringLiteral("Toggle Info On/Off"), this, [this] {
        if (Timer1->isActive())
            Timer1->stop();
        else
            Timer1->start();
    });
    ActionShowOutstanding = TrayMenu->addAction(QStringLiteral("Show Outstanding Items"), this, &TFrmMain::RemindOutstanding);
    // m_iconHidden records that the user hid the icon. Nothing here shows it again.
    ActionHideIcon = TrayMenu->addAction(QStringLiteral("Hide Icon"), this, [this] {
        m_iconHidden = true;
        RzTrayIcon1->hide();
    });
    RzTrayIcon1->setContextMenu(TrayMenu);
    // Without a system tray the icon is made but never shown.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        RzTrayIcon1->show();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 600000 ms, that is one reminder every ten minutes, starting as soon as the window is built.
    Timer1->setInterval(600000);
    connect(Timer1, &QTimer::timeout, this, &TFrmMain::RemindOutstanding);
    Timer1->start();
}

void TFrmMain::rebuildRecentMenu()
{
    MenuRecent->clear();
    for (const QString &path : m_recent.paths()) {
        QString caption = path;
        // An ampersand is doubled so Qt shows it rather than taking it as a shortcut marker. For
        // example, "A&B.db" becomes "A&&B.db" and shows as "A&B.db".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Each action captures its own path, so later changes to the list do not alter an entry
        // that is already built.
        MenuRecent->addAction(caption, this, [this, path] { OpenRecentDatabase(path); });
    }
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Everything below runs on the first show only. Later shows, for example after a minimize,
    // skip it.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The recent list is loaded here, not in the constructor, and the menu is rebuilt from it.
    m_recent.load();
    rebuildRecentMenu();
    MenuFile->menuAction()->setEnabled(true);
    setWindowTitle(productTitle());
    RzTrayIcon1->setToolTip(productTitle());
    LabelOpenDatabase->setText(QStringLiteral("Open Database to continue"));
    RefreshConnectionState();
    // The splash is modal: run it once the window is on screen, not inside its show event.
    QTimer::singleShot(0, this, &TFrmMain::afterFirstShow);
}

void TFrmMain::afterFirstShow()
{
    // The window may have been closed before the queued call ran. In that case there is no splash
    // and no database is opened.
    if (m_closing)
        return;
    // A null showSplash skips the splash. Any other answer than OK closes the program.
    if (showSplash && !showSplash()) {
        close();
        return;
    }
    // Only in local mode, and only when there is a recent database: the first path in the list is
    // opened.
    if (m_mode == ConnectionMode::Local && !m_recent.paths().isEmpty())
        OpenRecentDatabase(m_recent.paths().first());
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // The datasets are closed only while connected. If that fails, the user chooses between
    // keeping the window open and discarding the pending edits.
    if (m_dm.isConnected() && !m_dm.closeAllDataSets()) {
        // Why the changes could not be saved has been said; they go only when the user agrees.
        if (!Messages::confirmLoss(QStringLiteral(
                "Your changes could not be saved.\n\nClose the program anyway and lose them?"))) {
            // Ignoring the event keeps the window open with its edits intact.
            event->ignore();
            return;
        }
        m_dm.discardPendingEdits();
    }
    // Set before anything else is torn down, so a still-queued afterFirstShow does nothing.
    m_closing = true;
    Timer1->stop();
    if (m_dm.isConnected()) {
        // The path is read and added before detach, while the connection settings still describe
        // the open database.
        m_recent.add(m_dm.connectionSettings.databasePath);
        m_dm.detach();
    }
    // The list is saved whether or not a database was open. A failure is reported, but closing
    // goes on.
    if (QString why; !m_recent.save(&why))
        Messages::warning(QStringLiteral("The list of recent databases could not be saved: %1").arg(why));
    // saveLayout also runs after Reset Layout, so the kept layout is whatever the window shows at
    // exit.
    saveLayout();
    RzTrayIcon1->hide();
    event->accept();
}
