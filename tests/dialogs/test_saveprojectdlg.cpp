// The Save Project dialog: the name checks as a table, and the dialog over a scratch folder
// tree driven by clicks and keys: the start folder in the path field, folders listed once,
// selection filling the path, a new folder named in place, OK refusing and accepting.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/messagebox.h"
#include "dialogs/saveprojectdlg.h"

namespace tovik {
namespace {

const QString kEnter = QString::fromLatin1(CSaveProjectDlg::kEnterName);
const QString kExists = QString::fromLatin1(CSaveProjectDlg::kNameExists);

// A home with School/Robots, School/Music, an empty Notes folder, a hidden folder, a file
// TEST and an old project OLD.rpj lying loose in it.
class Scratch {
public:
    Scratch()
    {
        QDir d(m_dir.path());
        d.mkpath(QStringLiteral("School/Robots"));
        d.mkpath(QStringLiteral("School/Music"));
        d.mkpath(QStringLiteral("Notes"));
        d.mkpath(QStringLiteral(".hidden/inside"));
        QFile(d.filePath(QStringLiteral("TEST"))).open(QIODevice::WriteOnly);
        QFile(d.filePath(QStringLiteral("OLD.rpj"))).open(QIODevice::WriteOnly);
    }
    QString Path(const QString& rel = {}) const { return rel.isEmpty() ? m_dir.path() : m_dir.filePath(rel); }

private:
    QTemporaryDir m_dir;
};

struct NameCase {
    const char* name;
    QString folder; // relative to the scratch home; "?" for a missing folder
    QString typed;
    QString message; // "" passes; "invalid" the project name rule
};

class SaveNameCheck : public testing::TestWithParam<NameCase> {};

TEST_P(SaveNameCheck, RefusesOrPasses)
{
    Scratch home;
    const NameCase& c = GetParam();
    const QString folder = c.folder == "?" ? home.Path("missing") : home.Path(c.folder);
    const QString got = CSaveProjectDlg::CheckName(folder, c.typed);
    if (c.message == "invalid") {
        EXPECT_TRUE(got.startsWith(QStringLiteral("Invalid Project Name !!!"))) << got.toStdString();
        EXPECT_TRUE(got.contains(c.typed));
    } else if (c.message == "makefile") {
        EXPECT_TRUE(got.contains(c.typed)) << got.toStdString();
        EXPECT_TRUE(got.contains(QStringLiteral("makefile"))) << got.toStdString();
    } else if (c.message == "nofolder") {
        EXPECT_TRUE(got.contains(QStringLiteral("does not exist"))) << got.toStdString();
    } else {
        EXPECT_EQ(got.toStdString(), c.message.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameCheck,
    testing::Values(NameCase{"Fresh", "", "ROBOT", ""}, NameCase{"FreshInSubfolder", "School", "TEST", ""},
                    NameCase{"Empty", "", "", kEnter}, NameCase{"EmptyBeforeFolder", "?", "", kEnter},
                    NameCase{"FolderExists", "", "School", kExists},
                    NameCase{"FileExists", "", "TEST", kExists},
                    NameCase{"LooseProjectFileExists", "", "OLD", kExists},
                    NameCase{"Slash", "", "a/b", "invalid"}, NameCase{"Dot", "", ".", "invalid"},
                    NameCase{"DotDot", "", "..", "invalid"}, NameCase{"Space", "", "my robot", "invalid"},
                    NameCase{"Makefile", "", "Makefile", "makefile"},
                    NameCase{"MissingFolder", "?", "ROBOT", "nofolder"}),
    [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

class SaveProjectDialog : public testing::Test {
protected:
    void SetUp() override
    {
        CMessageBox::SetResponder([this](CMessageBox::Kind, const QString& text) {
            m_told.append(text);
            return false;
        });
    }
    void TearDown() override { CMessageBox::SetResponder({}); }
    void ClickItem(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = m_dialog.Tree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void TypeName(const QString& name)
    {
        m_dialog.NameField()->clear();
        QTest::keyClicks(m_dialog.NameField(), name);
    }

    Scratch m_home;
    Scratch m_root;
    QStringList m_told;
    CSaveProjectDlg m_dialog{nullptr, m_home.Path(), m_root.Path()};
};

TEST_F(SaveProjectDialog, StartsWithTheCallersFolderAndTheTwoTops)
{
    m_dialog.SetStartPath(m_home.Path("School"));
    m_dialog.show();
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Tovik - Save Project"));
    EXPECT_EQ(m_dialog.PathField()->text(), m_home.Path("School"));
    EXPECT_EQ(m_dialog.FolderPath(), m_home.Path("School"));
    ASSERT_EQ(m_dialog.Tree()->topLevelItemCount(), 2);
    EXPECT_TRUE(m_dialog.Tree()->topLevelItem(0)->text(0).startsWith(QStringLiteral("Home")));
    EXPECT_EQ(m_dialog.Tree()->topLevelItem(1)->text(0), QStringLiteral("File System"));
    // The tree is opened down to the start folder, which is selected.
    ASSERT_NE(m_dialog.Tree()->currentItem(), nullptr);
    EXPECT_EQ(m_dialog.Tree()->currentItem(), m_dialog.ItemOf(m_home.Path("School")));
    EXPECT_TRUE(m_dialog.NameField()->text().isEmpty());
}

TEST_F(SaveProjectDialog, FoldersAreListedOnceSortedAndWithoutHiddenOnes)
{
    m_dialog.show();
    QTreeWidgetItem* home = m_dialog.Tree()->topLevelItem(0);
    EXPECT_EQ(home->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    home->setExpanded(true);
    home->setExpanded(false);
    home->setExpanded(true);
    EXPECT_EQ(m_dialog.ListingsOf(m_home.Path()), 1);
    ASSERT_EQ(home->childCount(), 2);
    EXPECT_EQ(home->child(0)->text(0), QStringLiteral("Notes"));
    EXPECT_EQ(home->child(1)->text(0), QStringLiteral("School"));
    // Notes has no folders inside: no expand button; School has.
    EXPECT_NE(home->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(home->child(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Selecting School lists it at once; expanding it afterwards does not list it again.
    ClickItem(home->child(1));
    EXPECT_EQ(m_dialog.PathField()->text(), m_home.Path("School"));
    EXPECT_EQ(m_dialog.ListingsOf(m_home.Path("School")), 1);
    home->child(1)->setExpanded(true);
    EXPECT_EQ(m_dialog.ListingsOf(m_home.Path("School")), 1);
    EXPECT_EQ(home->child(1)->childCount(), 2);
}

TEST_F(SaveProjectDialog, OkRefusesWithTheMessageAndStaysOpen)
{
    m_dialog.SetStartPath(m_home.Path());
    m_dialog.show();
    for (const auto& [typed, message] :
         {std::pair{QString(), kEnter}, std::pair{QStringLiteral("TEST"), kExists},
          std::pair{QStringLiteral("School"), kExists}}) {
        TypeName(typed);
        QTest::mouseClick(m_dialog.OkButton(), Qt::LeftButton);
        ASSERT_FALSE(m_told.isEmpty());
        EXPECT_EQ(m_told.takeLast(), message);
        EXPECT_TRUE(m_dialog.isVisible());
        EXPECT_EQ(m_dialog.NameField()->text(), typed); // the fields stay as typed
    }
    TypeName(QStringLiteral("a/b"));
    QTest::keyClick(m_dialog.NameField(), Qt::Key_Return);
    ASSERT_FALSE(m_told.isEmpty());
    EXPECT_TRUE(m_told.takeLast().startsWith(QStringLiteral("Invalid Project Name !!!")));
    EXPECT_TRUE(m_dialog.isVisible());
}

TEST_F(SaveProjectDialog, OkGivesTheFolderPickedAndTheName)
{
    m_dialog.SetStartPath(m_home.Path());
    m_dialog.show();
    QTreeWidgetItem* home = m_dialog.Tree()->topLevelItem(0);
    home->setExpanded(true);
    ClickItem(home->child(1)); // School
    TypeName(QStringLiteral("DANCE"));
    QTest::keyClick(m_dialog.NameField(), Qt::Key_Return);
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.FolderPath(), m_home.Path("School"));
    EXPECT_EQ(m_dialog.NewName(), QStringLiteral("DANCE"));
}

TEST_F(SaveProjectDialog, ATypedFolderCounts)
{
    m_dialog.show();
    m_dialog.PathField()->setText(m_home.Path("Notes"));
    TypeName(QStringLiteral("TEST"));
    QTest::mouseClick(m_dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog.FolderPath(), m_home.Path("Notes"));
}

TEST_F(SaveProjectDialog, CancelChangesNothing)
{
    m_dialog.SetStartPath(m_home.Path());
    m_dialog.show();
    TypeName(QStringLiteral("DANCE"));
    QTest::mouseClick(m_dialog.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_home.Path("DANCE")));
}

TEST_F(SaveProjectDialog, NewFolderIsMadeAndNamedInPlace)
{
    m_dialog.show();
    QTreeWidgetItem* notes = nullptr;
    QTreeWidgetItem* home = m_dialog.Tree()->topLevelItem(0);
    home->setExpanded(true);
    notes = home->child(0);
    QTreeWidgetItem* made = m_dialog.NewFolderIn(notes);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(QFileInfo(m_home.Path("Notes/New Folder")).isDir());
    EXPECT_EQ(m_dialog.PathField()->text(), m_home.Path("Notes/New Folder"));
    // The name editor is open: the pupil types the folder's name.
    QWidget* editor = m_dialog.Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Robots"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the edit from its event queue
    EXPECT_TRUE(QFileInfo(m_home.Path("Notes/Robots")).isDir());
    EXPECT_FALSE(QFileInfo::exists(m_home.Path("Notes/New Folder")));
    EXPECT_EQ(m_dialog.PathField()->text(), m_home.Path("Notes/Robots"));
    // A second new folder gets the next free name; a clash on renaming is refused.
    QTreeWidgetItem* second = m_dialog.NewFolderIn(notes);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(0), QStringLiteral("New Folder"));
    second->setText(0, QStringLiteral("Robots"));
    ASSERT_FALSE(m_told.isEmpty());
    EXPECT_TRUE(m_told.takeLast().startsWith(QStringLiteral("The folder could not be renamed")));
    EXPECT_EQ(second->text(0), QStringLiteral("New Folder"));
    EXPECT_TRUE(QFileInfo(m_home.Path("Notes/New Folder")).isDir());
}

TEST_F(SaveProjectDialog, Picture)
{
    m_dialog.SetStartPath(m_home.Path("School"));
    m_dialog.resize(426, 426);
    m_dialog.show();
    TypeName(QStringLiteral("DANCE"));
    m_dialog.grab().save(QStringLiteral("/tmp/tovik-dialog-saveproject.png"));
}

} // namespace
} // namespace tovik
