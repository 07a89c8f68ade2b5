// Build step: writes the program's icon, drawn by ProductArt, as the PNG files of the hicolor
// icon theme that desktops show in menus and task bars:
//   crv_render_icon DIR NAME SIZE...  ->  DIR/SIZExSIZE/apps/NAME.png
#include "ui/shell/ProductArt.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: crv_render_icon DIR NAME SIZE...\n");
        return 2;
    }
    for (const QString &sizeText : args.mid(2)) {
        const int size = sizeText.toInt();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(0)).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, args.at(1));
        if (size <= 0 || !QDir().mkpath(folder) || !ProductArt::logo(size).save(file, "PNG")) {
            std::fprintf(stderr, "crv_render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
