// The program `tovik`: a picture for the documentation when the command line asks for one
// (CRenderCommands), otherwise the editor (CApplication).
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "core/version.h"
#include "editor/app/application.h"
#include "render/rendercommands.h"

int main(int argc, char** argv)
{
    // Answered before any display is looked for, so they work on a plain console: the
    // version, the usage asked for, and the usage for words the editor does not take (the
    // editor takes one project file; Qt's own single-dash options are left to Qt).
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tovik %s\n", tovik::ProgramVersion());
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        tovik::CApplication::Usage(stdout);
        return 0;
    }
    if (!tovik::CRenderCommands::Wanted(argc, argv))
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], "--", 2) == 0)
                return tovik::CApplication::Usage();
    // Pictures are drawn without a window: they need no display, and one that is there is
    // left alone.
    if (tovik::CRenderCommands::Wanted(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovik"));
    QApplication::setApplicationVersion(QString::fromLatin1(tovik::ProgramVersion()));
    // The desktop finds the menu entry, and with it the name and icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.muravelo.Tovik"));
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && args[0].startsWith(QStringLiteral("--render-")))
        return tovik::CRenderCommands::Run(args);
    return tovik::CApplication::Run(args);
}
