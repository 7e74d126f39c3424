/*
 * Marks a window by a datagram socket in Linux's abstract namespace. The constructor claims the
 * name, `Call` sends one byte to it, and `WasCalled` polls for that byte. Both sides must build
 * the address with `AddressOf`, or they miss each other.
 */
#include "platform/display/WindowBeacon.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

sockaddr_un AddressOf(std::string_view className, std::string_view title) {
    // User 1000 on display `:0` gets `1000/:0/Class/Title`, so other users and displays have names
    // of their own.
    std::string name = std::to_string(getuid());
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* display = std::getenv(variable)) name.append("/").append(display);
    name.append("/").append(className).append("/").append(title);

    // The whole structure is passed as the address, so the zeros after the name count as part of
    // it and must be there on both sides.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero puts the name outside the file system.
    name.copy(address.sun_path + 1, sizeof address.sun_path - 1);
    return address;
}

// Nonblocking, so that polling never waits; closed on exec, so that a child program cannot keep
// the name taken.
int OpenSocket() { return socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

}  // namespace

WindowBeacon::WindowBeacon(std::string_view className, std::string_view title) : socket_(OpenSocket()) {
    const sockaddr_un address = AddressOf(className, title);
    if (socket_ >= 0 && bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // An older window has the name, and is the one to be found.
        close(socket_);
        socket_ = -1;
    }
}

WindowBeacon::~WindowBeacon() {
    if (socket_ >= 0) close(socket_);
}

bool WindowBeacon::WasCalled() {
    char call = 0;
    return socket_ >= 0 && recv(socket_, &call, sizeof call, 0) >= 0;
}

bool WindowBeacon::Call(std::string_view className, std::string_view title) {
    const int caller = OpenSocket();
    if (caller < 0) return false;
    const sockaddr_un address = AddressOf(className, title);
    const char call = 0;
    const bool heard =
        sendto(caller, &call, sizeof call, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0;
    close(caller);
    return heard;
}

}  // namespace platform
