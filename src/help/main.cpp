// The help viewer: the topic tree beside the help pages (see MainFrame).
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "helpchannel.h"
#include "helpfolder.h"
#include "helptopics.h"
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
    // One help window: a viewer that listens on the channel already shows the page.
    const QString page = args.page.isEmpty() ? tovik::CHelpTopics::PageOf(1) : args.page;
    if (!args.channel.isEmpty() && !tovik::CHelpChannel::HandOver(args.channel, page).isEmpty())
        return 0;
    tovik::MainFrame frame(folder);
    tovik::CHelpChannel channel([&frame](const QString& asked) { return frame.ShowPage(asked); });
    // Two viewers started at once: the one that listens first is the help window.
    if (!args.channel.isEmpty() && !channel.Listen(args.channel) &&
        !tovik::CHelpChannel::HandOver(args.channel, page).isEmpty())
        return 0;
    if (!args.page.isEmpty())
        frame.ShowPage(args.page);
    frame.show();
    frame.CentreOnScreen();
    return app.exec();
}
