#include "ui/qt/app_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace murvane {
namespace {

QIcon BuiltInIcon() {
    QIcon icon;
    for (const int size : {48, 128, 256}) {
        icon.addFile(QStringLiteral(":/murvane/icons/%1-%2.png").arg(kAppId).arg(size));
    }
    return icon;
}

}  // namespace

// The application name is what Qt puts in the class half of WM_CLASS. The display name stays
// unset: Qt would append it to every window title.
void IdentifyApplication() {
    QGuiApplication::setApplicationName(QString::fromLatin1(kAppId));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kAppId), BuiltInIcon()));
}

}  // namespace murvane
