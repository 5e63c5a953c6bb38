#pragma once

class QLabel;
class QMimeData;
class QString;
class QWidget;

namespace platform {
class PushButton;
}

// The parts the check window's panels and the measurement window share.
namespace estimate {

// A picture's title above it, centred and bold.
QLabel* panelTitle(QWidget* window, const char* name);
// The words under a picture: centred, wrapped, selectable to copy.
QLabel* panelLine(QWidget* window, const char* name);
// A button of a panel's row, named for screen readers by `speaks`.
platform::PushButton* panelButton(QWidget* window, const char* name, const QString& caption,
                                  const QString& speaks);

// The file a drag brings, where it brings one local file; nothing otherwise.
QString droppedFile(const QMimeData* data);

} // namespace estimate
