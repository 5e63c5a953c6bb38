#include "platform/errorbox.h"

#include "core/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace platform {

void showErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(core::withFullStop(message.toStdString())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    box.setWindowFlag(Qt::WindowStaysOnTopHint); // the screens it reports on are stay-on-top
    box.exec();
}

void runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const core::PlatformError& failure) {
        showErrorBox(QString::fromStdString(failure.message()));
    } catch (const std::exception& failure) {
        showErrorBox(QString::fromUtf8(failure.what()));
    }
}

void onClick(QAbstractButton* button, QObject* context, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [handler = std::move(handler)] { runHandler(handler); });
}

} // namespace platform
