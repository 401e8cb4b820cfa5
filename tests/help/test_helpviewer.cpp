// The help window through real clicks: the tree's nodes, their pages, the start page, the
// page that stands in for a missing file, and the tree following links between pages.
#include <QDir>
#include <QFile>
#include <QHash>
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

// A node's page follows its key ("r1_4_1" shows 141.htm), but for the nodes named here.
QString PageByKey(const QString& key)
{
    static const QHash<QString, QString> odd{
        {QStringLiteral("r0"), QStringLiteral("index")},  {QStringLiteral("r1_10"), QStringLiteral("112")},
        {QStringLiteral("r1_11"), QStringLiteral("113")}, {QStringLiteral("r1_12"), QStringLiteral("110")},
        {QStringLiteral("r1_13"), QStringLiteral("111")}, {QStringLiteral("r2_1_2"), QStringLiteral("216")}};
    QString digits = key.mid(1);
    digits.remove(QLatin1Char('_'));
    return odd.value(key, digits) + QStringLiteral(".htm");
}

// A node's parent is its key without the last part; the chapters hang from the root.
QString ParentByKey(const QString& key)
{
    if (key == QLatin1String("r0"))
        return {};
    const int cut = key.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? QStringLiteral("r0") : key.left(cut);
}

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
    ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);

    // Walking the tree from the top visits the nodes in the order they were added.
    QList<QTreeWidgetItem*> order;
    for (QTreeWidgetItemIterator it(frame.Tree()); *it; ++it)
        order.append(*it);
    ASSERT_EQ(order.size(), 46);
    const auto topics = CHelpTopics::All();
    ASSERT_EQ(topics.size(), size_t(46));
    QHash<QTreeWidgetItem*, QString> keyOf;
    for (int i = 0; i < 46; ++i) {
        const QString key = QString::fromLatin1(topics[i].key);
        SCOPED_TRACE(key.toStdString());
        keyOf.insert(order[i], key);
        EXPECT_EQ(order[i], frame.Node(i + 1));
        EXPECT_EQ(order[i]->text(0), QString::fromLatin1(topics[i].text));
        EXPECT_EQ(CHelpTopics::PageOf(i + 1), PageByKey(key));
        EXPECT_EQ(keyOf.value(order[i]->parent()), ParentByKey(key));
        EXPECT_TRUE(order[i]->icon(0).isNull());
    }
    // How many nodes hang from each: 46 in all.
    const std::pair<const char*, int> children[] = {{"r0", 2},   {"r1", 13},  {"r1_4", 4},
                                                    {"r2", 5},   {"r2_1", 3}, {"r2_2", 9},
                                                    {"r2_3", 1}, {"r2_4", 3}, {"r2_5", 5}};
    for (const auto& [key, count] : children)
        EXPECT_EQ(frame.Node(CHelpTopics::PlaceOfPage(PageByKey(QString::fromLatin1(key))))->childCount(),
                  count)
            << key;
    // The tree's wording, spelt right; the palette's names (Contact S/W, Rand) stay.
    for (const char* text :
         {"Tovik Help", "How to use Tovik", "RS-232 cable connection", "Screen overview", "Deleting chip",
          "Inserting chip between chips", "Using Function", "Contact S/W Chip", "Rand Chip", "If Else"})
        EXPECT_NE(FindNode(frame, QString::fromLatin1(text)), nullptr) << text;
    for (const char* misspelt : {"cip", "Inseting", "Fucntion", "232cable", "tovik"})
        for (const CHelpTopic& t : topics)
            EXPECT_FALSE(QString::fromLatin1(t.text).contains(QLatin1String(misspelt))) << t.text;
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
        {"Using Function", "216.htm"}, {"Deleting Function", "217.htm"},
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

TEST(HelpFolder, FoundInTheDataFolderBesideTheProgramsFolder)
{
    // /usr/bin/tovik-help reads /usr/share/tovik/help; a folder named help beside the
    // program (as /usr/bin/help could be) is not taken for the pages.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/help")));
    EXPECT_EQ(CHelpFolder::Find(bin), dir.filePath(QStringLiteral("usr/share/tovik/help")));
    EXPECT_EQ(CHelpFolder::Find(bin + QStringLiteral("/")),
              dir.filePath(QStringLiteral("usr/share/tovik/help")));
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
