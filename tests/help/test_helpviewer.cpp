// The help window through real clicks: the tree's nodes, their pages, the start page, the
// page that stands in for a missing file, and the tree following links between pages.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "help/helpbrowser.h"
#include "help/helpfolder.h"
#include "help/helptopics.h"
#include "help/mainframe.h"

using namespace tovik;

namespace {

const QString kPages = QStringLiteral(TOVIK_HELP_PAGES_DIR);

QString Shown(const MainFrame& frame) { return frame.Browser()->source().fileName(); }

QTreeWidgetItem* FindNode(const MainFrame& frame, const QString& text)
{
    const auto found = frame.Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.first() : nullptr;
}

// A click where a pupil would click: on the node's text, after opening its parents.
void ClickNode(MainFrame& frame, QTreeWidgetItem* item)
{
    ASSERT_NE(item, nullptr);
    for (QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent())
        p->setExpanded(true);
    frame.Tree()->scrollToItem(item);
    const QRect r = frame.Tree()->visualItemRect(item);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(frame.Tree()->viewport(), Qt::LeftButton, {}, r.center());
}

// The tree as the viewer's specification gives it: key, parent key, text, page.
struct ExpectedNode {
    const char* key;
    const char* parent;
    const char* text;
    const char* page;
};
const ExpectedNode kExpected[] = {
    {"r0", "", "Tovik Help", "index.htm"},
    {"r1", "r0", "How to use tovik", "1.htm"},
    {"r1_1", "r1", "Tovik program Installation", "11.htm"},
    {"r1_2", "r1", "232cable connection", "12.htm"},
    {"r1_3", "r1", "screen overview", "13.htm"},
    {"r1_4", "r1", "Menu", "14.htm"},
    {"r1_4_1", "r1_4", "File", "141.htm"},
    {"r1_4_2", "r1_4", "Setting", "142.htm"},
    {"r1_4_3", "r1_4", "Mode", "143.htm"},
    {"r1_4_4", "r1_4", "Help", "144.htm"},
    {"r1_5", "r1", "Moving chip", "15.htm"},
    {"r1_6", "r1", "Adding chip", "16.htm"},
    {"r1_7", "r1", "Deleting cip", "17.htm"},
    {"r1_8", "r1", "Inseting chip between chips", "18.htm"},
    {"r1_9", "r1", "Picking chip out", "19.htm"},
    {"r1_10", "r1", "Copying chip", "112.htm"},
    {"r1_11", "r1", "Hiding chip", "113.htm"},
    {"r1_12", "r1", "Downloading program", "110.htm"},
    {"r1_13", "r1", "Exit", "111.htm"},
    {"r2", "r0", "Chip explanation", "2.htm"},
    {"r2_1", "r2", "Function", "21.htm"},
    {"r2_1_1", "r2_1", "New Function Chip", "211.htm"},
    {"r2_1_2", "r2_1", "Using Fucntion", "216.htm"},
    {"r2_1_7", "r2_1", "Deleting Function", "217.htm"},
    {"r2_2", "r2", "Chips", "22.htm"},
    {"r2_2_1", "r2_2", "Start Chip", "221.htm"},
    {"r2_2_2", "r2_2", "DC Motor Chip", "222.htm"},
    {"r2_2_3", "r2_2", "Servo Chip", "223.htm"},
    {"r2_2_4", "r2_2", "Voice Chip", "224.htm"},
    {"r2_2_5", "r2_2", "Dot Matrix Chip", "225.htm"},
    {"r2_2_6", "r2_2", "On Chip", "226.htm"},
    {"r2_2_7", "r2_2", "Off Chip", "227.htm"},
    {"r2_2_8", "r2_2", "Variable Chip", "228.htm"},
    {"r2_2_9", "r2_2", "Calculate Chip", "229.htm"},
    {"r2_3", "r2", "Delay", "23.htm"},
    {"r2_3_1", "r2_3", "Delay Chip", "231.htm"},
    {"r2_4", "r2", "While", "24.htm"},
    {"r2_4_1", "r2_4", "While Chip", "241.htm"},
    {"r2_4_2", "r2_4", "Break Chip", "242.htm"},
    {"r2_4_3", "r2_4", "Loop Chip", "243.htm"},
    {"r2_5", "r2", "If Else", "25.htm"},
    {"r2_5_1", "r2_5", "If Chip", "251.htm"},
    {"r2_5_2", "r2_5", "Remote Control Chip", "252.htm"},
    {"r2_5_3", "r2_5", "IR Sensor Chip", "253.htm"},
    {"r2_5_4", "r2_5", "Contact S/W Chip", "254.htm"},
    {"r2_5_5", "r2_5", "Rand Chip", "255.htm"},
};

TEST(HelpViewer, WindowIsTheFixedManualWindow)
{
    MainFrame frame(kPages);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tovik Ver3.0 Manual"));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(frame.Tree()->objectName(), QStringLiteral("TreeView1"));
    EXPECT_EQ(frame.Browser()->objectName(), QStringLiteral("WB"));
    // The two panes side by side, the tree on the left, neither outside the window.
    EXPECT_LT(frame.Tree()->geometry().right(), frame.Browser()->geometry().left());
    EXPECT_TRUE(frame.rect().contains(frame.Browser()->geometry()));
}

TEST(HelpViewer, TreeHoldsTheFortySixNodesInOrderUnderTheirParents)
{
    MainFrame frame(kPages);
    ASSERT_EQ(std::size(kExpected), size_t(CHelpTopics::kCount));
    ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);

    // Walking the tree from the top visits the nodes in the order they were added.
    QList<QTreeWidgetItem*> order;
    for (QTreeWidgetItemIterator it(frame.Tree()); *it; ++it)
        order.append(*it);
    ASSERT_EQ(order.size(), CHelpTopics::kCount);
    for (int i = 0; i < CHelpTopics::kCount; ++i) {
        SCOPED_TRACE(kExpected[i].key);
        EXPECT_EQ(order[i], frame.Node(i + 1));
        EXPECT_EQ(order[i]->text(0), QString::fromUtf8(kExpected[i].text));
        EXPECT_EQ(CHelpTopics::PageOf(i + 1), QString::fromLatin1(kExpected[i].page));
        EXPECT_EQ(QString::fromLatin1(CHelpTopics::All()[i].key), QString::fromLatin1(kExpected[i].key));
        QTreeWidgetItem* parent = order[i]->parent();
        if (*kExpected[i].parent == '\0') {
            EXPECT_EQ(parent, nullptr);
        } else {
            ASSERT_NE(parent, nullptr);
            const int p = order.indexOf(parent);
            ASSERT_GE(p, 0);
            EXPECT_STREQ(kExpected[p].key, kExpected[i].parent);
        }
        EXPECT_TRUE(order[i]->icon(0).isNull());
    }
}

TEST(HelpViewer, StartsWithTheIndexPage)
{
    MainFrame frame(kPages);
    EXPECT_EQ(Shown(frame), QStringLiteral("index.htm"));
    EXPECT_EQ(frame.Browser()->documentTitle(), QStringLiteral("Tovik Help"));
}

TEST(HelpViewer, ClickingANodeShowsItsPage)
{
    MainFrame frame(kPages);
    frame.show();
    struct Case {
        const char* text;
        const char* page;
    };
    // The pages off the tree numbering, a deep node, and the root again at the end.
    const Case cases[] = {
        {"Hiding chip", "113.htm"},    {"Downloading program", "110.htm"},
        {"Copying chip", "112.htm"},   {"Exit", "111.htm"},
        {"Using Fucntion", "216.htm"}, {"Deleting Function", "217.htm"},
        {"Rand Chip", "255.htm"},      {"File", "141.htm"},
        {"Tovik Help", "index.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClickNode(frame, FindNode(frame, QString::fromLatin1(c.text)));
        EXPECT_EQ(Shown(frame), QString::fromLatin1(c.page));
        EXPECT_EQ(frame.Tree()->currentItem(), FindNode(frame, QString::fromLatin1(c.text)));
    }
}

TEST(HelpViewer, KeyboardChoiceShowsThePageToo)
{
    MainFrame frame(kPages);
    frame.show();
    frame.Tree()->setFocus();
    QTest::keyClick(frame.Tree(), Qt::Key_Down);
    EXPECT_EQ(Shown(frame), QStringLiteral("1.htm"));
}

TEST(HelpViewer, ALinkToATopicPageMovesTheTreeAlong)
{
    MainFrame frame(kPages);
    frame.show();
    frame.Browser()->setSource(QUrl::fromLocalFile(QDir(kPages).filePath(QStringLiteral("242.htm"))));
    EXPECT_EQ(frame.Tree()->currentItem(), FindNode(frame, QStringLiteral("Break Chip")));
    // A page outside the tree leaves the tree where it is.
    frame.Browser()->setSource(QUrl::fromLocalFile(QDir(kPages).filePath(QStringLiteral("simulator.htm"))));
    EXPECT_EQ(frame.Tree()->currentItem(), FindNode(frame, QStringLiteral("Break Chip")));
    // Clicking the chosen node brings its page back.
    ClickNode(frame, FindNode(frame, QStringLiteral("Break Chip")));
    EXPECT_EQ(Shown(frame), QStringLiteral("242.htm"));
}

TEST(HelpViewer, MissingPageShowsAPageNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile index(dir.filePath(QStringLiteral("index.htm")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("<html><head><title>Only this</title></head><body><p>start</p></body></html>");
    index.close();

    MainFrame frame(dir.path());
    frame.show();
    EXPECT_EQ(frame.Browser()->documentTitle(), QStringLiteral("Only this"));
    ClickNode(frame, FindNode(frame, QStringLiteral("Hiding chip")));
    const QString text = frame.Browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("This help page is missing"))) << text.toStdString();
    EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("113.htm")))) << text.toStdString();
    // Its link leads back to the start page.
    frame.Browser()->setSource(frame.Browser()->source().resolved(QUrl(QStringLiteral("index.htm"))));
    EXPECT_EQ(frame.Browser()->documentTitle(), QStringLiteral("Only this"));
    EXPECT_EQ(frame.Tree()->currentItem(), frame.Node(1));
}

TEST(HelpViewer, MissingPageEscapesTheFileName)
{
    const QString page = CHelpBrowser::MissingPage(QStringLiteral("/tmp/<b>x&y</b>.htm"));
    EXPECT_TRUE(page.contains(QStringLiteral("/tmp/&lt;b&gt;x&amp;y&lt;/b&gt;.htm")));
}

TEST(HelpFolder, FoundBesideTheProgramElseInTheInstalledDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Installed: bin/tovik-help finds ../share/tovik/help.
    EXPECT_EQ(CHelpFolder::Find(bin), CHelpFolder::Installed(bin));
    EXPECT_TRUE(CHelpFolder::Installed(bin).endsWith(QStringLiteral("/tovik/help")));
    EXPECT_FALSE(CHelpFolder::Installed(bin).startsWith(bin + QLatin1Char('/')));
    // Build tree: bin/help beside the program wins.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/help")));
    EXPECT_EQ(CHelpFolder::Find(bin), QDir::cleanPath(bin + QStringLiteral("/help")));
}

TEST(HelpFolder, CommandLine)
{
    struct Case {
        QStringList args;
        bool usage;
        bool error;
        QString helpDir; // relative to the working folder; empty: none
    };
    const Case cases[] = {
        {{}, false, false, {}},
        {{QStringLiteral("--help-dir"), QStringLiteral("/srv/pages/")},
         false,
         false,
         QStringLiteral("/srv/pages")},
        {{QStringLiteral("--help-dir=pages")},
         false,
         false,
         QDir::current().absoluteFilePath(QStringLiteral("pages"))},
        {{QStringLiteral("--help-dir")}, false, true, {}},
        {{QStringLiteral("--help-dir=")}, false, true, {}},
        {{QStringLiteral("--help")}, true, false, {}},
        {{QStringLiteral("page.htm")}, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CHelpFolder::CArguments a = CHelpFolder::Parse(c.args);
        EXPECT_EQ(a.usage, c.usage);
        EXPECT_EQ(!a.error.isEmpty(), c.error);
        if (!c.error) {
            EXPECT_EQ(a.helpDir, c.helpDir);
        }
    }
}

} // namespace
