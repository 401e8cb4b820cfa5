// The popups and keys of a whole editor window through real events: File > New, Save (as
// Save As for an unnamed program), Exit; Ctrl+S and Ctrl+O, and Ctrl+D, O and S waiting
// while a chip is carried; a click outside a popup; Help > Support and WWW through the
// desktop's URL handler; Help > About; RS232 > Port Settings. The settings file maps every
// port to a device that does not exist, so no test touches the machine's own serial ports.

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/apppaths.h"
#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/programsnapshot.h"
#include "core/projectfiles.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/comportdlg.h"
#include "dialogs/popupmenu.h"
#include "dialogs/saveprojectdlg.h"
#include "editor/app/launcher.h"
#include "editor/canvas/imagebutton.h"
#include "editor/canvas/picturewidget.h"
#include "editor/document/projectcontroller.h"
#include "modalhelper.h"
#include "render/sampleprograms.h"
#include "trayview/traygeometry.h"
#include "urlrecorder.h"
#include "viewfixture.h"

namespace tovik {
namespace {

class MenuTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        QByteArray ini = "[COMM]\r\nPORT=1\r\n";
        for (int n = 1; n <= 10; ++n)
            ini += "DEVICE" + QByteArray::number(n) + "=" + HomePath("missing").toUtf8() +
                QByteArray::number(n) + "\r\n";
        ini += "[WWW]\r\nURL=https://school.example/tovik\r\n";
        WriteIni(ini);
        StartEditor({1024, 768});
        m_frame->activateWindow();
        m_active = QTest::qWaitForWindowActive(m_frame.get(), 1000);
        // No help program: one started by mistake would be told, not shown.
        m_editor->Launcher() = CLauncher(m_home.path());
    }
    QWidget* Word(CViewLayout::Word w) { return m_view->Word(w); }
    // The example program, changed since it was opened.
    void ChangedExample()
    {
        CSamplePrograms::Example(m_editor->Document().Program());
        m_editor->Document().Program().m_modified = true;
    }

    CUrlRecorder m_urls;
    bool m_active = false;
};

TEST_F(MenuTest, NewOnStartAloneAsksNothing)
{
    m_editor->Document().Program().m_modified = true;
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::File), CPopupMenu::FileNew));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 1);
}

TEST_F(MenuTest, NewOnAChangedProgramAsksFirst)
{
    ChangedExample();
    m_answers = {false};
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::File), CPopupMenu::FileNew));
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Save Current WorkSpace ?")});
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 1);
    EXPECT_TRUE(m_view->Palette().FunctionNames().isEmpty());
}

TEST_F(MenuTest, SaveOfAnUnnamedProgramRunsSaveAs)
{
    ChangedExample();
    QDir(m_home.path()).mkdir(QStringLiteral("work"));
    const QString work = HomePath("work");
    bool shown = false;
    WhenModal<CSaveProjectDlg>([&](CSaveProjectDlg& dialog) {
        shown = true;
        dialog.PathField()->setText(work);
        QTest::keyClicks(dialog.NameField(), QStringLiteral("ROBOT"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::File), CPopupMenu::FileSave));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_asked.empty());
    for (const char* file : {"ROBOT.rpj", "ROBOT.c", "main.h", "makefile"})
        EXPECT_TRUE(QFile::exists(work + "/ROBOT/" + file)) << file;
    EXPECT_EQ(m_editor->Project().ProjectName(), QStringLiteral("ROBOT"));
    EXPECT_FALSE(m_editor->Document().Program().m_modified);
    // The title names the project; an edit marks it unsaved.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("ROBOT[*] – Tovik"));
    EXPECT_FALSE(m_frame->isWindowModified());
    CProgram& program = m_editor->Document().Program();
    program.m_startChip->InsertChain(program.Adopt(CChipFactory::Create(Kind::Delay)), 0);
    m_editor->Document().Edited();
    EXPECT_TRUE(m_frame->isWindowModified());
}

TEST_F(MenuTest, CtrlSAsksWhereAndCtrlOAsksTheSaveQuestionFirst)
{
    if (!m_active)
        GTEST_SKIP() << "keys need an active window";
    ChangedExample();
    // Ctrl+S on an unnamed program asks where; Cancel saves nothing.
    bool asked = false;
    WhenModal<CSaveProjectDlg>([&](CSaveProjectDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    QTest::keyClick(m_view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_editor->Document().Program().m_modified);
    // The closed dialog gave the activation back to the frame (keys go to the active window).
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get(), 1000));
    // Ctrl+O on the changed program asks the save question before the Open dialog.
    bool opened = false;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    m_answers = {false};
    QTest::keyClick(m_view, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(opened);
    EXPECT_EQ(m_asked, std::vector<QString>{QStringLiteral("Save Current WorkSpace ?")});
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 14);
}

// A file that does not load, chosen in the Open dialog (Ctrl+O or File > Open), leaves the
// program on screen, its undo steps and its recovery copy exactly as they were.
TEST_F(MenuTest, AFileThatFailsToLoadKeepsTheShownProgram)
{
    if (!m_active)
        GTEST_SKIP() << "keys need an active window";
    CVKEDoc& doc = m_editor->Document();
    EXPECT_FALSE(m_editor->StartRecovery()); // no copies from earlier runs to offer
    ChangedExample();
    doc.Edited();
    ASSERT_TRUE(doc.History().CanUndo());
    const CProgramSnapshot before = CProgramSnapshot::Take(doc.Program());
    m_editor->Recovery().SaveNow();
    const QDir copies(QString::fromStdString(CAppPaths::RecoveryFolder()));
    const QStringList copyNames = copies.entryList(QDir::Files);
    ASSERT_FALSE(copyNames.isEmpty());
    QFile copy(copies.filePath(copyNames.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray copyBytes = copy.readAll();
    copy.close();

    const std::pair<const char*, QByteArray> broken[] = {{"EMPTY", ""}, {"BRACE", "MAIN\r\n{\r\n{\r\n}\r\n"}};
    for (const auto& [name, bytes] : broken) {
        SCOPED_TRACE(name);
        const QString path = HomePath(name) + QStringLiteral(".rpj");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        m_answers = {false};
        m_asked.clear();
        if (name == std::string("EMPTY")) {
            m_frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get(), 1000));
            QTest::keyClick(m_view, Qt::Key_O, Qt::ControlModifier);
        } else {
            ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::File), CPopupMenu::FileOpen));
        }
        ASSERT_GE(m_asked.size(), 2u);
        EXPECT_EQ(m_asked.front(), QStringLiteral("Save Current WorkSpace ?"));
        EXPECT_TRUE(m_asked.back().startsWith(QStringLiteral("File Loading Error !!!")))
            << m_asked.back().toStdString();
        EXPECT_TRUE(CProgramSnapshot::Take(doc.Program()) == before);
        EXPECT_TRUE(doc.Modified());
        EXPECT_TRUE(doc.History().CanUndo());
        EXPECT_TRUE(m_editor->Project().ProjectName().isEmpty());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), copyBytes);
        copy.close();
    }
}

TEST_F(MenuTest, CtrlDOAndSWaitWhileAChipIsCarried)
{
    if (!m_active)
        GTEST_SKIP() << "keys need an active window";
    ChangedExample();
    // A chip taken from the palette is carried until it is dropped.
    const int page = m_view->Palette().OpenPage();
    const QPoint slot(60, CTrayGeometry::SlotHitRect(page, 1).top + 20);
    QTest::mouseClick(m_view, Qt::LeftButton, {}, m_view->Layout().ToWindow(slot));
    ASSERT_EQ(m_view->CarryState(), CCarry::NewChip);
    for (Qt::Key key : {Qt::Key_D, Qt::Key_O, Qt::Key_S}) {
        QTest::keyClick(m_view, key, Qt::ControlModifier);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << char(key);
    }
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(m_editor->Document().Program().m_modified);
    // Dropped in the trash (Yes to its question), the keys work again: DOWN without a robot
    // says so, and why on its second line.
    m_answers = {true};
    const QPoint trash = m_view->Layout().ToWindow({80, 670});
    QTest::mouseMove(m_view, trash);
    QTest::mouseClick(m_view, Qt::LeftButton, {}, trash);
    ASSERT_EQ(m_view->CarryState(), CCarry::Idle);
    // Ctrl+T is STOP, which needs the robot too; both say why the robot is not heard.
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_T}) {
        m_asked.clear();
        QTest::keyClick(m_view, key, Qt::ControlModifier);
        ASSERT_EQ(m_asked.size(), 1u);
        const QStringList lines = m_asked[0].split(QStringLiteral("\r\n\r\n"));
        ASSERT_EQ(lines.size(), 2) << m_asked[0].toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("RS232 Connection Error!!!"));
        EXPECT_FALSE(lines[1].isEmpty());
    }
}

TEST_F(MenuTest, ExitAnsweredNoKeepsRunningAndClosingAsksNothingMore)
{
    ChangedExample();
    m_answers = {false, false}; // do not save; do not exit
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::File), CPopupMenu::FileExit));
    EXPECT_EQ(m_asked,
              (std::vector<QString>{QStringLiteral("Save changes to program before closing ?"),
                                    QStringLiteral("Exit program ?")}));
    EXPECT_TRUE(m_frame->isVisible());
    m_frame->close();
    EXPECT_EQ(m_asked.size(), 2u);
}

TEST_F(MenuTest, AClickOutsideAPopupClosesItWithoutAResult)
{
    ChangedExample();
    for (auto word : {CViewLayout::File, CViewLayout::Rs232, CViewLayout::Help}) {
        ASSERT_TRUE(ChooseInPopup(Word(word), 0, m_view));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(m_editor->Document().Program().ChipCount(), 14);
    EXPECT_EQ(m_view->CarryState(), CCarry::Idle);
}

TEST_F(MenuTest, WwwAndSupportOpenTheMakersSite)
{
    QTest::mouseClick(m_view->Button(CViewLayout::Www), Qt::LeftButton);
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::Help), CPopupMenu::HelpSupport));
    EXPECT_EQ(m_urls.m_opened,
              (QList<QUrl>{QUrl(QStringLiteral("https://school.example/tovik")),
                           QUrl(QStringLiteral("https://school.example/tovik"))}));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(MenuTest, AboutShowsTheVersionsAndUnknownWithoutARobot)
{
    bool shown = false;
    WhenModal<CAboutDialog>([&](CAboutDialog& about) {
        shown = true;
        EXPECT_EQ(about.ProgramVersionText(), QStringLiteral("3.0"));
        EXPECT_EQ(about.RobotVersionText(), QStringLiteral("Unknown"));
        // The maker's address is the one of the settings file.
        const auto labels = about.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
            return l->text() == QStringLiteral("https://school.example/tovik");
        }));
        QTest::mouseClick(&about, Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::Help), CPopupMenu::HelpAbout));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(MenuTest, PortSettingsStoreThePortChosen)
{
    bool shown = false;
    WhenModal<CComPortDlg>([&](CComPortDlg& dialog) {
        shown = true;
        dialog.PortList()->setCurrentIndex(9);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseInPopup(Word(CViewLayout::Rs232), CPopupMenu::Rs232Setting));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ReadIni().contains("PORT=10"));
    // The port does not exist: nothing is told, the link picture shows it closed.
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(m_view->LinkPicture(false)->isVisible());
}

} // namespace
} // namespace tovik
