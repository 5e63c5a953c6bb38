#pragma once

// How the program makes itself known to the desktop before its first window:
// by the name of its desktop entry, from which desktops take its name and
// icon, and by the window icon that window managers draw from the windows'
// own properties.
namespace shell {

// Sets both on the running application. main() calls it once the application
// exists; the start-up benchmark calls it too, to start as the program does.
void identifyToDesktop();

} // namespace shell
