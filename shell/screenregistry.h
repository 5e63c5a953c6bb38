#pragma once

#include <memory>
#include <vector>

namespace platform {
class FormWindow;
}

namespace shell {

// Every screen of the program, created once, hidden, in a fixed order, and
// alive until the registry goes. Each is then reachable through its class's
// instance(); the first, the introduction screen, is the main window.
class ScreenRegistry {
public:
    ScreenRegistry();
    ~ScreenRegistry();
    ScreenRegistry(const ScreenRegistry&) = delete;
    ScreenRegistry& operator=(const ScreenRegistry&) = delete;

    // The screens in creation order.
    const std::vector<std::unique_ptr<platform::FormWindow>>& screens() const { return screens_; }

private:
    std::vector<std::unique_ptr<platform::FormWindow>> screens_;
    // Windows that serve the screens, also created once and reached through their classes'
    // instance(), but not screens of the program's design: the check window, the measurement
    // window and their help.
    std::vector<std::unique_ptr<platform::FormWindow>> companions_;
};

} // namespace shell
