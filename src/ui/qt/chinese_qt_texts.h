// Qt's own texts (the buttons of message boxes, the context menus of edit boxes) in Simplified
// Chinese, so that nothing in the window speaks another language than its captions.
#pragma once

#include <QCoreApplication>

namespace murvane {

// Installs Qt's Simplified Chinese translations for the application's lifetime, whatever the
// locale; false, with Qt's English left in place, when they are not installed on this system.
bool InstallChineseQtTexts(QCoreApplication& application);

}  // namespace murvane
