// The program `tovik`: a picture for the documentation when the command line asks for one
// (CRenderCommands), otherwise the editor (CApplication).
#include <QApplication>

#include "editor/app/application.h"
#include "render/rendercommands.h"

int main(int argc, char** argv)
{
    // Pictures are drawn without a window: they need no display, and one that is there is
    // left alone.
    if (tovik::CRenderCommands::Wanted(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovik"));
    const QStringList args = QApplication::arguments().mid(1);
    if (!args.isEmpty() && args[0].startsWith(QStringLiteral("--render-")))
        return tovik::CRenderCommands::Run(args);
    return tovik::CApplication::Run(args);
}
