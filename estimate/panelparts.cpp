/*
 * Makes the labels and buttons the panels share, so that they look and behave alike, and reads the
 * file out of a drop. The window passed in becomes the Qt parent and deletes them; the object name
 * lets them be found by name.
 */
#include "estimate/panelparts.h"

#include "platform/controls.h"

#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace estimate {

QLabel* panelTitle(QWidget* window, const char* name) {
    auto* label = new QLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::screenFont(13, true));
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QLabel* panelLine(QWidget* window, const char* name) {
    auto* label = new QLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

platform::PushButton* panelButton(QWidget* window, const char* name, const QString& caption,
                                  const QString& speaks) {
    auto* button = new platform::PushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    // In a dialog, Enter could otherwise press an auto-default button.
    button->setAutoDefault(false);
    button->setAccessibleName(speaks);
    return button;
}

QString droppedFile(const QMimeData* data) {
    // Two files dropped together count as none, rather than one being picked.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    // A web address gives an empty string too.
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace estimate
