/*
 * Builds the picker's folder tree as a Qt item model over Node objects owned, through unique_ptr,
 * from an invisible root. The constructor puts the top folders under the root. Each index carries
 * its Node as its internal pointer, so index, parent and NodeOf only follow pointers and stored
 * row numbers. A folder's children are read once, by fetchMore, when the view finds canFetchMore
 * true on opening it. Paths stay bytes, while labels and tooltips are text read through the shared
 * legacy converter.
 */
#include "ui/qt/folder_tree_model.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>

#include "platform/directory_search.h"
#include "platform/path.h"
#include "ui/qt/qt_text.h"

namespace murvane {

// One folder in the tree. row is its position among its parent's children, kept so parent() can
// build an index without searching; fetched marks that the children were read, or that the node is
// the root, which is never read.
struct FolderTreeModel::Node {
    QStyle::StandardPixmap icon = QStyle::SP_DirIcon;
    QString label;
    Text path;
    Node* parent = nullptr;
    int row = 0;
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// A listed name is kept twice: the bytes build the child's path, and the label is used for sorting
// and display.
struct Subfolder {
    Text name;      // the bytes the file system holds
    QString label;  // what the screen shows
};

// The subfolders of `path` straight from the file system, so that a name that is not UTF-8 is
// listed and kept as its bytes; sorted as a Chinese reader sorts them: "CD 2" before "CD 10",
// letter case aside.
std::vector<Subfolder> Subfolders(const Text& path, LegacyTextConverter& legacyText) {
    std::vector<Subfolder> folders;
    DirectorySearch search;
    // The search gets a directory ending in exactly one separator, so "/" stays "/" while
    // "/home/a" becomes "/home/a/".
    const Text directory = path.ends_with(kPathSeparator) ? path : path + kPathSeparator;
    for (auto entry = search.Start(directory, attribute::kDirectory); entry;
         entry = search.Next()) {
        if (entry->name.front() == '.') continue;
        folders.push_back({entry->name, ToShownQString(entry->name, &legacyText)});
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Labels, not bytes, are compared, so a legacy name sorts by how it reads on screen.
    std::sort(folders.begin(), folders.end(), [&collator](const Subfolder& a, const Subfolder& b) {
        return collator.compare(a.label, b.label) < 0;
    });
    return folders;
}

// Joins without doubling the separator: ("/", "usr") gives "/usr", and ("/home", "a") gives
// "/home/a".
Text ChildPath(const Text& parent, const Text& name) {
    return parent.ends_with(kPathSeparator) ? parent + name : parent + kPathSeparator + name;
}

// Turns a Qt path into the file system's bytes through QFile's local encoding, so the top folders
// are kept as bytes like their children.
Text PathBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return Text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString DesktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QFileInfo(desktop).isDir()) return {};
    if (QDir(desktop) == QDir::home()) return {};
    // cleanPath drops a trailing separator and "." pieces, so the desktop path joins like the
    // others.
    return QDir::cleanPath(desktop);
}

FolderTreeModel::FolderTreeModel(LegacyTextConverter& legacyText, QObject* parent)
    : QAbstractItemModel(parent), legacyText_(legacyText), root_(std::make_unique<Node>()) {
    // The root is never read from disk: its only children are the top folders added below, and
    // fetchMore on it returns at once.
    root_->fetched = true;
    const QString desktop = DesktopFolder();
    if (!desktop.isEmpty()) {
        AddTop(QStyle::SP_DesktopIcon, QStringLiteral("桌面"), PathBytes(desktop));
    }
    AddTop(QStyle::SP_DirHomeIcon, QStringLiteral("主文件夹"), PathBytes(QDir::homePath()));
    // Text(1, kPathSeparator) is the one-character root path "/".
    AddTop(QStyle::SP_DriveHDIcon, QStringLiteral("文件系统 /"), Text(1, kPathSeparator));
}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::AddTop(QStyle::StandardPixmap icon, const QString& label, const Text& path) {
    auto node = std::make_unique<Node>();
    node->icon = icon;
    node->label = label;
    node->path = path;
    node->parent = root_.get();
    // The row is taken before the push, so it equals the node's index in children.
    node->row = static_cast<int>(root_->children.size());
    root_->children.push_back(std::move(node));
}

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
    // An invalid index stands for the invisible root, which makes the top folders the root's rows.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

Text FolderTreeModel::PathOf(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index)->path : Text();
}

QString FolderTreeModel::ShownPathOf(const QModelIndex& index) const {
    return ToShownQString(PathOf(index), &legacyText_);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    // The tree has one column; any other column, or a row outside the node's children, gives an
    // invalid index.
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const Node* up = NodeOf(child)->parent;
    // A top folder reports an invalid parent, as Qt expects for top-level rows.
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
    // The tooltip shows the whole path, while the label shows only the name.
    if (role == Qt::ToolTipRole) return ToShownQString(node->path, &legacyText_);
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
    // Set before reading, so a folder that turns out empty or unreadable is not read again.
    node->fetched = true;
    std::vector<Subfolder> folders = Subfolders(node->path, legacyText_);
    if (folders.empty()) {
        // The expander it was drawn with goes away.
        emit dataChanged(parent, parent);
        return;
    }
    // The node had no children before, so the rows are 0 to n-1; three subfolders insert rows 0 to
    // 2.
    beginInsertRows(parent, 0, static_cast<int>(folders.size()) - 1);
    for (Subfolder& folder : folders) {
        auto child = std::make_unique<Node>();
        child->label = std::move(folder.label);
        child->path = ChildPath(node->path, folder.name);
        child->parent = node;
        child->row = static_cast<int>(node->children.size());
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

}  // namespace murvane
