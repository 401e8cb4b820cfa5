#include "rendercommands.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "artsheet.h"
#include "core/programproblem.h"
#include "dialogrender.h"
#include "dialogs/messagebox.h"
#include "dialogs/messagedialog.h"
#include "editor/app/application.h"
#include "editor/app/editor.h"
#include "editor/app/mainframe.h"
#include "editor/art/appicon.h"
#include "editor/art/artstyle.h"
#include "editor/document/vkedoc.h"
#include "editor/robotpanel/panelpicture.h"
#include "sampleprograms.h"

namespace tovik {

namespace {

// The example's floating DELAY picked up with the mouse and held under the VAR chip, where
// the canvas shows it would land.
void CarryForPicture(CEditor& editor)
{
    CProgram& program = editor.Document().Program();
    QWidget& view = editor.ViewWidget();
    const auto heads = program.ChainHeads();
    const CChip* var = program.m_startChip->m_next;
    if (heads.size() < 2 || var == nullptr)
        return;
    const CRect from = heads[1]->m_rect;
    auto send = [&](QEvent::Type type, QPoint design) {
        const QPointF w = editor.ToWindow(design);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, w, view.mapToGlobal(w), button, button, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    send(QEvent::MouseButtonPress, QPoint((from.left + from.right) / 2, from.bottom - 8));
    send(QEvent::MouseMove, QPoint(var->m_rect.left + 70, var->m_rect.bottom + 22));
}

// DOWN refused: the chip outlined on the canvas and the message beside it, as the pupil
// sees them.
int RefusalPicture(CEditor& editor, const QString& file)
{
    CProgram& program = editor.Document().Program();
    editor.Document().Replaced();
    const CProgramProblem problem = CProgramProblem::Find(program);
    if (problem.Ok() || problem.chip == nullptr)
        return 1;
    editor.PointAtProblem(*problem.chip);
    QImage img = editor.ViewWidget().grab().toImage();
    CMessageDialog box(&editor.Frame(), QCoreApplication::translate("tovik::Msg", problem.message.c_str()),
                       false, QMessageBox::Warning);
    box.show();
    QCoreApplication::processEvents();
    const QImage message = box.grab().toImage();
    box.hide();
    // Right of the program, level with the chip, inside the picture.
    int right = problem.chip->m_rect.right;
    for (const auto& chip : program.m_chips)
        right = std::max(right, chip->m_rect.right);
    const QPoint chip = editor.ToWindow(QPoint(right, problem.chip->m_rect.top));
    const QPoint at(
        std::min(chip.x() + 40, img.width() - message.width() - 8),
        std::clamp(chip.y() - message.height() / 2, 8, std::max(8, img.height() - message.height() - 8)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    CArtStyle::SoftShadow(p, QRectF(QRect(at, message.size())), 6, 6, 70);
    p.drawImage(at, message);
    p.end();
    return img.save(file) ? 0 : 1;
}

// A built-in program drawn into a picture, at the design size or stretched to a window
// size, the way the window would show it.
int RenderSample(const QString& name, const QString& file, const QString& size)
{
    CArtStyle::ApplyApplicationFont();
    CMessageBox::SetResponder([](CMessageBox::Kind, const QString&) { return false; });
    CEditor editor;
    editor.Start();
    CProgram& program = editor.Document().Program();
    if (name == QStringLiteral("example") || name == QStringLiteral("carry"))
        CSamplePrograms::Example(program);
    else if (name == QStringLiteral("refusal"))
        CSamplePrograms::StrayBreak(program);
    else if (name == QStringLiteral("everykind"))
        CSamplePrograms::EveryKind(program);
    else if (name == QStringLiteral("large"))
        CSamplePrograms::Large(program, 2500);
    else
        return CApplication::Usage();
    // As a click on the zoom switch's 50 % shows it.
    if (qEnvironmentVariableIntValue("TOVIK_SAMPLE_ZOOM") == 2)
        editor.ChangeZoom(2);
    if (name == QStringLiteral("carry")) {
        editor.Document().Replaced();
        editor.Frame().resize(CEditor::DesignSize());
        editor.RecomputeLayout();
        CarryForPicture(editor);
    }
    QImage img;
    if (size.isEmpty() && name != QStringLiteral("refusal")) {
        img = editor.RenderDesignFrame();
    } else {
        QStringList wh = (size.isEmpty() ? QStringLiteral("1024x768") : size).split(QLatin1Char('x'));
        if (wh.size() != 2)
            return CApplication::Usage();
        editor.Frame().resize(wh[0].toInt(), wh[1].toInt());
        editor.Frame().layout()->activate();
        editor.RecomputeLayout();
        if (name == QStringLiteral("refusal"))
            return RefusalPicture(editor, file);
        img = editor.ViewWidget().grab().toImage();
    }
    return img.save(file) ? 0 : 1;
}

// The first frame of a project (or of a new program) as the window shows it.
int RenderFrame(const QString& file, const QString& project)
{
    CArtStyle::ApplyApplicationFont();
    // Nobody is there to answer: messages go to the error output, questions get No.
    CMessageBox::SetResponder([](CMessageBox::Kind, const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return false;
    });
    CEditor editor;
    editor.Start();
    if (!project.isEmpty())
        editor.OpenProjectFile(project);
    const QImage img = editor.RenderDesignFrame();
    if (!img.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", file.toUtf8().constData());
        return 1;
    }
    return 0;
}

// The program's icon or a project file's, at one size from 16 to 256 pixels.
int RenderIcon(const QStringList& args)
{
    bool ok = false;
    const int size = args[1].toInt(&ok);
    const QString kind = args.size() == 4 ? args[3] : QStringLiteral("app");
    if (!ok || size < 16 || size > 256 ||
        (kind != QStringLiteral("app") && kind != QStringLiteral("project")))
        return CApplication::Usage();
    const auto which = kind == QStringLiteral("app") ? CAppIcon::Kind::Application : CAppIcon::Kind::Project;
    if (!CAppIcon::Render(which, size).save(args[2])) {
        std::fprintf(stderr, "cannot write %s\n", args[2].toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace

bool CRenderCommands::Wanted(int argc, char** argv)
{
    return argc > 1 && std::strncmp(argv[1], "--render-", 9) == 0;
}

int CRenderCommands::Run(const QStringList& args)
{
    const QString mode = args.value(0);
    if (mode == QStringLiteral("--render-artwork")) {
        if (args.size() != 2)
            return CApplication::Usage();
        CArtStyle::ApplyApplicationFont();
        return CArtSheet::Render(2.0).save(args[1]) ? 0 : 1;
    }
    if (mode == QStringLiteral("--render-sample")) {
        if (args.size() < 3 || args.size() > 4)
            return CApplication::Usage();
        return RenderSample(args[1], args[2], args.size() == 4 ? args[3] : QString());
    }
    if (mode == QStringLiteral("--render-icon")) {
        if (args.size() < 3 || args.size() > 4)
            return CApplication::Usage();
        return RenderIcon(args);
    }
    if (mode == QStringLiteral("--render-panel")) {
        if (args.size() != 2)
            return CApplication::Usage();
        CArtStyle::ApplyApplicationFont();
        return CPanelPicture::Render().save(args[1]) ? 0 : 1;
    }
    if (mode == QStringLiteral("--render-dialog")) {
        if (args.size() < 3 || args.size() > 4)
            return CApplication::Usage();
        CArtStyle::ApplyApplicationFont();
        return CDialogRender::Run(args[1], args[2], args.size() == 4 ? args[3] : QString());
    }
    if (mode == QStringLiteral("--render-to")) {
        if (args.size() < 2 || args.size() > 3)
            return CApplication::Usage();
        return RenderFrame(args[1], args.size() == 3 ? args[2] : QString());
    }
    return CApplication::Usage();
}

} // namespace tovik
