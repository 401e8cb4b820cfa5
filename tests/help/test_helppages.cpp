// The pages folder as a whole, one table-driven pass over every file: each page of the tree
// is there, every page is well-formed and titled, every link and picture in it resolves,
// and nothing in the folder is left unused. The build's copy next to the program is whole.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "help/helpfolder.h"
#include "help/helptopics.h"

using namespace tovik;

namespace {

const QString kPages = QStringLiteral(TOVIK_HELP_PAGES_DIR);

// What one page refers to, and what it offers as link targets.
struct CPageScan {
    QString error; // the parser's complaint, with its line; empty when well-formed
    QString title;
    QStringList references; // href and src values, as written
    QSet<QString> anchors; // id and name values
};

CPageScan Scan(const QString& file)
{
    CPageScan scan;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        scan.error = QStringLiteral("cannot read");
        return scan;
    }
    QXmlStreamReader xml(&f);
    bool inTitle = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            for (const char* attr : {"href", "src"})
                if (xml.attributes().hasAttribute(QLatin1String(attr)))
                    scan.references.append(xml.attributes().value(QLatin1String(attr)).toString());
            for (const char* attr : {"id", "name"})
                if (xml.attributes().hasAttribute(QLatin1String(attr)))
                    scan.anchors.insert(xml.attributes().value(QLatin1String(attr)).toString());
            inTitle = xml.name() == QLatin1String("title");
            break;
        case QXmlStreamReader::Characters:
            if (inTitle)
                scan.title += xml.text().toString().trimmed();
            break;
        case QXmlStreamReader::EndElement: inTitle = false; break;
        default: break;
        }
    }
    if (xml.hasError())
        scan.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return scan;
}

QStringList PagesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

class HelpPages : public testing::TestWithParam<QString> {};

TEST_P(HelpPages, WellFormedTitledAndEveryReferenceResolves)
{
    const QString page = GetParam();
    const CPageScan scan = Scan(QDir(kPages).filePath(page));
    ASSERT_TRUE(scan.error.isEmpty()) << page.toStdString() << ": " << scan.error.toStdString();
    EXPECT_FALSE(scan.title.isEmpty()) << page.toStdString();
    for (const QString& ref : scan.references) {
        SCOPED_TRACE(ref.toStdString());
        const QUrl url(ref);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            continue; // outside links open in the desktop's browser
        ASSERT_TRUE(url.isRelative()) << page.toStdString() << " names a place outside the folder";
        const QString target = url.path().isEmpty() ? page : url.path();
        const QString file = QDir(kPages).filePath(target);
        ASSERT_TRUE(QFileInfo(file).isFile()) << page.toStdString() << " refers to a missing file";
        // Every file referred to stays inside the folder.
        EXPECT_TRUE(QDir::cleanPath(file).startsWith(QDir::cleanPath(kPages) + QLatin1Char('/')));
        if (url.hasFragment() && target.endsWith(QLatin1String(".htm"))) {
            EXPECT_TRUE(Scan(file).anchors.contains(url.fragment()))
                << "no anchor " << url.fragment().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPage, HelpPages, testing::ValuesIn(PagesIn(QStringLiteral(TOVIK_HELP_PAGES_DIR))),
    [](const testing::TestParamInfo<QString>& info) {
        QString name = info.param;
        name.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(HelpFolderContents, EveryTopicHasItsPage)
{
    for (const CHelpTopic& t : CHelpTopics::All())
        EXPECT_TRUE(QFileInfo(QDir(kPages).filePath(QString::fromLatin1(t.page))).isFile()) << t.page;
}

TEST(HelpFolderContents, EveryFileIsUsed)
{
    // What the tree opens, and everything a page refers to, from any page.
    QSet<QString> used;
    for (const CHelpTopic& t : CHelpTopics::All())
        used.insert(QString::fromLatin1(t.page));
    for (const QString& page : PagesIn(kPages))
        for (const QString& ref : Scan(QDir(kPages).filePath(page)).references)
            if (QUrl(ref).isRelative() && !QUrl(ref).path().isEmpty())
                used.insert(QDir::cleanPath(QUrl(ref).path()));
    QDirIterator it(kPages, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(kPages).relativeFilePath(it.next());
        EXPECT_TRUE(used.contains(file)) << file.toStdString() << " is not used by any page";
    }
}

TEST(HelpFolderContents, BuildCopiesThePagesWhereTheProgramFindsThem)
{
    const QString bin = QFileInfo(QStringLiteral(TOVIK_HELP_PROGRAM)).absolutePath();
    const QString folder = CHelpFolder::Find(bin);
    EXPECT_EQ(folder, QDir::cleanPath(bin + QStringLiteral("/../share/tovik/help")));
    QDirIterator it(kPages, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = QDir(folder).filePath(QDir(kPages).relativeFilePath(source));
        ASSERT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();
        QFile a(source), b(copy);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll()) << copy.toStdString() << " differs from the source";
    }
}

} // namespace
