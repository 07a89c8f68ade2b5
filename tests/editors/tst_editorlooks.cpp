// What every record editor's fields say before the user types, on copies of the sample database,
// driven offscreen: fields that cannot be changed are shaded, captions of required fields bold.
#include "EditorTestKit.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/FieldLink.h"
#include "ui/editors/ar/ARInjuredPage.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// The tab pages holding w are brought to the front, so it is laid out as the user sees it.
void bringToFront(QWidget *w)
{
    // The walk climbs from w through every ancestor; an ancestor counts as a tab page when its
    // parent is a QStackedWidget whose own parent is a QTabWidget. Each such page becomes current,
    // so a field nested in tabs within tabs ends up visible at every level. A page whose tab is
    // hidden is left alone.
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->isTabVisible(tabs->indexOf(p)))
            tabs->setCurrentWidget(p);
    }
    // The tab switches and the relayout they cause are only queued; processing events here lets
    // them take effect before the caller grabs pixels.
    QApplication::processEvents();
}

// The colour the field is painted in where no text reaches: above the text of a line, at the
// foot of a memo or grid.
QColor background(QWidget *field)
{
    // A field inside a tab page that is not current would be grabbed at a size and look the user
    // never sees, so its pages are brought forward first.
    bringToFront(field);
    auto *area = qobject_cast<QAbstractScrollArea *>(field);
    // For a memo or a grid the viewport is grabbed, because the frame around it is painted in
    // other colours than the area the field fills.
    const QImage image = (area ? area->viewport() : field)->grab().toImage();
    // Scroll areas are sampled 5 pixels in from the bottom-right corner, below the last line or
    // row; other fields 4 pixels down at mid-width, above the text. For a line edit 200 by 24
    // pixels that is pixel (100, 4).
    return area ? image.pixelColor(image.width() - 5, image.height() - 5) : image.pixelColor(image.width() / 2, 4);
}

// A difference of up to 4 on each of red, green and blue is allowed, and alpha is ignored, so
// #efefef matches #f0f0f0 while #e0e0e0 does not.
bool near(const QColor &a, const QColor &b)
{
    // Each channel is checked on its own, so one channel that is 5 off fails even when the other
    // two match exactly.
    return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 && qAbs(a.blue() - b.blue()) <= 4;
}

// The #rrggbb form of the colour, so a failure message shows the colour that was seen and the
// colour that was expected.
QString describe(const QColor &c) { return c.name(); }

} // namespace

// The sample database is built once for the whole run. Each test function, and each data row,
// works on a fresh copy, so changes made by one row never reach the next.
class TstEditorLooks : public QObject
{
    Q_OBJECT
    std::unique_ptr<editortest::SampleDatabase> m_sample;
    // Replaced in init and released in cleanup; dm() is only valid between the two.
    std::unique_ptr<DmFixture> db;

    // Every data access in this class goes through the fixture's data module.
    TDMod &dm() { return *db->dm; }

    // Opens the workspace's lists, puts the editor's dataset on its first record or a new one,
    // and runs check on the editor while it is open.
    template <typename F> void withEditor(const QString &windowClass, int workspace, bool insert, F check)
    {
        // The editor is looked up by its class name in the window table. The table's declaration
        // supplies the dataset the editor edits.
        const WindowTable::WindowDecl *decl = WindowTable::byClass(windowClass);
        // QVERIFY returns from withEditor only. On failure no window is opened and the check never
        // runs.
        QVERIFY(decl);
        // The organisation dataset is opened on its own, ahead of the workspace's lists.
        dm().pFIBDataSetOrg->open();
        dm().OpenWorkspaceDataSets(static_cast<Workspace::Code>(workspace));
        Dataset *ds = dm().dataset(decl->dataset);
        ds->open();
        if (insert)
            ds->insert();
        // The check is registered before the window opens because it has to run while that window
        // is open.
        editortest::onNextModal(this, check);
        // Opened with no parent window.
        WindowTable::open(windowClass, dm(), nullptr);
        // A new record left by the editor is dropped, so the next use starts from browse state.
        if (ds->isEditing())
            ds->cancel();
    }

private slots:
    void initTestCase() { m_sample = std::make_unique<editortest::SampleDatabase>(); }
    void init() { db = m_sample->copy(); }
    void cleanup()
    {
        // An action window still open here means an editor failed to close, and a leftover window
        // would break the tests that follow.
        QCOMPARE(WindowTable::openWindows(WindowTable::Action), 0);
        db.reset();
    }
    void cleanupTestCase() { m_sample.reset(); }

    // Each row names an editor by class, the workspace code whose lists it needs, the widget to
    // look at, and whether that widget should be painted as read-only. A widget is named by its
    // object name, or by its dataset's name for a grid.
    void readOnlyLooksReadOnly_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("workspace");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("shaded");
        QTest::newRow("accident number") << "TFrmAR" << 8 << "ACCIDENT_NBR" << true;
        QTest::newRow("first aid given, shown from its own record") << "TFrmAR" << 8 << "TREATMENT" << true;
        QTest::newRow("action number") << "TFrmAction" << 7 << "ACTION_NBR" << true;
        QTest::newRow("person's name, made from its parts") << "TFrmPer" << 4 << "FULL_NAME" << true;
        QTest::newRow("status date") << "TFrmRA" << 6 << "STATUS_DATE" << true;
        QTest::newRow("organisation's properties") << "TFrmOrg" << 1 << "CREATED_BY" << true;
        QTest::newRow("department's properties") << "TFrmDep" << 2 << "UPDATED_ON" << true;
        QTest::newRow("location's properties") << "TFrmLoc" << 3 << "CREATED_ON" << true;
        QTest::newRow("a location's actions") << "TFrmLoc" << 3 << "pFIBDataSetLocActions" << true;
        QTest::newRow("risk level explanation") << "TFrmRA" << 6 << "LevelExplanation" << true;
        QTest::newRow("assessment name") << "TFrmRA" << 6 << "RA_NAME" << false;
        QTest::newRow("incident date") << "TFrmAR" << 8 << "INCIDENT_DATE" << false;
        QTest::newRow("person's notes") << "TFrmPer" << 4 << "NOTES" << false;
        QTest::newRow("a person's skills, kept with the person") << "TFrmPer" << 4 << "pFIBDataSetPersonSkill"
                                                                 << false;
        // Picking from it changes the permits of the assessment, as its partner does.
        QTest::newRow("permits not required") << "TFrmRA" << 6 << "pFIBDataSetNotRAPermit" << false;
    }
    // The editor is opened on an existing record, never a new one, so the colours shown are those
    // of a record that is being browsed.
    void readOnlyLooksReadOnly()
    {
        QFETCH(QString, windowClass);
        QFETCH(int, workspace);
        QFETCH(QString, field);
        QFETCH(bool, shaded);
        // The accident whose injured person has a first aid record.
        if (windowClass == "TFrmAR") {
            dm().OpenWorkspaceDataSets(static_cast<Workspace::Code>(workspace));
            // Both locates must succeed. A missing sample row therefore fails here, not later as a
            // colour mismatch.
            QVERIFY(dm().pFIBDataSetAR->locate("ACCIDENT_NBR", 1));
            QVERIFY(dm().pFIBDataSetAccPer->locate("PERSON_NAME", "Helen   Marsh"));
        }
        withEditor(windowClass, workspace, false, [&](QWidget *w) {
            // A widget found by object name takes precedence. Grids are tried only when no widget
            // has that name.
            QWidget *f = w->findChild<QWidget *>(field);
            // Grids are named after their datasets here.
            for (DatasetGrid *g : w->findChildren<DatasetGrid *>())
                if (!f && g->dataset() && g->dataset()->name() == field)
                    f = g;
            QVERIFY2(f, qPrintable(field));
            const QColor seen = background(f);
            // A shaded field must show the palette's Window colour, the colour of the window
            // behind it. An editable field must show Base, the colour of text entry.
            const QColor expected = w->palette().color(shaded ? QPalette::Window : QPalette::Base);
            QVERIFY2(near(seen, expected), qPrintable(describe(seen) + " instead of " + describe(expected)));
        });
    }

    // A field that can be changed only in some states follows them both ways.
    void shadingFollowsTheState()
    {
        // Accident 1 is selected before the editor opens, because withEditor opens the editor on
        // the current record.
        dm().OpenWorkspaceDataSets(Workspace::AccidentReports);
        QVERIFY(dm().pFIBDataSetAR->locate("ACCIDENT_NBR", 1));
        // The injured person's name box starts read-only in browse state. It must turn editable
        // when a new injured row is inserted, and read-only again when that row is cancelled.
        withEditor("TFrmAR", 8, false, [&](QWidget *w) {
            auto *page = w->findChild<ARInjuredPage *>();
            QVERIFY(page);
            DBComboBox *name = page->personBox();
            const QColor window = w->palette().color(QPalette::Window), base = w->palette().color(QPalette::Base);
            // The colour is sampled again for the failure message, so the message shows what was
            // actually painted.
            QVERIFY2(near(background(name), window), qPrintable(describe(background(name))));
            page->insertAction()->trigger();
            // This confirms that the page's insert command really put the injured-person dataset
            // into insert state, so the colour change that follows is caused by that state.
            QCOMPARE(dm().pFIBDataSetAccPer->state(), Dataset::State::Insert);
            QVERIFY2(near(background(name), base), qPrintable(describe(background(name))));
            page->cancelAction()->trigger();
            QVERIFY2(near(background(name), window), qPrintable(describe(background(name))));
        });
    }

    // Most rows open the editor on a new record (insert true). The organisation editor opens on
    // its existing record. Only the location editor is expected to have no required field at all.
    void requiredCaptionsAreMarked_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("workspace");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("anyRequired");
        QTest::newRow("organisation") << "TFrmOrg" << 1 << false << true;
        QTest::newRow("department") << "TFrmDep" << 2 << true << true;
        QTest::newRow("location") << "TFrmLoc" << 3 << true << false;
        QTest::newRow("person") << "TFrmPer" << 4 << true << true;
        QTest::newRow("equipment") << "TFrmEqpt" << 5 << true << true;
        QTest::newRow("risk assessment") << "TFrmRA" << 6 << true << true;
        QTest::newRow("action") << "TFrmAction" << 7 << true << true;
        QTest::newRow("accident") << "TFrmAR" << 8 << true << true;
        QTest::newRow("case of disease") << "TFrmCOD" << 9 << true << true;
        QTest::newRow("first aid") << "TFrmFA" << 10 << true << true;
        QTest::newRow("DSE assessment") << "TFrmDSEAss" << 11 << true << true;
        QTest::newRow("equipment test") << "TFrmEqptTest" << 12 << true << true;
    }
    // A control is any widget with a FieldLink as a direct child. Check boxes are skipped. So are
    // widgets hidden explicitly with hide(); a widget that is hidden only because its tab page is
    // not current is still counted.
    void requiredCaptionsAreMarked()
    {
        QFETCH(QString, windowClass);
        QFETCH(int, workspace);
        QFETCH(bool, insert);
        QFETCH(bool, anyRequired);
        withEditor(windowClass, workspace, insert, [&](QWidget *w) {
            QStringList unmarked, marked, uncaptioned;
            const QList<QLabel *> labels = w->findChildren<QLabel *>();
            int required = 0;
            for (QWidget *control : w->findChildren<QWidget *>()) {
                // A control is identified by its FieldLink being a direct child. A link further
                // down would mark a different widget.
                const auto *link = control->findChild<FieldLink *>(QString(), Qt::FindDirectChildrenOnly);
                const Field *f = link ? link->field() : nullptr;
                // A box that is ticked or not always has a value; a field a rule hides is not asked for.
                if (!f || qobject_cast<QCheckBox *>(control) ||
                    (control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                    continue;
                // Its label, or the title of the group it is alone in.
                QWidget *caption = nullptr;
                // When several labels name the same buddy, the last one found is used.
                for (QLabel *l : labels)
                    if (l->buddy() == control)
                        caption = l;
                // The search stops at the nearest group box above the control. An outer group box
                // is never used.
                QGroupBox *group = nullptr;
                for (QWidget *p = control->parentWidget(); p && !group; p = p->parentWidget())
                    group = qobject_cast<QGroupBox *>(p);
                // A group box's title serves as the caption only when no label names the control,
                // and only when the title is not empty.
                if (!caption && group && !group->title().isEmpty())
                    caption = group;
                // Findings are reported as dataset.field, so a failure names the exact field.
                const QString name = link->dataset()->name() + "." + f->name;
                // Three faults are collected: a required field with no caption, a required field
                // with a caption that is not bold, and a bold caption on a field that is not
                // required.
                if (f->required) {
                    ++required;
                    if (!caption)
                        uncaptioned << name;
                    else if (!caption->font().bold())
                        unmarked << name;
                } else if (caption && caption->font().bold()) {
                    marked << name;
                }
            }
            // The count guards against a vacuous pass: an editor whose links were never found
            // would report no faults at all.
            QCOMPARE(required > 0, anyRequired);
            // Each list is joined and compared with an empty string, so a failure prints the
            // offending names in one line.
            QCOMPARE(unmarked.join(" "), QString());
            QCOMPARE(uncaptioned.join(" "), QString());
            QCOMPARE(marked.join(" "), QString());
        });
    }
};

// Creates the application object and runs every private slot as a test function.
QTEST_MAIN(TstEditorLooks)
#include "tst_editorlooks.moc"
