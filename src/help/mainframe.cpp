#include "mainframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>

#include "helpbrowser.h"
#include "helpicon.h"
#include "helptopics.h"

namespace tovik {

namespace {
constexpr int kPlaceRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
} // namespace

MainFrame::MainFrame(const QString& helpFolder, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint),
      m_helpFolder(helpFolder),
      m_tree(new QTreeWidget(this)),
      m_browser(new CHelpBrowser(this))
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Tovik Ver3.0 Manual"));
    setWindowIcon(CHelpIcon::Make());
    setFixedSize(kWidth, kHeight);

    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setGeometry(kTreeX, kTreeY, kTreeW, kTreeH);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    // Rows a little taller than the desktop's default: easier to hit for small hands.
    m_tree->setStyleSheet(
        QStringLiteral("QTreeWidget { font-size: 10pt; } QTreeWidget::item { padding: 2px; }"));

    m_browser->setObjectName(QStringLiteral("WB"));
    m_browser->setGeometry(kPageX, kPageY, kPageW, kPageH);
    m_browser->setSearchPaths({m_helpFolder});
    m_browser->document()->setDocumentMargin(8);

    AddNodes();

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr)
            ShowNodePage(item->data(0, kPlaceRole).toInt());
    });
    // A click on the node that is already chosen shows its page again (after links led away).
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowNodePage(item->data(0, kPlaceRole).toInt()); });
    // The browser announces a new page before its source() moves on: take the address given.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { OnSourceChanged(url); });

    ShowNodePage(1);
}

void MainFrame::AddNodes()
{
    QHash<QString, QTreeWidgetItem*> byKey;
    int place = 0;
    for (const CHelpTopic& t : CHelpTopics::All()) {
        ++place;
        QTreeWidgetItem* parent = byKey.value(QString::fromLatin1(t.parent));
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, QCoreApplication::translate("tovik::CHelpTopics", t.text));
        item->setData(0, kPlaceRole, place);
        item->setData(0, kKeyRole, QString::fromLatin1(t.key));
        byKey.insert(QString::fromLatin1(t.key), item);
        m_nodes.append(item);
    }
    // The two main chapters open, their sub-chapters closed: the whole outline fits at once.
    QTreeWidgetItem* root = m_nodes.value(0);
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setExpanded(true);
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(root);
}

QTreeWidgetItem* MainFrame::Node(int place) const
{
    return place >= 1 && place <= m_nodes.size() ? m_nodes[place - 1] : nullptr;
}

void MainFrame::ShowNodePage(int place)
{
    const QString page = CHelpTopics::PageOf(place);
    if (page.isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(QDir(m_helpFolder).filePath(page));
    if (m_browser->source() == url)
        return;
    m_browser->setSource(url);
}

QString MainFrame::ShowPage(const QString& page)
{
    // Only a plain file of the help folder: a request never leads elsewhere.
    const bool plain = !page.isEmpty() && !page.contains(QLatin1Char('/')) && page != QLatin1String("..") &&
        QFileInfo(QDir(m_helpFolder).filePath(page)).isFile();
    const QString shown = plain ? page : CHelpTopics::PageOf(1);
    const QUrl url = QUrl::fromLocalFile(QDir(m_helpFolder).filePath(shown));
    if (m_browser->source() != url)
        m_browser->setSource(url);
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    return shown;
}

void MainFrame::OnSourceChanged(const QUrl& url)
{
    // When a link inside a page leads to a topic's page, the tree shows that topic.
    const QFileInfo shown(url.toLocalFile());
    if (QDir::cleanPath(shown.absolutePath()) != QDir::cleanPath(m_helpFolder))
        return;
    QTreeWidgetItem* current = m_tree->currentItem();
    if (current != nullptr && CHelpTopics::PageOf(current->data(0, kPlaceRole).toInt()) == shown.fileName())
        return;
    QTreeWidgetItem* item = Node(CHelpTopics::PlaceOfPage(shown.fileName()));
    if (item == nullptr)
        return;
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

void MainFrame::CentreOnScreen()
{
    QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace tovik
