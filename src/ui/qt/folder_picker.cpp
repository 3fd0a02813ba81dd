#include "ui/qt/folder_picker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/qt/folder_tree_model.h"
#include "ui/qt/qt_text.h"

namespace murvane {
namespace {

// Why a typed path cannot be taken; empty when it names an existing folder.
QString RefusalOf(const QString& typed) {
    if (typed.isEmpty()) return QStringLiteral("请选择一个目录，或输入目录的完整路径。");
    const QFileInfo info(typed);
    if (!info.isAbsolute()) return QStringLiteral("请输入以 / 开头的完整路径：\n%1").arg(typed);
    if (!info.exists()) return QStringLiteral("目录不存在：\n%1").arg(typed);
    if (!info.isDir()) return QStringLiteral("这不是一个目录：\n%1").arg(typed);
    return {};
}

}  // namespace

FolderPickerDialog::FolderPickerDialog(QWidget* owner, const QString& title)
    : QDialog(owner),
      model_(new FolderTreeModel(this)),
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
    pathEdit_->setText(model_->PathOf(tree_->currentIndex()));
}

void FolderPickerDialog::accept() {
    const QString typed = pathEdit_->text().trimmed();
    const QString refusal = RefusalOf(typed);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refusal);
        pathEdit_->setFocus();
        return;
    }
    chosen_ = QDir::cleanPath(QFileInfo(typed).absoluteFilePath());
    QDialog::accept();
}

Text PickFolder(QWidget* owner, const Text& title) {
    FolderPickerDialog dialog(owner, ToQString(title));
    if (dialog.exec() != QDialog::Accepted) return {};
    return FolderPathText(dialog.Chosen());
}

Text FolderPathText(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    return ToText(trimmed);
}

}  // namespace murvane
