#pragma once
// MainFrame: the help viewer's one window, "Tovik Ver3.0 Manual": the topic tree on the
// left and the page view on the right, at fixed places in a window of fixed size. It shows
// the start page at once and a node's page when the node is clicked or chosen with the
// keyboard; when a link inside a page leads to another topic's page the tree follows.
// The window owns both widgets; the help folder is given once and never changes.

#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace tovik {

class CHelpBrowser;

class MainFrame : public QWidget {
    Q_OBJECT
public:
    // Client size and the two panes' places, in pixels.
    static constexpr int kWidth = 905, kHeight = 577;
    static constexpr int kTreeX = 8, kTreeY = 8, kTreeW = 265, kTreeH = 561;
    static constexpr int kPageX = 280, kPageY = 8, kPageW = 617, kPageH = 561;

    explicit MainFrame(const QString& helpFolder, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tree; }
    CHelpBrowser* Browser() const { return m_browser; }
    const QString& HelpFolder() const { return m_helpFolder; }
    // The tree node at `place` (1 to 46, creation order); null outside that range.
    QTreeWidgetItem* Node(int place) const;

    // Shows the page of the node at `place`.
    void ShowNodePage(int place);
    // A request from outside (the editor's F1): shows `page`, a file name of the help
    // folder (the start page when it is none), and brings the window forward. Returns the
    // page shown.
    QString ShowPage(const QString& page);
    // Places the window in the middle of the screen it is on.
    void CentreOnScreen();

private:
    void AddNodes();
    void OnSourceChanged(const QUrl& url);

    QString m_helpFolder;
    QTreeWidget* m_tree;
    CHelpBrowser* m_browser;
    QList<QTreeWidgetItem*> m_nodes; // in creation order
};

} // namespace tovik
