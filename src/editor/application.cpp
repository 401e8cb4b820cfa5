#include "application.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "artsheet.h"
#include "artstyle.h"
#include "dialogrender.h"
#include "dialogs/messagebox.h"
#include "mainframe.h"
#include "panelpicture.h"
#include "sampleprograms.h"
#include "shutdownrequest.h"
#include "singleinstance.h"
#include "vkeview.h"

namespace tovik {

namespace {

int Usage()
{
    std::fputs("usage: tovik [PROJECT.rpj]\n"
               "       tovik --render-to FILE.png [PROJECT.rpj]\n"
               "       tovik --render-artwork FILE.png\n"
               "       tovik --render-sample example|everykind|large|carry FILE.png [WIDTHxHEIGHT]\n"
               "       tovik --render-dialog NAME FILE.png [PROJECT.rpj]\n"
               "       tovik --render-dialog all FOLDER [PROJECT.rpj]\n"
               "       tovik --render-panel FILE.png\n",
               stderr);
    return 2;
}

// The example's floating DELAY picked up with the mouse and held under the VAR chip, where
// the canvas shows it would land.
void CarryForPicture(CVKEView& view)
{
    CProgram& program = view.Program();
    const auto heads = program.ChainHeads();
    const CChip* var = program.m_startChip->m_next;
    if (heads.size() < 2 || var == nullptr)
        return;
    const CRect from = heads[1]->m_rect;
    auto send = [&](QEvent::Type type, QPoint design) {
        const QPointF w = view.Layout().ToWindow(design);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, w, view.mapToGlobal(w), button, button, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::MouseButtonPress, QPoint((from.left + from.right) / 2, from.bottom - 8));
    send(QEvent::MouseMove, QPoint(var->m_rect.left + 70, var->m_rect.bottom + 22));
}

// A built-in program drawn into a picture, at the design size or stretched to a window
// size, the way the window would show it.
int RenderSample(const QString& name, const QString& file, const QString& size)
{
    CArtStyle::ApplyApplicationFont();
    CMessageBox::SetResponder([](CMessageBox::Kind, const QString&) { return false; });
    CMainFrame frame;
    CVKEView* view = frame.View();
    view->InitialUpdate();
    if (name == QStringLiteral("example") || name == QStringLiteral("carry"))
        CSamplePrograms::Example(view->Program());
    else if (name == QStringLiteral("everykind"))
        CSamplePrograms::EveryKind(view->Program());
    else if (name == QStringLiteral("large"))
        CSamplePrograms::Large(view->Program(), 2500);
    else
        return Usage();
    // As a click on the zoom switch's 50 % shows it.
    if (qEnvironmentVariableIntValue("TOVIK_SAMPLE_ZOOM") == 2)
        view->ChangeZoom(2);
    if (name == QStringLiteral("carry")) {
        view->ProgramReplaced();
        frame.resize(CViewLayout::kWidth, CViewLayout::kHeight);
        view->RecomputeLayout();
        CarryForPicture(*view);
    }
    QImage img;
    if (size.isEmpty()) {
        img = view->RenderDesignFrame();
    } else {
        QStringList wh = size.split(QLatin1Char('x'));
        if (wh.size() != 2)
            return Usage();
        frame.resize(wh[0].toInt(), wh[1].toInt());
        frame.layout()->activate();
        view->RecomputeLayout();
        img = view->grab().toImage();
    }
    return img.save(file) ? 0 : 1;
}

} // namespace

int CApplication::Run(int argc, char** argv)
{
    // Pictures are drawn without a window: they need no display, and one that is there is
    // left alone.
    if (argc > 1 && std::strncmp(argv[1], "--render-", 9) == 0 &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovik"));
    QStringList args = QApplication::arguments().mid(1);

    QString renderTo;
    QString project;
    if (!args.isEmpty() && args[0] == QStringLiteral("--render-artwork")) {
        if (args.size() != 2)
            return Usage();
        CArtStyle::ApplyApplicationFont();
        return CArtSheet::Render(2.0).save(args[1]) ? 0 : 1;
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--render-sample")) {
        if (args.size() < 3 || args.size() > 4)
            return Usage();
        return RenderSample(args[1], args[2], args.size() == 4 ? args[3] : QString());
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--render-panel")) {
        if (args.size() != 2)
            return Usage();
        CArtStyle::ApplyApplicationFont();
        return CPanelPicture::Render().save(args[1]) ? 0 : 1;
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--render-dialog")) {
        if (args.size() < 3 || args.size() > 4)
            return Usage();
        CArtStyle::ApplyApplicationFont();
        return CDialogRender::Run(args[1], args[2], args.size() == 4 ? args[3] : QString());
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--render-to")) {
        if (args.size() < 2 || args.size() > 3)
            return Usage();
        renderTo = args[1];
        project = args.size() == 3 ? args[2] : QString();
    } else if (args.size() == 1 && !args[0].startsWith(QStringLiteral("--"))) {
        project = args[0];
    } else if (!args.isEmpty()) {
        return Usage();
    }

    // One editor per user; a picture rendering never stands in the way of one.
    // A second start hands its file (or only the wish to be seen) to the running editor.
    CSingleInstance instance;
    if (renderTo.isEmpty() && !instance.TryAcquire()) {
        if (CSingleInstance::HandOver(project))
            return 0;
        const char* why = "Tovik runs already but did not answer. Close it and start again.";
        std::fprintf(stderr, "tovik: %s\n", why);
        CArtStyle::ApplyApplicationFont();
        CMessageBox::Tell(nullptr, QString::fromLatin1(why));
        return 1;
    }

    CArtStyle::ApplyApplicationFont();
    if (!renderTo.isEmpty()) {
        // Nobody is there to answer: messages go to the error output, questions get No.
        CMessageBox::SetResponder([](CMessageBox::Kind, const QString& text) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
            return false;
        });
    }

    CMainFrame frame;
    CVKEView* view = frame.View();
    view->InitialUpdate();

    if (!renderTo.isEmpty()) {
        if (!project.isEmpty())
            view->OpenProjectFile(project);
        QImage img = view->RenderDesignFrame();
        if (!img.save(renderTo)) {
            std::fprintf(stderr, "cannot write %s\n", renderTo.toUtf8().constData());
            return 1;
        }
        return 0;
    }

    QObject::connect(&instance, &CSingleInstance::handed, &frame, &CMainFrame::OpenHanded);
    // The program ends with its window, whatever other windows are still up.
    QObject::connect(&frame, &CMainFrame::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // The desktop ending the session: the work into its recovery copy first.
    CShutdownRequest shutdown(*view);
    frame.showMaximized();
    // Once the window is up, so what is asked or told stands over it: the unsaved work of a
    // run that died first, then the project named on the command line (which waits for the
    // next start when the pupil takes the work back).
    QTimer::singleShot(0, view, [view, project] {
        if (!view->StartRecovery() && !project.isEmpty())
            view->OpenProjectFile(project);
    });
    return app.exec();
}

} // namespace tovik
