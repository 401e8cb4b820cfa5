// The project controller's file commands with the real dialogs over a plain widget (no main
// window): the save question's cases as a table, New, Save of an unnamed program running
// Save As through the Save Project dialog, Save of a named one, Open through the file
// dialog, and what Open does with other files.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <deque>

#include "core/chipkind.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/saveprojectdlg.h"
#include "editor/document/datafolder.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/userdialogs.h"
#include "editor/document/vkedoc.h"
#include "modalhelper.h"
#include "render/sampleprograms.h"

namespace tovik {
namespace {

// Open answers with the file the test chose, through the window's dialogs otherwise.
class CChosenFile : public IUserDialogs {
public:
    explicit CChosenFile(QWidget* parent) : m_window(parent) {}
    void Tell(const QString& text, QMessageBox::Icon icon) override { m_window.Tell(text, icon); }
    bool Ask(const QString& question) override { return m_window.Ask(question); }
    QString ChooseProjectFile(const QString& folder) override
    {
        return m_useDialog ? m_window.ChooseProjectFile(folder) : m_file;
    }
    bool ChooseSaveLocation(const QString& start, QString& folder, QString& name) override
    {
        return m_window.ChooseSaveLocation(start, folder, name);
    }
    bool ChoosePort(CPortChoice& choice, const CPortDialogHooks& hooks) override
    {
        return m_window.ChoosePort(choice, hooks);
    }
    void ShowAbout(const QString& p, const QString& r, const QString& w) override
    {
        m_window.ShowAbout(p, r, w);
    }

    CWindowDialogs m_window;
    bool m_useDialog = true;
    QString m_file;
};

class FileCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_project.Start(m_dir.path().toStdString());
        CMessageBox::SetResponder([this](CMessageBox::Kind kind, const QString& text) {
            m_told.push_back(text);
            if (kind != CMessageBox::Kind::Question || m_answers.empty())
                return false;
            const bool yes = m_answers.front();
            m_answers.pop_front();
            return yes;
        });
        m_program.RelayoutAll();
    }
    void TearDown() override { CMessageBox::SetResponder({}); }

    // A command's answer: nothing for the window to do (the document told of a new program).
    void Count(const CViewUpdate& update) { EXPECT_FALSE(update.close || update.linkStatus); }
    const CProjectFiles& Files() const { return m_project.Files(); }
    // The program saved as NAME in the folder and opened from there, as a pupil's project.
    void SavedAndOpened(const std::string& name)
    {
        CProjectFiles writer(Folder().toStdString());
        ASSERT_TRUE(writer.SaveProjectAs(m_program, Folder().toStdString(), name).Ok());
        bool opened = false;
        m_project.OpenProjectFile(Folder() + "/" + QString::fromStdString(name + "/" + name + ".rpj"),
                                  opened);
        ASSERT_TRUE(opened);
    }

    QString Folder() const { return m_dir.path(); }
    QString Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Answers the Save Project dialog with a name in the folder it opened in.
    void AnswerSaveAs(const QString& name)
    {
        WhenModal<CSaveProjectDlg>([name](CSaveProjectDlg& dialog) {
            QTest::keyClicks(dialog.NameField(), name);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    CVKEDoc m_doc;
    CProgram& m_program = m_doc.Program();
    CChosenFile m_user{&m_window};
    CProjectController m_project{m_doc, m_user, [] { return false; }};
    std::vector<QString> m_told;
    std::deque<bool> m_answers;
    // How often the document said a whole new program stands.
    int m_replaced = 0;
    QMetaObject::Connection m_counting =
        QObject::connect(&m_doc, &CVKEDoc::changed, &m_doc,
                         [this](const CDocChange& c) { m_replaced += c.what == CDocChange::Replaced; });
};

// Yes to the save question saves the program under its name (the question's other cases
// are the controller tests').
TEST_F(FileCommandsTest, YesToTheSaveQuestionSavesUnderTheName)
{
    CSamplePrograms::Example(m_program);
    SavedAndOpened("TEST");
    m_program.m_modified = true;
    QFile::remove(Folder() + "/TEST/TEST.c");
    m_answers = {true};
    m_project.QuerySave(QStringLiteral("Save Current WorkSpace ?"));
    EXPECT_EQ(m_told, std::vector<QString>{QStringLiteral("Save Current WorkSpace ?")});
    EXPECT_TRUE(QFile::exists(Folder() + "/TEST/TEST.c"));
    EXPECT_FALSE(m_program.m_modified);
}

TEST_F(FileCommandsTest, NewOnStartAloneAsksNothing)
{
    m_program.m_modified = true;
    Count(m_project.OnFileMenu(CPopupMenu::FileNew));
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_replaced, 1);
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_FALSE(m_program.m_modified);
}

TEST_F(FileCommandsTest, NewAsksThenEmptiesAndForgetsTheName)
{
    CSamplePrograms::Example(m_program);
    SavedAndOpened("TEST");
    m_program.m_modified = true;
    m_answers = {false};
    Count(m_project.OnFileMenu(CPopupMenu::FileNew));
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0], QStringLiteral("Save Current WorkSpace ?"));
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_TRUE(m_program.m_functions.empty());
    EXPECT_TRUE(Files().NeedsSaveAs());
    EXPECT_EQ(Files().m_projectFolder, (Folder() + "/TEST").toStdString());
}

TEST_F(FileCommandsTest, SaveOfAnUnnamedProgramRunsSaveAs)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    AnswerSaveAs(QStringLiteral("DANCE"));
    Count(m_project.OnFileMenu(CPopupMenu::FileSave));
    EXPECT_TRUE(m_told.empty());
    for (const char* file : {"DANCE.rpj", "DANCE.c", "main.h", "makefile"})
        EXPECT_TRUE(QFile::exists(Folder() + "/DANCE/" + file)) << file;
    EXPECT_EQ(Files().m_projectName, "DANCE");
    EXPECT_FALSE(m_program.m_modified);

    // Named now: Save writes without asking.
    QFile::remove(Folder() + "/DANCE/DANCE.c");
    m_program.m_modified = true;
    Count(m_project.OnFileMenu(CPopupMenu::FileSave));
    EXPECT_TRUE(QFile::exists(Folder() + "/DANCE/DANCE.c"));
    EXPECT_FALSE(m_program.m_modified);
}

TEST_F(FileCommandsTest, SaveAsCancelledWritesNothing)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    WhenModal<CSaveProjectDlg>([](CSaveProjectDlg& dialog) {
        EXPECT_EQ(dialog.PathField()->text(), dialog.FolderPath());
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(m_project.SaveProjectAs());
    EXPECT_TRUE(QDir(Folder()).isEmpty());
    EXPECT_TRUE(m_program.m_modified);
    EXPECT_TRUE(Files().NeedsSaveAs());
}

TEST_F(FileCommandsTest, SaveAsStartsInTheProjectFolder)
{
    QDir(Folder()).mkdir(QStringLiteral("class"));
    m_project.Start((Folder() + "/class").toStdString());
    WhenModal<CSaveProjectDlg>([this](CSaveProjectDlg& dialog) {
        EXPECT_EQ(dialog.PathField()->text(), Folder() + "/class");
        QTest::keyClicks(dialog.NameField(), QStringLiteral("ROBOT"));
        QTest::keyClick(dialog.NameField(), Qt::Key_Return);
    });
    EXPECT_TRUE(m_project.SaveProjectAs());
    EXPECT_TRUE(QFile::exists(Folder() + "/class/ROBOT/ROBOT.rpj"));

    // Opened from its own folder, then New: Save As starts beside the project, not inside it.
    bool opened = false;
    m_project.OpenProjectFile(Folder() + "/class/ROBOT/ROBOT.rpj", opened);
    ASSERT_TRUE(opened);
    m_project.NewProject();
    bool asked = false;
    WhenModal<CSaveProjectDlg>([&](CSaveProjectDlg& dialog) {
        asked = true;
        EXPECT_EQ(dialog.PathField()->text(), Folder() + "/class");
        dialog.reject();
    });
    EXPECT_FALSE(m_project.SaveProjectAs());
    EXPECT_TRUE(asked);
}

// Where Open and Save As start: beside a project's own folder, any other folder as it is,
// and the Tovik folder in the documents when started from home.
TEST_F(FileCommandsTest, ProjectsLiveBesideEachOtherAndInTheDocuments)
{
    QDir(Folder()).mkpath(QStringLiteral("class/MYBOT"));
    QFile(Folder() + "/class/MYBOT/MYBOT.rpj").open(QIODevice::WriteOnly);
    EXPECT_EQ(CProjectController::ProjectsFolder((Folder() + "/class/MYBOT").toStdString()),
              Folder() + "/class");
    EXPECT_EQ(CProjectController::ProjectsFolder((Folder() + "/class").toStdString()), Folder() + "/class");

    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Folder().toUtf8());
    const QString projects = CProjectController::ProjectsFolder(Folder().toStdString());
    qputenv("HOME", home);
    EXPECT_EQ(projects, Folder() + "/Documents/Tovik");
    EXPECT_TRUE(QDir(projects).exists());
}

TEST_F(FileCommandsTest, OpenReadsTheFileChosenInTheOpenDialog)
{
    CSamplePrograms::Example(m_program);
    CProjectFiles writer(Folder().toStdString());
    ASSERT_TRUE(writer.SaveProjectAs(m_program, Folder().toStdString(), "TEST").Ok());
    m_project.NewProject();
    m_replaced = 0; // counted from the Open on
    WhenModal<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Workspace..."));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Project File (*.rpj)")});
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(Folder()).canonicalPath());
        // The build tree's examples, found as the installed program finds its own.
        EXPECT_TRUE(dialog.sidebarUrls().contains(QUrl::fromLocalFile(CDataFolder::Examples())));
        EXPECT_TRUE(QFileInfo::exists(CDataFolder::Examples() + "/EXAMPLE/EXAMPLE.rpj"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(Folder() + "/TEST/TEST.rpj");
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    Count(m_project.OpenProject());
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_replaced, 1);
    EXPECT_EQ(Files().m_projectName, "TEST");
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_FALSE(m_program.m_modified);
    // The next Open starts in the project's folder.
    EXPECT_EQ(QDir(QString::fromStdString(Files().m_openFolder)).canonicalPath(),
              QDir(Folder() + "/TEST").canonicalPath());
}

TEST_F(FileCommandsTest, OpenCancelledOrOtherFilesChangeNothing)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    m_user.m_useDialog = false;
    for (QString path : {QString(), Folder() + "/TEST.RPJ", Folder() + "/notes.txt"}) {
        QFile(path).open(QIODevice::WriteOnly);
        m_user.m_file = path;
        Count(m_project.OpenProject());
    }
    // Each time the save question (answered No), nothing else.
    EXPECT_EQ(m_told, std::vector<QString>(3, QStringLiteral("Save Current WorkSpace ?")));
    EXPECT_EQ(m_replaced, 0);
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_TRUE(m_program.m_modified);

    // A file that went away in between: told, and the program stays.
    m_user.m_file = Folder() + "/GONE.rpj";
    m_told.clear();
    m_project.OpenProject();
    ASSERT_EQ(m_told.size(), 2u);
    EXPECT_TRUE(m_told[1].startsWith(QStringLiteral("File  ") + m_user.m_file)) << m_told[1].toStdString();
    EXPECT_EQ(m_program.ChipCount(), 14);
}

TEST_F(FileCommandsTest, OpenOfABrokenFileTellsAndKeepsTheProgram)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    SavedAndOpened("TEST");
    m_program.m_modified = true;
    QFile broken(Folder() + "/BROKEN.rpj");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("Not a project\r\n");
    broken.close();
    m_user.m_useDialog = false;
    m_user.m_file = broken.fileName();
    m_replaced = 0;
    m_answers = {false};
    Count(m_project.OpenProject());
    ASSERT_FALSE(m_told.empty());
    EXPECT_TRUE(m_told.back().startsWith(QStringLiteral("File Loading Error !!!")))
        << m_told.back().toStdString();
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_TRUE(m_program.m_modified);
    EXPECT_EQ(Files().m_projectName, "TEST");
    EXPECT_EQ(m_replaced, 0);

    // Handed over by a second start: the same.
    m_told.clear();
    m_answers = {false};
    bool opened = true;
    m_project.OpenHandedFile(broken.fileName(), opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_told.front(), QStringLiteral("Save Current WorkSpace ?"));
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_EQ(Files().m_projectName, "TEST");
    EXPECT_EQ(m_replaced, 0);
}

} // namespace
} // namespace tovik
