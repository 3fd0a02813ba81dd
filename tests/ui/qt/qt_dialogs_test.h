// The modal dialogs: message boxes and the folder picker.
#pragma once

#include "form_fixture.h"

class QtDialogsTest : public FormFixture {
    Q_OBJECT

  private slots:
    void initTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void folderPickerShowsATreeFromTheDesktop();
    void folderPickerListsAndReturnsAFolderNamedInGbk();
    void folderPickerTakesATypedPath_data();
    void folderPickerTakesATypedPath();
    void folderPathText_data();
    void folderPathText();

  private:
    // Set once in initTestCase. messageBoxes requires it to be true only when Qt's Chinese
    // translation file exists.
    bool chineseQtTexts_ = false;
};
