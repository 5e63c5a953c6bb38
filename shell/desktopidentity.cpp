#include "shell/desktopidentity.h"

#include <QApplication>
#include <QIcon>

namespace shell {

void identifyToDesktop() {
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kestrovas-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

} // namespace shell
