// Two editors on one project (two pupils on a shared folder, or two windows): a Save that
// would replace a project file someone else wrote since this editor read or saved it asks
// first, with the real question box answered by clicks: New name keeps both, Replace puts
// this work in its place, Cancel writes nothing. Nobody's work goes without a question.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "core/chipfactory.h"
#include "core/chipkind.h"
#include "core/delaychip.h"
#include "dialogs/messagebox.h"
#include "dialogs/messagedialog.h"
#include "dialogs/saveprojectdlg.h"
#include "dialogs/skinbutton.h"
#include "editor/document/projectcontroller.h"
#include "editor/document/userdialogs.h"
#include "editor/document/vkedoc.h"
#include "modalhelper.h"
#include "render/sampleprograms.h"

namespace tovik {
namespace {

// One pupil's editor: the document, the controller and the window's real dialogs.
struct CPupil {
    explicit CPupil(const QString& folder) { project.Start(folder.toStdString()); }
    void Open(const QString& file)
    {
        bool opened = false;
        project.OpenProjectFile(file, opened);
        ASSERT_TRUE(opened);
    }
    // A DELAY of `tenths` under START: each pupil's own work, told apart in the file.
    void AddDelay(int tenths)
    {
        CProgram& program = doc.Program();
        auto chip = CChipFactory::Create(Kind::Delay);
        static_cast<CDelayChip&>(*chip).m_tenths = static_cast<uint8_t>(tenths);
        program.m_startChip->InsertChain(program.Adopt(std::move(chip)), 0);
        doc.Edited();
    }
    bool Save()
    {
        project.OnFileMenu(CPopupMenu::FileSave);
        return !doc.Modified();
    }

    QWidget window;
    CVKEDoc doc;
    CWindowDialogs user{&window};
    CProjectController project{doc, user, [] { return false; }};
};

enum class Answer { NewName, Replace, Cancel };

// Answers the question about the changed file by a click, once it shows; `text` gets its text.
void AnswerChanged(Answer answer, QString& text)
{
    WhenModal<CMessageDialog>([answer, &text](CMessageDialog& box) {
        text = box.Text();
        CSkinButton* button = answer == Answer::NewName ? box.YesButton()
            : answer == Answer::Replace                 ? box.NoButton()
                                                        : box.LaterButton();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

class TwoEditors : public testing::TestWithParam<Answer> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid() && m_dir.isValid());
        m_oldHome = qgetenv("TOVIK_HOME");
        qputenv("TOVIK_HOME", m_home.path().toUtf8());
        // The class's project, saved once by the teacher.
        CProgram program;
        CSamplePrograms::Example(program);
        CProjectFiles teacher(m_dir.path().toStdString());
        ASSERT_TRUE(teacher.SaveProjectAs(program, m_dir.path().toStdString(), "TEST").Ok());
        m_a = std::make_unique<CPupil>(m_dir.path());
        m_b = std::make_unique<CPupil>(m_dir.path());
        m_a->Open(File());
        m_b->Open(File());
    }
    void TearDown() override { qputenv("TOVIK_HOME", m_oldHome); }

    QString File() const { return m_dir.path() + "/TEST/TEST.rpj"; }
    // A save that must ask nothing: a question would be answered Later (or No) and fail.
    bool QuietSave(CPupil& pupil)
    {
        std::vector<QString> asked;
        CMessageBox::SetResponder([&](CMessageBox::Kind, const QString& text) {
            asked.push_back(text);
            return false;
        });
        CMessageBox::SetChoiceResponder([&](const QString& text) {
            asked.push_back(text);
            return CMessageBox::Choice::Later;
        });
        const bool saved = pupil.Save();
        CMessageBox::SetChoiceResponder({});
        CMessageBox::SetResponder({});
        EXPECT_TRUE(asked.empty()) << asked.front().toStdString();
        return saved;
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    std::unique_ptr<CPupil> m_a, m_b;
};

TEST_P(TwoEditors, TheSecondSaveAsksAndNoWorkIsLost)
{
    // A saves first: the file is as A read it, so nothing is asked.
    m_a->AddDelay(11);
    ASSERT_TRUE(QuietSave(*m_a));
    ASSERT_TRUE(Read(File()).contains("DELAY       1.1"));

    // B saves over A's work: asked.
    m_b->AddDelay(22);
    QString question;
    AnswerChanged(GetParam(), question);
    if (GetParam() == Answer::NewName)
        WhenModal<CSaveProjectDlg>([](CSaveProjectDlg& dialog) {
            QTest::keyClicks(dialog.NameField(), QStringLiteral("TESTB"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
    const bool saved = m_b->Save();
    EXPECT_TRUE(question.contains(File())) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("was changed on the disk"))) << question.toStdString();

    const QByteArray onDisk = Read(File());
    switch (GetParam()) {
    case Answer::NewName: {
        ASSERT_TRUE(saved);
        EXPECT_TRUE(onDisk.contains("DELAY       1.1"));
        EXPECT_EQ(m_b->doc.Files().m_projectName, "TESTB");
        const QString theirs = QString::fromStdString(m_b->doc.Files().m_projectFolder) + "/TESTB/TESTB.rpj";
        EXPECT_TRUE(Read(theirs).contains("DELAY       2.2")) << theirs.toStdString();
        break;
    }
    case Answer::Replace:
        ASSERT_TRUE(saved);
        EXPECT_TRUE(onDisk.contains("DELAY       2.2"));
        EXPECT_FALSE(onDisk.contains("DELAY       1.1"));
        // Now A's next save is the one that would replace someone else's work.
        m_a->AddDelay(33);
        AnswerChanged(Answer::Cancel, question);
        EXPECT_FALSE(m_a->Save());
        EXPECT_EQ(Read(File()), onDisk);
        break;
    case Answer::Cancel:
        EXPECT_FALSE(saved);
        EXPECT_TRUE(onDisk.contains("DELAY       1.1"));
        EXPECT_FALSE(onDisk.contains("DELAY       2.2"));
        EXPECT_TRUE(m_b->doc.Modified());
        break;
    }
    // Whoever saved last saves again without a question: the file is what it wrote.
    if (saved) {
        m_b->AddDelay(44);
        EXPECT_TRUE(QuietSave(*m_b));
    }
}

std::string AnswerName(const testing::TestParamInfo<Answer>& info)
{
    switch (info.param) {
    case Answer::NewName: return "NewName";
    case Answer::Replace: return "Replace";
    case Answer::Cancel: break;
    }
    return "Cancel";
}

INSTANTIATE_TEST_SUITE_P(Document, TwoEditors,
                         testing::Values(Answer::NewName, Answer::Replace, Answer::Cancel), AnswerName);

} // namespace
} // namespace tovik
