#include "ui/qt/chinese_qt_texts.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace murvane {

bool InstallChineseQtTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    // qt_zh_CN gathers the modules' own files (qtbase_zh_CN among them).
    if (!translator->load(QStringLiteral("qt_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace murvane
