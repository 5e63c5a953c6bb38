#pragma once

#include <QtGlobal>

namespace platform {

// Gives a screen class its one instance, reachable from every other screen.
// The instance registers itself when constructed and leaves when destroyed.
//
// The base registers itself, not the screen: while this constructor runs the
// screen does not exist yet, and casting `this` to it would be undefined. The
// cast happens in instance(), once the screen is whole.
template <class Screen> class SingleInstance {
public:
    static Screen* instance() { return static_cast<Screen*>(instance_); }

protected:
    SingleInstance() {
        Q_ASSERT_X(!instance_, "SingleInstance", "a screen class has exactly one instance");
        instance_ = this;
    }
    ~SingleInstance() { instance_ = nullptr; }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    static inline SingleInstance* instance_ = nullptr;
};

} // namespace platform
