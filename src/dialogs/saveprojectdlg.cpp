#include "saveprojectdlg.h"

#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/projectfiles.h"
#include "dialoglook.h"
#include "messagebox.h"

namespace tovik {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kListedRole = Qt::UserRole + 1;

QString PathOf(const QTreeWidgetItem* item) { return item->data(0, kPathRole).toString(); }

QString Joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Whether a folder holds a folder that the tree would show (hidden ones are not shown).
bool HasSubfolders(const QString& path)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

bool IsFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
        !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QCollator& Collator()
{
    static QCollator collator = [] {
        QCollator c;
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

CSaveProjectDlg::CSaveProjectDlg(QWidget* parent, QString home, QString root) : QDialog(parent)
{
    setObjectName(QStringLiteral("saveProjectDialog"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setModal(true);
    setMinimumSize(426, 426);
    setFont(CDialogLook::Face(13, false));
    setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #2B3447; border: 2px solid #9AA6B8;"
                       " border-radius: 8px; padding: 3px 6px; }"
                       "QLineEdit:focus { border-color: #3B82F6; }"
                       "QTreeWidget { background: white; border: 2px solid #9AA6B8; border-radius: 8px; }"
                       "QTreeWidget:focus { border-color: #3B82F6; }"));

    m_pathField = new QLineEdit(this);
    m_pathField->setObjectName(QStringLiteral("folderPath"));
    m_pathField->setPlaceholderText(QStringLiteral("Folder for the new project"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* label = new QLabel(QStringLiteral("New Project Name : "), this);
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("projectName"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_nameField, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(m_pathField);
    column->addWidget(m_tree, 1);
    column->addLayout(nameRow);
    column->addLayout(buttons);

    if (home.isEmpty())
        home = QDir::homePath();
    AddFolder(nullptr, home, QStringLiteral("Home (%1)").arg(QDir(home).dirName()));
    if (!root.isEmpty())
        AddFolder(nullptr, root, QStringLiteral("File System"));

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { FillLevel(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelected(); });
    connect(m_tree, &QTreeWidget::itemChanged, this, &CSaveProjectDlg::OnRenamed);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CSaveProjectDlg::ShowContextMenu);
    connect(m_ok, &QPushButton::clicked, this, &CSaveProjectDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CSaveProjectDlg::reject);
    m_nameField->setFocus();
}

QTreeWidgetItem* CSaveProjectDlg::AddFolder(QTreeWidgetItem* parent, const QString& path, const QString& text)
{
    static const QFileIconProvider icons;
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kPathRole, path);
    item->setData(0, kListedRole, false);
    item->setIcon(0, icons.icon(QFileIconProvider::Folder));
    item->setToolTip(0, path);
    // A folder with folders inside gets its expand button before it is listed.
    item->setChildIndicatorPolicy(HasSubfolders(path) ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_filling = true;
    if (parent == nullptr) {
        m_tree->addTopLevelItem(item);
    } else {
        // Kept in the order the level was sorted in.
        int at = 0;
        while (at < parent->childCount() && Collator().compare(parent->child(at)->text(0), text) < 0)
            ++at;
        parent->insertChild(at, item);
    }
    m_filling = false;
    return item;
}

void CSaveProjectDlg::FillLevel(QTreeWidgetItem* item)
{
    if (item == nullptr || item->data(0, kListedRole).toBool())
        return;
    item->setData(0, kListedRole, true);
    const QString path = PathOf(item);
    ++m_listings[path];
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return Collator().compare(a, b) < 0; });
    for (const QString& name : names)
        AddFolder(item, Joined(path, name), name);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* CSaveProjectDlg::ItemOf(const QString& path) const
{
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (PathOf(item) == path)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* hit = find(item->child(i)))
                return hit;
        return nullptr;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* hit = find(m_tree->topLevelItem(i)))
            return hit;
    return nullptr;
}

void CSaveProjectDlg::SetStartPath(const QString& path)
{
    m_startPath = path;
    m_folderPath = path;
    m_pathField->setText(path);
    Reveal(path);
}

void CSaveProjectDlg::Reveal(const QString& path)
{
    // Opens the tree down to the start folder when it lies under a top folder, so the
    // pupil sees where the project will go; the path field already says it.
    const QString clean = QDir::cleanPath(path);
    QTreeWidgetItem* best = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        const QString topPath = QDir::cleanPath(PathOf(top));
        const bool under = clean == topPath ||
            clean.startsWith(topPath.endsWith(QLatin1Char('/')) ? topPath : topPath + QLatin1Char('/'));
        if (under && (best == nullptr || topPath.size() > PathOf(best).size()))
            best = top;
    }
    if (best == nullptr)
        return;
    QTreeWidgetItem* item = best;
    const QString rest = clean.mid(QDir::cleanPath(PathOf(best)).size());
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        FillLevel(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && next == nullptr; ++i)
            if (item->child(i)->text(0) == part)
                next = item->child(i);
        if (next == nullptr)
            break; // a hidden or vanished folder: the tree stops above it
        item->setExpanded(true);
        item = next;
    }
    m_tree->scrollToItem(item);
    m_tree->setCurrentItem(item);
}

void CSaveProjectDlg::OnSelected()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr)
        return;
    const QString path = PathOf(item);
    if (QFileInfo(path).isDir()) {
        m_folderPath = path;
        m_pathField->setText(path);
    }
    // A folder with folders inside is listed as soon as it is selected.
    if (item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
        FillLevel(item);
}

void CSaveProjectDlg::ShowContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (item == nullptr)
        return;
    m_tree->setCurrentItem(item);
    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("Open in File Manager"));
    QAction* make = menu.addAction(QStringLiteral("New Folder"));
    QAction* chosen = menu.exec(m_tree->viewport()->mapToGlobal(pos));
    if (chosen == open)
        OpenInFileManager(item);
    else if (chosen == make)
        NewFolderIn(item);
}

void CSaveProjectDlg::OpenInFileManager(QTreeWidgetItem* item)
{
    const QString path = PathOf(item);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        CMessageBox::Tell(this, QString::fromLatin1(kNoFileManager).arg(path));
}

QTreeWidgetItem* CSaveProjectDlg::NewFolderIn(QTreeWidgetItem* item)
{
    FillLevel(item);
    const QString path = PathOf(item);
    QDir dir(path);
    QString name = QStringLiteral("New Folder");
    for (int n = 2; QFileInfo::exists(Joined(path, name)) && n < 1000; ++n)
        name = QStringLiteral("New Folder %1").arg(n);
    if (!dir.mkdir(name)) {
        CMessageBox::Tell(this, QString::fromLatin1(kNewFolderFailed).arg(path));
        return nullptr;
    }
    item->setExpanded(true);
    QTreeWidgetItem* made = AddFolder(item, Joined(path, name), name);
    m_filling = true;
    made->setFlags(made->flags() | Qt::ItemIsEditable);
    m_filling = false;
    m_tree->setCurrentItem(made);
    // Its name is ready to be typed over.
    m_tree->editItem(made, 0);
    return made;
}

void CSaveProjectDlg::OnRenamed(QTreeWidgetItem* item, int)
{
    if (m_filling || item->parent() == nullptr)
        return;
    const QString oldPath = PathOf(item);
    const QString name = item->text(0).trimmed();
    if (name == QFileInfo(oldPath).fileName())
        return;
    const QString newPath = Joined(PathOf(item->parent()), name);
    if (!IsFolderName(name) || QFileInfo::exists(newPath) || !QDir().rename(oldPath, newPath)) {
        m_filling = true;
        item->setText(0, QFileInfo(oldPath).fileName());
        m_filling = false;
        CMessageBox::Tell(this, QString::fromLatin1(kRenameFailed).arg(newPath));
        return;
    }
    // The folder and everything listed under it now live at the new path.
    std::function<void(QTreeWidgetItem*)> move = [&](QTreeWidgetItem* i) {
        i->setData(0, kPathRole, newPath + PathOf(i).mid(oldPath.size()));
        i->setToolTip(0, PathOf(i));
        for (int c = 0; c < i->childCount(); ++c)
            move(i->child(c));
    };
    m_filling = true;
    item->setText(0, name);
    move(item);
    m_filling = false;
    if (m_tree->currentItem() == item)
        OnSelected();
}

QString CSaveProjectDlg::CheckName(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return QString::fromLatin1(kEnterName);
    // The rule the save itself applies to a project folder's name, with its message.
    const std::string plain = name.toStdString();
    if (!CProjectFiles::IsFileName(plain))
        return QString::fromLatin1(Msg::InvalidProjectName).replace(QStringLiteral("%s"), name);
    if (CProjectResult refused = CProjectFiles::CheckFolderName(plain); !refused.Ok())
        return QString::fromStdString(refused.messages.front());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString::fromLatin1(kNoFolder).arg(folder);
    // A project file of that name in the folder itself counts too: the save would write
    // over it instead of making the new project's own folder.
    const QString own = Joined(folder, name);
    const QString file = own + QStringLiteral(".rpj");
    if (QFileInfo::exists(own) || QFileInfo(own).isSymLink() || QFileInfo::exists(file))
        return QString::fromLatin1(kNameExists);
    return {};
}

void CSaveProjectDlg::accept()
{
    m_newName = m_nameField->text().trimmed();
    m_folderPath = m_pathField->text().trimmed();
    const QString refusal = CheckName(m_folderPath, m_newName);
    if (!refusal.isEmpty()) {
        CMessageBox::Tell(this, refusal);
        m_nameField->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace tovik
