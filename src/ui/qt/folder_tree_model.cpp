#include "ui/qt/folder_tree_model.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>

namespace murvane {

struct FolderTreeModel::Node {
    QStyle::StandardPixmap icon = QStyle::SP_DirIcon;
    QString label;
    QString path;
    Node* parent = nullptr;
    int row = 0;
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Subfolder names as a Chinese reader sorts them: "CD 2" before "CD 10", letter case aside.
QStringList Subfolders(const QString& path) {
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) { return name.startsWith(u'.'); }),
                names.end());
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QString ChildPath(const QString& parent, const QString& name) {
    return parent.endsWith(u'/') ? parent + name : parent + u'/' + name;
}

}  // namespace

QString DesktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir()) return {};
    if (QDir(desktop) == QDir::home()) return {};
    return QDir::cleanPath(desktop);
}

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {
    root_->fetched = true;
    const QString desktop = DesktopFolder();
    if (!desktop.isEmpty()) AddTop(QStyle::SP_DesktopIcon, QStringLiteral("桌面"), desktop);
    AddTop(QStyle::SP_DirHomeIcon, QStringLiteral("主文件夹"), QDir::homePath());
    AddTop(QStyle::SP_DriveHDIcon, QStringLiteral("文件系统 /"), QStringLiteral("/"));
}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::AddTop(QStyle::StandardPixmap icon, const QString& label,
                             const QString& path) {
    auto node = std::make_unique<Node>();
    node->icon = icon;
    node->label = label;
    node->path = path;
    node->parent = root_.get();
    node->row = static_cast<int>(root_->children.size());
    root_->children.push_back(std::move(node));
}

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QString FolderTreeModel::PathOf(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index)->path : QString();
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const Node* up = NodeOf(child)->parent;
    if (up == nullptr || up == root_.get()) return {};
    return createIndex(up->row, 0, const_cast<Node*>(up));
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Node* node = NodeOf(index);
    if (role == Qt::DisplayRole) return node->label;
    if (role == Qt::ToolTipRole) return node->path;
    if (role == Qt::DecorationRole) return QApplication::style()->standardIcon(node->icon);
    return {};
}

// Until a folder is opened it is assumed to hold subfolders: looking into every folder shown
// would read the whole level below the one the user sees.
bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    return !node->fetched || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    return !NodeOf(parent)->fetched;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
    Node* node = NodeOf(parent);
    if (node->fetched) return;
    node->fetched = true;
    const QStringList names = Subfolders(node->path);
    if (names.isEmpty()) {
        // The expander it was drawn with goes away.
        emit dataChanged(parent, parent);
        return;
    }
    beginInsertRows(parent, 0, static_cast<int>(names.size()) - 1);
    for (const QString& name : names) {
        auto child = std::make_unique<Node>();
        child->label = name;
        child->path = ChildPath(node->path, name);
        child->parent = node;
        child->row = static_cast<int>(node->children.size());
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

}  // namespace murvane
