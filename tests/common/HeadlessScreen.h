#pragma once

#include <QApplication>
#include <QTemporaryFile>
#include <QTest>

// The headless (offscreen) display gets a screen of the given size, written to screens, which
// must live as long as the application. Call before the application is made.
inline void headlessScreen(QTemporaryFile &screens, const char *name, int width, int height)
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(QStringLiteral(R"({"screens": [{"name": "%1", "x": 0, "y": 0, "width": %2, "height": %3,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(QLatin1String(name))
                          .arg(width)
                          .arg(height)
                          .toUtf8());
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
}

// A test program's main() on such a screen.
template <typename TestClass> int testMainOnScreen(int argc, char *argv[], const char *name, int width, int height)
{
    QTemporaryFile screens;
    headlessScreen(screens, name, width, height);
    QApplication app(argc, argv);
    TestClass test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
