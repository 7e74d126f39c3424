#pragma once

#include <string_view>

namespace platform {

/// Lets another copy of the program find a window by its class and title, and ask for it to come forward.
/// It is a local socket without a file, which disappears with its process and needs no window manager.
class WindowBeacon {
public:
    WindowBeacon(std::string_view className, std::string_view title);
    ~WindowBeacon();
    WindowBeacon(const WindowBeacon&) = delete;
    WindowBeacon& operator=(const WindowBeacon&) = delete;

    /// Whether anyone has called since the last time this was asked.
    bool WasCalled();

    /// Calls the beacon of that class and title on this user's display; false when there is none.
    static bool Call(std::string_view className, std::string_view title);

private:
    int socket_;
};

}  // namespace platform
