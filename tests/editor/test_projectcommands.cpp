// The file commands without a window: the save question's cases as a table, New, Save of an
// unnamed program running Save As through the real dialog, Save of a named one, Open
// through the real file dialog, and what Open does with other files.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <deque>

#include "core/chipkind.h"
#include "core/program.h"
#include "core/projectfiles.h"
#include "dialogs/messagebox.h"
#include "dialogs/popupmenu.h"
#include "dialogs/saveprojectdlg.h"
#include "editor/projectcommands.h"
#include "editor/sampleprograms.h"
#include "modalhelper.h"

namespace tovik {
namespace {

class ProjectCommandsTest : public testing::Test, public IProjectHost {
protected:
    void SetUp() override
    {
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

    QWidget* DialogParent() override { return &m_window; }
    void ProgramReplaced() override { ++m_replaced; }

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
    CProgram m_program;
    CProjectFiles m_files{m_dir.path().toStdString()};
    CProjectCommands m_commands{*this, m_program, m_files};
    std::vector<QString> m_told;
    std::deque<bool> m_answers;
    int m_replaced = 0;
};

struct QueryCase {
    const char* name;
    bool example; // START alone otherwise
    bool modified;
    std::deque<bool> answers;
    bool asked;
    bool saved;
};

class SaveQuestion : public ProjectCommandsTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(SaveQuestion, AskedOnlyForAChangedProgram)
{
    const QueryCase& c = GetParam();
    if (c.example)
        CSamplePrograms::Example(m_program);
    m_program.m_modified = c.modified;
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, Folder().toStdString(), "TEST").Ok());
    m_program.m_modified = c.modified;
    QFile::remove(Folder() + "/TEST/TEST.c");
    m_answers = c.answers;
    EXPECT_TRUE(m_commands.QuerySave(QStringLiteral("Save Current WorkSpace ?")));
    EXPECT_EQ(!m_told.empty(), c.asked);
    if (c.asked) {
        EXPECT_EQ(m_told[0], QStringLiteral("Save Current WorkSpace ?"));
    }
    EXPECT_EQ(QFile::exists(Folder() + "/TEST/TEST.c"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveQuestion,
                         testing::Values(QueryCase{"StartAloneModified", false, true, {true}, false, false},
                                         QueryCase{"Unmodified", true, false, {true}, false, false},
                                         QueryCase{"ModifiedNo", true, true, {false}, true, false},
                                         QueryCase{"ModifiedYesSaves", true, true, {true}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectCommandsTest, NewOnStartAloneAsksNothing)
{
    m_program.m_modified = true;
    m_commands.OnFileMenu(CPopupMenu::FileNew);
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_replaced, 1);
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_FALSE(m_program.m_modified);
}

TEST_F(ProjectCommandsTest, NewAsksThenEmptiesAndForgetsTheName)
{
    CSamplePrograms::Example(m_program);
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, Folder().toStdString(), "TEST").Ok());
    m_program.m_modified = true;
    m_answers = {false};
    m_commands.OnFileMenu(CPopupMenu::FileNew);
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_EQ(m_told[0], QStringLiteral("Save Current WorkSpace ?"));
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_TRUE(m_program.m_functions.empty());
    EXPECT_TRUE(m_files.NeedsSaveAs());
    EXPECT_EQ(m_files.m_projectFolder, Folder().toStdString());
}

TEST_F(ProjectCommandsTest, SaveOfAnUnnamedProgramRunsSaveAs)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    AnswerSaveAs(QStringLiteral("DANCE"));
    m_commands.OnFileMenu(CPopupMenu::FileSave);
    EXPECT_TRUE(m_told.empty());
    for (const char* file : {"DANCE.rpj", "DANCE.c", "main.h", "makefile"})
        EXPECT_TRUE(QFile::exists(Folder() + "/DANCE/" + file)) << file;
    EXPECT_EQ(m_files.m_projectName, "DANCE");
    EXPECT_FALSE(m_program.m_modified);

    // Named now: Save writes without asking.
    QFile::remove(Folder() + "/DANCE/DANCE.c");
    m_program.m_modified = true;
    m_commands.OnFileMenu(CPopupMenu::FileSave);
    EXPECT_TRUE(QFile::exists(Folder() + "/DANCE/DANCE.c"));
    EXPECT_FALSE(m_program.m_modified);
}

TEST_F(ProjectCommandsTest, SaveAsCancelledWritesNothing)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    WhenModal<CSaveProjectDlg>([](CSaveProjectDlg& dialog) {
        EXPECT_EQ(dialog.PathField()->text(), dialog.FolderPath());
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(m_commands.SaveProjectAs());
    EXPECT_TRUE(QDir(Folder()).isEmpty());
    EXPECT_TRUE(m_program.m_modified);
    EXPECT_TRUE(m_files.NeedsSaveAs());
}

TEST_F(ProjectCommandsTest, SaveAsStartsInTheProjectFolder)
{
    QDir(Folder()).mkdir(QStringLiteral("class"));
    m_files.m_projectFolder = (Folder() + "/class").toStdString();
    WhenModal<CSaveProjectDlg>([this](CSaveProjectDlg& dialog) {
        EXPECT_EQ(dialog.PathField()->text(), Folder() + "/class");
        QTest::keyClicks(dialog.NameField(), QStringLiteral("ROBOT"));
        QTest::keyClick(dialog.NameField(), Qt::Key_Return);
    });
    EXPECT_TRUE(m_commands.SaveProjectAs());
    EXPECT_TRUE(QFile::exists(Folder() + "/class/ROBOT/ROBOT.rpj"));
}

TEST_F(ProjectCommandsTest, OpenReadsTheFileChosenInTheOpenDialog)
{
    CSamplePrograms::Example(m_program);
    ASSERT_TRUE(m_files.SaveProjectAs(m_program, Folder().toStdString(), "TEST").Ok());
    m_files.NewProject(m_program);
    WhenModal<QFileDialog>([this](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Workspace..."));
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Project File (*.rpj)")});
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(Folder()).canonicalPath());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(Folder() + "/TEST/TEST.rpj");
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    EXPECT_TRUE(m_commands.OpenProject());
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_replaced, 1);
    EXPECT_EQ(m_files.m_projectName, "TEST");
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_FALSE(m_program.m_modified);
    // The next Open starts in the project's folder.
    EXPECT_EQ(QDir(QString::fromStdString(m_files.m_openFolder)).canonicalPath(),
              QDir(Folder() + "/TEST").canonicalPath());
}

TEST_F(ProjectCommandsTest, OpenCancelledOrOtherFilesChangeNothing)
{
    CSamplePrograms::Example(m_program);
    m_program.m_modified = true;
    QString chosen;
    m_commands.SetFileChooser([&](QWidget*, const QString&) { return chosen; });
    for (QString path : {QString(), Folder() + "/TEST.RPJ", Folder() + "/notes.txt"}) {
        QFile(path).open(QIODevice::WriteOnly);
        chosen = path;
        EXPECT_FALSE(m_commands.OpenProject());
    }
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(m_replaced, 0);
    EXPECT_EQ(m_program.ChipCount(), 14);
    EXPECT_TRUE(m_program.m_modified);

    // A file that went away in between: told, and the program stays.
    chosen = Folder() + "/GONE.rpj";
    EXPECT_FALSE(m_commands.OpenProject());
    ASSERT_EQ(m_told.size(), 1u);
    EXPECT_TRUE(m_told[0].startsWith(QStringLiteral("File  ") + chosen)) << m_told[0].toStdString();
    EXPECT_EQ(m_program.ChipCount(), 14);
}

TEST_F(ProjectCommandsTest, OpenOfABrokenFileTellsAndLeavesANewProgram)
{
    CSamplePrograms::Example(m_program);
    QFile broken(Folder() + "/BROKEN.rpj");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("Not a project\r\n");
    broken.close();
    m_commands.SetFileChooser([&](QWidget*, const QString&) { return broken.fileName(); });
    EXPECT_FALSE(m_commands.OpenProject());
    ASSERT_FALSE(m_told.empty());
    EXPECT_TRUE(m_told.back().startsWith(QStringLiteral("File Loading Error !!!")))
        << m_told.back().toStdString();
    EXPECT_EQ(m_program.ChipCount(), 1);
    EXPECT_TRUE(m_files.NeedsSaveAs());
    EXPECT_EQ(m_replaced, 1);
}

} // namespace
} // namespace tovik
