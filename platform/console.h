#pragma once

// Where the command line's answers (--help, --version, an unknown option) are written.
namespace platform {

// Makes standard output and standard error reach the console the program was started from.
// A Windows program with windows has no console of its own, so its output would be lost, and
// Qt would show the answer in a message box; attached to the console of the command prompt that
// started it, the program writes there. Output the starter redirected (to a file or a pipe)
// stays where it goes. Started from the desktop, with no console behind it, nothing changes.
// Elsewhere the output goes where it always goes and this does nothing.
void useStartingConsole();

} // namespace platform
