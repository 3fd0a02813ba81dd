#include "ui/qt/folder_picker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/directory_check.h"
#include "platform/path.h"
#include "ui/qt/folder_tree_model.h"
#include "ui/qt/qt_text.h"

namespace murvane {
namespace {

// Why a path cannot be taken; empty when it names an existing folder (one that cannot be read
// is taken: the scan says why it cannot walk it).
QString RefusalOf(const Text& path, const QString& typed) {
    if (typed.isEmpty()) return QStringLiteral("请选择一个目录，或输入目录的完整路径。");
    switch (CheckSearchDirectory(path).trouble) {
        case DirectoryTrouble::NotAbsolute:
            return QStringLiteral("请输入以 / 开头的完整路径：\n%1").arg(typed);
        case DirectoryTrouble::Missing:
            return QStringLiteral("目录不存在：\n%1").arg(typed);
        case DirectoryTrouble::NotDirectory:
            return QStringLiteral("这不是一个目录：\n%1").arg(typed);
        case DirectoryTrouble::None:
        case DirectoryTrouble::Unreadable:
            break;
    }
    return {};
}

}  // namespace

FolderPickerDialog::FolderPickerDialog(QWidget* owner, const QString& title,
                                       LegacyTextConverter& legacyText)
    : QDialog(owner),
      model_(new FolderTreeModel(legacyText, this)),
      tree_(new QTreeView(this)),
      pathEdit_(new QLineEdit(this)) {
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    resize(420, 460);

    tree_->setObjectName(QStringLiteral("folderTree"));
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowSelected(); });
    connect(tree_, &QTreeView::doubleClicked, this, [this] { ShowSelected(); });
    // The first folder is chosen from the start: a view given the focus without a current item
    // would choose it later, over a path the user may have typed meanwhile.
    tree_->setCurrentIndex(model_->index(0, 0));

    pathEdit_->setObjectName(QStringLiteral("folderPath"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderPickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderPickerDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(new QLabel(QStringLiteral("目录："), this));
    layout->addWidget(pathEdit_);
    layout->addWidget(buttons);
}

void FolderPickerDialog::ShowSelected() {
    selected_ = model_->PathOf(tree_->currentIndex());
    shownSelected_ = model_->ShownPathOf(tree_->currentIndex());
    pathEdit_->setText(shownSelected_);
}

// The folder chosen in the tree is taken as its bytes; a typed path as the UTF-8 it was typed in.
void FolderPickerDialog::accept() {
    const QString typed = pathEdit_->text().trimmed();
    const bool fromTree = !selected_.empty() && typed == shownSelected_;
    const Text path = fromTree ? selected_ : ToText(QDir::cleanPath(typed));
    const QString refusal = RefusalOf(path, typed);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refusal);
        pathEdit_->setFocus();
        return;
    }
    chosen_ = FolderPathText(path);
    QDialog::accept();
}

Text PickFolder(QWidget* owner, const Text& title, LegacyTextConverter& legacyText) {
    FolderPickerDialog dialog(owner, ToQString(title), legacyText);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Chosen();
}

Text FolderPathText(Text path) {
    while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
    return path;
}

Text FolderPathText(const QString& path) {
    return FolderPathText(ToText(path));
}

}  // namespace murvane
