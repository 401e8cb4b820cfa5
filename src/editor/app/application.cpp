#include "application.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "dialogs/messagebox.h"
#include "editor.h"
#include "editor/art/appicon.h"
#include "editor/art/artstyle.h"
#include "mainframe.h"
#include "shutdownrequest.h"
#include "singleinstance.h"

namespace tovik {

int CApplication::Usage(std::FILE* to)
{
    std::fputs("usage: tovik [PROJECT.rpj]\n"
               "       tovik --version\n"
               "       tovik --render-to FILE.png [PROJECT.rpj]\n"
               "       tovik --render-artwork FILE.png\n"
               "       tovik --render-sample example|everykind|large|carry|refusal FILE.png [WIDTHxHEIGHT]\n"
               "       tovik --render-dialog NAME FILE.png [PROJECT.rpj]\n"
               "       tovik --render-dialog all FOLDER [PROJECT.rpj]\n"
               "       tovik --render-panel FILE.png\n"
               "       tovik --render-icon SIZE FILE.png [app|project]\n",
               to);
    return 2;
}

int CApplication::Run(const QStringList& args)
{
    QString project;
    if (args.size() == 1 && !args[0].startsWith(QStringLiteral("--")))
        project = args[0];
    else if (!args.isEmpty())
        return Usage();

    // One editor per user (pictures are drawn elsewhere and never stand in its way).
    // A second start hands its file (or only the wish to be seen) to the running editor.
    CSingleInstance instance;
    if (!instance.TryAcquire()) {
        if (CSingleInstance::HandOver(project))
            return 0;
        const char* why = "Tovik runs already but did not answer. Close it and start again.";
        std::fprintf(stderr, "tovik: %s\n", why);
        CArtStyle::ApplyApplicationFont();
        CMessageBox::Tell(nullptr, QString::fromLatin1(why));
        return 1;
    }

    CArtStyle::ApplyApplicationFont();
    QApplication::setWindowIcon(CAppIcon::WindowIcon());
    CEditor editor;
    editor.Start();

    QObject::connect(&instance, &CSingleInstance::handed, &editor, &CEditor::OpenHanded);
    // The program ends with its window, whatever other windows are still up.
    QObject::connect(&editor.Frame(), &CMainFrame::closed, qApp, &QApplication::quit, Qt::QueuedConnection);
    // The desktop ending the session: the work into its recovery copy first.
    CShutdownRequest shutdown([&editor] { editor.DesktopShutdown(); });
    editor.Frame().showMaximized();
    // Once the window is up, so what is asked or told stands over it: the unsaved work of a
    // run that died first, then the project named on the command line (which waits for the
    // next start when the pupil takes the work back).
    QTimer::singleShot(0, &editor, [&editor, project] {
        if (!editor.StartRecovery() && !project.isEmpty())
            editor.OpenProjectFile(project);
    });
    return QApplication::exec();
}

} // namespace tovik
