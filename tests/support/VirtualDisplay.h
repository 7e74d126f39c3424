#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

/// What a display showed, as 0xRRGGBB.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

    /// Writes a binary PPM file, for a person to look at.
    void Save(const std::filesystem::path& path) const;

    bool operator==(const Screenshot&) const = default;
};

/// An X server of the test's own, without a window manager. While it lives it is the display of this process and of
/// those that it starts. Its destructor shuts the platform layer down, which cannot outlive its display: declare it
/// before whatever has a window.
///
/// Every call throws `std::runtime_error` when it cannot be carried out.
class VirtualDisplay {
public:
    using WindowId = unsigned long;

    explicit VirtualDisplay(int width = 1280, int height = 720, int depth = 24);
    ~VirtualDisplay();

    /// Runs xdotool and answers what it printed: `Xdotool({"mousemove", "10", "20", "click", "1"})`.
    std::string Xdotool(std::vector<std::string> arguments) const;

    /// At a point of the display; button 1 is the left one and 3 the right.
    void Click(int x, int y, int button = 1) const;

    /// Presses and releases a key, as xdotool names it: "Escape", "shift+a".
    void Key(const std::string& name) const { Xdotool({"key", name}); }

    /// The visible windows with that title, the topmost last. The second call waits for the first of them.
    std::vector<WindowId> FindWindows(const std::string& title) const;
    WindowId WaitForWindow(const std::string& title) const;

    /// What a window manager would do for the user.
    void Focus(WindowId window) const;
    void FocusElsewhere() const;
    void Close(WindowId window) const;
    WindowId GetFocus() const;

    /// Without the cursor.
    Screenshot TakeScreenshot() const;

private:
    struct Connection;

    ChildProcess server_;
    std::unique_ptr<Connection> connection_;
};
