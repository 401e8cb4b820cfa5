// The help viewer: the topic tree beside the help pages (see MainFrame).
#include <QApplication>

#include <cstdio>

#include "helpfolder.h"
#include "mainframe.h"

int main(int argc, char** argv)
{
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
