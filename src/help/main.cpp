// The help viewer: the topic tree beside the help pages (see MainFrame).
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "helpfolder.h"
#include "mainframe.h"

int main(int argc, char** argv)
{
    // Answered before any display is looked for.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tovik-help %s\n", TOVIK_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovik Help"));
    const tovik::CHelpFolder::CArguments args = tovik::CHelpFolder::Parse(QApplication::arguments().mid(1));
    if (args.usage) {
        std::fputs(tovik::CHelpFolder::Usage(), stdout);
        return 0;
    }
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "tovik-help: %s\n%s", args.error.toUtf8().constData(),
                     tovik::CHelpFolder::Usage());
        return 2;
    }
    const QString folder =
        args.helpDir.isEmpty() ? tovik::CHelpFolder::Find(QApplication::applicationDirPath()) : args.helpDir;
    tovik::MainFrame frame(folder);
    frame.show();
    frame.CentreOnScreen();
    return app.exec();
}
