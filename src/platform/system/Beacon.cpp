#include "platform/system/Beacon.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

sockaddr_un AddressOf(std::string_view name) {
    std::string path = std::to_string(getuid());
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* display = std::getenv(variable)) path.append("/").append(display);
    path.append("/").append(name);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero puts the name outside the file system.
    path.copy(address.sun_path + 1, sizeof address.sun_path - 1);
    return address;
}

int OpenSocket() { return socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

/// The sockets of the beacons that exist, which a forked process must not keep: it is not the program, and a child
/// that outlived the program (a message box, say) would hold its name. Kept for the life of the process, as a forked
/// child may still read it while the program's statics go.
std::vector<int>& HeldSockets() {
    static auto* const sockets = new std::vector<int>;
    return *sockets;
}

void LetGoInChild() {
    for (const int socket : HeldSockets()) close(socket);
}

void Hold(int socket) {
    [[maybe_unused]] static const int registered = pthread_atfork(nullptr, nullptr, LetGoInChild);
    HeldSockets().push_back(socket);
}

void LetGo(int socket) { std::erase(HeldSockets(), socket); }

}  // namespace

Beacon::Beacon(std::string_view name) : socket_(OpenSocket()) {
    if (socket_ < 0) return;
    Hold(socket_);
    const sockaddr_un address = AddressOf(name);
    nameTaken_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE;
}

Beacon::~Beacon() {
    if (socket_ < 0) return;
    LetGo(socket_);
    close(socket_);
}

bool Beacon::WasCalled() {
    char call = 0;
    return socket_ >= 0 && recv(socket_, &call, sizeof call, 0) >= 0;
}

bool Beacon::Call(std::string_view name) {
    const int caller = OpenSocket();
    if (caller < 0) return false;
    const sockaddr_un address = AddressOf(name);
    const char call = 0;
    const bool heard =
        sendto(caller, &call, sizeof call, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0;
    close(caller);
    return heard;
}

}  // namespace platform
