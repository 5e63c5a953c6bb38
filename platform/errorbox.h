#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QObject;

namespace platform {

// The caption of the error box: the program's name.
inline const char* const kApplicationTitle = "Kestrovas";

// Shows the modal error box: critical icon, one OK button, the message with
// its closing full stop.
void showErrorBox(const QString& message);

// Runs a click handler. A failure that no check caught ends the handler and
// is reported in the error box; every screen stays as the handler left it,
// and since handlers change nothing visible before their last step, as it was.
void runHandler(const std::function<void()>& handler);

// Connects a button's click to a handler run through runHandler.
void onClick(QAbstractButton* button, QObject* context, std::function<void()> handler);

} // namespace platform
