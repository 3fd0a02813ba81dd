// The folders a picker offers: the desktop, the home folder and the root of the file system at
// the top, each folder's subfolders read only when it is first opened. Hidden folders (names
// starting with ".") are left out, as the file manager leaves them out. A folder is kept as the
// bytes of its path, whatever encoding its name was written in, and shown read as text.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStyle>
#include <memory>
#include <vector>

#include "platform/legacy_text.h"
#include "text/text.h"

namespace murvane {

class FolderTreeModel : public QAbstractItemModel {
  public:
    // Names that are not UTF-8 are shown read by `legacyText`, which must outlive the model.
    explicit FolderTreeModel(LegacyTextConverter& legacyText, QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // The folder an item stands for, as the bytes of its path; empty for an invalid index.
    Text PathOf(const QModelIndex& index) const;
    // The same path as the screen shows it.
    QString ShownPathOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    void AddTop(QStyle::StandardPixmap icon, const QString& label, const Text& path);

    LegacyTextConverter& legacyText_;
    std::unique_ptr<Node> root_;
};

// The desktop folder as the user's XDG settings name it; empty when it does not exist or is the
// home folder itself.
QString DesktopFolder();

}  // namespace murvane
