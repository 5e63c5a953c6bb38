#pragma once

class QLabel;
class QWidget;

// The parts the check window's panels share.
namespace estimate {

// A picture's title above it, centred and bold.
QLabel* panelTitle(QWidget* window, const char* name);
// The words under a picture: centred, wrapped, selectable to copy.
QLabel* panelLine(QWidget* window, const char* name);

} // namespace estimate
