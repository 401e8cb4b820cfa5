#pragma once
// CSaveProjectDlg: asks Save As where the project's folder goes and what the project is
// called: a path field, a folder tree (the user's home and the file system root, each
// folder listed the first time it is opened or selected), a context menu on the folders
// (open in the file manager, make a new folder) and the new project's name. Picking a
// folder fills the path field; the field can also be typed into.
//
// OK stays open with a message until the name is given, is a name a project can have, the
// folder exists, and nothing of that name is in it yet. The caller reads FolderPath() and
// NewName() after OK and does the saving.

#include <QDialog>
#include <QHash>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovik {

class CSaveProjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Tovik - Save Project";
    static constexpr const char* kEnterName = "Enter the name of work space !";
    static constexpr const char* kNameExists = "The same work space name is existed !";
    static constexpr const char* kNoFolder = "The folder\r\n\r\n%1\r\n\r\ndoes not exist.";
    static constexpr const char* kNoFileManager = "No file manager could open\r\n\r\n%1";
    static constexpr const char* kNewFolderFailed = "A new folder could not be made in\r\n\r\n%1";
    static constexpr const char* kRenameFailed = "The folder could not be renamed to\r\n\r\n%1";

    // The tree's top folders: the user's home and the file system root (tests give others).
    explicit CSaveProjectDlg(QWidget* parent = nullptr, QString home = {},
                             QString root = QStringLiteral("/"));

    // The folder the dialog starts in (shown in the path field at once).
    void SetStartPath(const QString& path);

    // The checks of OK in their order; the message to show, or empty when all pass.
    static QString CheckName(const QString& folder, const QString& name);

    QString FolderPath() const { return m_folderPath; }
    QString NewName() const { return m_newName; }

    QLineEdit* PathField() const { return m_pathField; }
    QLineEdit* NameField() const { return m_nameField; }
    QTreeWidget* Tree() const { return m_tree; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // The tree item of a folder already listed, or null.
    QTreeWidgetItem* ItemOf(const QString& path) const;
    // How many times a folder's children have been listed (each is listed at most once).
    int ListingsOf(const QString& path) const { return m_listings.value(path, 0); }
    // The context menu's two commands on a folder item.
    void OpenInFileManager(QTreeWidgetItem* item);
    QTreeWidgetItem* NewFolderIn(QTreeWidgetItem* item);

public slots:
    void accept() override;

private:
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& path, const QString& text);
    void FillLevel(QTreeWidgetItem* item);
    void OnSelected();
    void OnRenamed(QTreeWidgetItem* item, int column);
    void ShowContextMenu(const QPoint& pos);
    void Reveal(const QString& path);

    QString m_folderPath;
    QString m_newName;
    QString m_startPath;
    QLineEdit* m_pathField = nullptr;
    QLineEdit* m_nameField = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QHash<QString, int> m_listings;
    bool m_filling = false;
};

} // namespace tovik
