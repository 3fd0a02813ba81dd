// The folder picker: a modal dialog with a tree of folders (the desktop, the home folder and the
// root at the top) and an edit field for typing a path, answered with the chosen folder's path.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include "platform/legacy_text.h"
#include "text/text.h"

class QLineEdit;
class QTreeView;

namespace murvane {

class FolderTreeModel;

class FolderPickerDialog : public QDialog {
  public:
    // Names that are not UTF-8 are shown read by `legacyText`, which must outlive the dialog.
    FolderPickerDialog(QWidget* owner, const QString& title, LegacyTextConverter& legacyText);

    // The folder accepted, as the bytes of an absolute clean path; empty before the dialog was
    // accepted.
    Text Chosen() const { return chosen_; }

    // Takes the typed path, or refuses it with a message and stays open.
    void accept() override;

  private:
    void ShowSelected();

    FolderTreeModel* model_;
    QTreeView* tree_;
    QLineEdit* pathEdit_;
    // The folder chosen in the tree, as bytes and as shown: the edit field holds only the shown
    // text, which for a name that is not UTF-8 does not lead back to the folder.
    Text selected_;
    QString shownSelected_;
    Text chosen_;
};

// The chosen folder's path without a trailing separator (but "/" itself), or the empty text
// when the user cancels.
Text PickFolder(QWidget* owner, const Text& title, LegacyTextConverter& legacyText);

// The path as the picker answers it: trailing separators dropped, "/" kept.
Text FolderPathText(Text path);
Text FolderPathText(const QString& path);

}  // namespace murvane
