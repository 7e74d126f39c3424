#pragma once

#include <string_view>

namespace platform {

/// Holds a name among the programs of this user and display, so that another copy of the program can tell that it is
/// not the first, and can call the one that is. It is a local socket without a file, which goes with its process.
class Beacon {
public:
    explicit Beacon(std::string_view name);
    ~Beacon();
    Beacon(const Beacon&) = delete;
    Beacon& operator=(const Beacon&) = delete;

    /// Whether an older beacon has the name. Calls then go to that one.
    bool IsNameTaken() const { return nameTaken_; }

    /// Whether anyone has called since the last time this was asked.
    bool WasCalled();

    /// False when no beacon has that name.
    static bool Call(std::string_view name);

private:
    int socket_;
    bool nameTaken_ = false;
};

}  // namespace platform
