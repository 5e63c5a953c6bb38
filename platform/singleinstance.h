#pragma once

#include <QtGlobal>

namespace platform {

// Gives a screen class its one instance, reachable from every other screen.
// The instance registers itself when constructed and leaves when destroyed.
template <class Screen> class SingleInstance {
public:
    static Screen* instance() { return instance_; }

protected:
    SingleInstance() {
        Q_ASSERT_X(!instance_, "SingleInstance", "a screen class has exactly one instance");
        instance_ = static_cast<Screen*>(this);
    }
    ~SingleInstance() { instance_ = nullptr; }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    static inline Screen* instance_ = nullptr;
};

} // namespace platform
