#pragma once

#include "DmFixture.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmEditorBase.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// What the editor tests on the sample database share.
namespace editortest {

// A fresh copy of the sample database for each test; the program's windows declared; settings
// kept in a temporary folder.
class SampleDatabase
{
public:
    SampleDatabase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        declareEditorWindows();
    }

    // A fresh copy with the message log and the scripted answers emptied.
    std::unique_ptr<DmFixture> copy() const
    {
        Messages::clearLog();
        Messages::resetScript();
        return std::make_unique<DmFixture>(true);
    }

private:
    QTemporaryDir m_config;
};

// Runs check on the next modal window once the caller's flow has opened it. A window the check
// left open (a comparison in it failed) is cancelled, so the test ends instead of waiting.
template <typename F> void onNextModal(QObject *context, F check)
{
    QTimer::singleShot(0, context, [check] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        QVERIFY(w);
        check(w.data());
        if (w && w->isVisible()) {
            if (auto *e = qobject_cast<TFrmEditorBase *>(w.data()))
                e->cancelButton()->click();
            else
                w->close();
        }
    });
}

// The main window over a test's data module, shown; it opens its home page once shown.
struct MainWindow
{
    explicit MainWindow(TDMod &dm) : w(dm, other, ConnectionMode::Local)
    {
        w.showSplash = [] { return true; };
        w.show();
    }
    TDModOther other;
    TFrmMain w;
};

inline void doubleClickRow(DatasetGrid *grid, int row)
{
    // The first press of a double-click selects the row.
    const QRect rect = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace editortest
