#include "dialogrender.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <memory>

#include "core/chipfactory.h"
#include "core/functionrecord.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "core/version.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/messagebox.h"
#include "dialogs/messagedialog.h"
#include "dialogs/newfunctiondialog.h"
#include "dialogs/propertydialog.h"
#include "dialogs/propertydialogs.h"
#include "link/linkmessages.h"

namespace tovik {

namespace {

// Shows the dialog without putting a window on any screen and grabs its first frame.
bool Save(QDialog& dialog, const QString& file)
{
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    QApplication::processEvents();
    QImage shot = dialog.grab().toImage();
    dialog.hide();
    if (shot.isNull() || !shot.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", file.toUtf8().constData());
        return false;
    }
    return true;
}

bool RenderOne(const QString& name, const QString& file, CProgram& program)
{
    if (name.compare(QStringLiteral("about"), Qt::CaseInsensitive) == 0) {
        CAboutDialog about;
        about.SetVersions(QString::fromLatin1(ProgramVersion()), QStringLiteral("Unknown"));
        return Save(about, file);
    }
    if (name.compare(QStringLiteral("newfunction"), Qt::CaseInsensitive) == 0) {
        CNewFunctionDialog dialog(CNewFunctionDialog::NamesOf(program.m_functions));
        return Save(dialog, file);
    }
    // The message boxes: a question and a message of two paragraphs.
    if (name.compare(QStringLiteral("question"), Qt::CaseInsensitive) == 0) {
        CMessageDialog box(nullptr, QString::fromLatin1(Msg::DeleteChips), true, QMessageBox::Warning);
        return Save(box, file);
    }
    if (name.compare(QStringLiteral("message"), Qt::CaseInsensitive) == 0) {
        CMessageDialog box(nullptr,
                           QString::fromLatin1(LinkMsg::ConnectionError) + QStringLiteral("\r\n\r\n") +
                               QString::fromLatin1(LinkMsg::NoVersionAnswer),
                           false, QMessageBox::Warning);
        return Save(box, file);
    }
    const int kind = CPropertyDialogs::KindOf(name);
    if (kind < 0) {
        std::fprintf(stderr, "no dialog named %s\n", name.toUtf8().constData());
        return false;
    }
    const CChip* chip = nullptr;
    for (const auto& c : program.m_chips)
        if (c->m_kind == kind) {
            chip = c.get();
            break;
        }
    std::unique_ptr<CChip> fresh;
    if (chip == nullptr) {
        fresh = CChipFactory::Create(kind);
        chip = fresh.get();
    }
    program.RebuildVariables();
    std::unique_ptr<CPropertyDialog> dialog = CPropertyDialogs::Open(*chip, program.m_variables, nullptr);
    if (!dialog) {
        std::fprintf(stderr, "no dialog for %s yet\n", name.toUtf8().constData());
        return false;
    }
    return Save(*dialog, file);
}

} // namespace

int CDialogRender::Run(const QString& what, const QString& target, const QString& project)
{
    // Nobody is there to answer: messages go to the error output, questions get No.
    CMessageBox::SetResponder([](CMessageBox::Kind, const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return false;
    });
    CProgram program;
    if (!project.isEmpty()) {
        CProjectFiles files;
        CProjectResult r = files.OpenProjectFile(program, project.toStdString());
        for (const std::string& m : r.messages)
            std::fprintf(stderr, "%s\n", m.c_str());
        if (!r.Ok()) {
            std::fprintf(stderr, "cannot open %s\n", project.toUtf8().constData());
            return 1;
        }
    }
    if (what != QStringLiteral("all"))
        return RenderOne(what, target, program) ? 0 : 1;

    if (!QDir().mkpath(target)) {
        std::fprintf(stderr, "cannot make %s\n", target.toUtf8().constData());
        return 1;
    }
    QStringList names{QStringLiteral("about"), QStringLiteral("newfunction"), QStringLiteral("question"),
                      QStringLiteral("message")};
    for (const CPropertyDialogs::CNamed& n : CPropertyDialogs::Names())
        names.append(QString::fromLatin1(n.name));
    bool ok = true;
    for (const QString& name : names)
        ok = RenderOne(name, QDir(target).filePath(name + QStringLiteral(".png")), program) && ok;
    return ok ? 0 : 1;
}

} // namespace tovik
