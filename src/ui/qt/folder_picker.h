// The folder picker: a modal dialog with a tree of folders (the desktop, the home folder and the
// root at the top) and an edit field for typing a path, answered with the chosen folder's path.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include "text/text.h"

class QLineEdit;
class QTreeView;

namespace murvane {

class FolderTreeModel;

class FolderPickerDialog : public QDialog {
  public:
    FolderPickerDialog(QWidget* owner, const QString& title);

    // The folder accepted, as an absolute clean path; empty before the dialog was accepted.
    QString Chosen() const { return chosen_; }

    // Takes the typed path, or refuses it with a message and stays open.
    void accept() override;

  private:
    void ShowSelected();

    FolderTreeModel* model_;
    QTreeView* tree_;
    QLineEdit* pathEdit_;
    QString chosen_;
};

// The chosen folder's path without a trailing separator (but "/" itself), or the empty text
// when the user cancels.
Text PickFolder(QWidget* owner, const Text& title);

// The path as the picker answers it: trailing separators dropped, "/" kept.
Text FolderPathText(const QString& path);

}  // namespace murvane
