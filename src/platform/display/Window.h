#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/display/Message.h"
#include "platform/drawing/DeviceContext.h"

namespace platform {

class Beacon;

using WindowProcedure = void (*)(const Message& message);

/// A square picture of 0xAARRGGBB pixels, rows from the top down; a side of 0 leaves the choice to the host.
struct Icon {
    int side = 0;
    std::vector<std::uint32_t> pixels;
};

/// What a window starts with.
struct WindowClass {
    std::string name;
    WindowProcedure procedure = nullptr;
};

enum class ShowCommand { Hide, Show };

/// A window without a frame in the screen's top-left corner, so that its co-ordinates are the screen's. It has no
/// pixels but those of the frame buffer. The window shown last gets the input and gives the host's window its title.
class Window {
public:
    /// The window starts hidden, with the system's window colour as its background.
    Window(WindowClass windowClass, std::string_view title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& GetClassName() const { return class_.name; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string_view title);
    const Icon& GetIcon() const { return icon_; }
    void SetIcon(Icon icon);
    void SetBackground(Color color) { background_ = color; }

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    /// A new size invalidates the window.
    void Resize(int width, int height);

    /// Showing a window invalidates it and gives it the keyboard. If that makes the program active, the window hears
    /// of it before this returns. Fails when the host cannot open a window.
    std::error_code Show(ShowCommand command);
    bool IsVisible() const;

    /// Asks for a `Paint` message; with `erase`, `Validate` will first fill the window with its background.
    void Invalidate(bool erase);
    bool NeedsPaint() const { return invalid_; }

    /// Sends the `Paint` at once, if one is due.
    void Update();

    /// What a procedure must do about `Paint`, or it keeps coming.
    void Validate();

    DeviceContext GetContext() const { return DeviceContext::ForWindow(width_, height_); }

    /// Calls the window's procedure, past the queue.
    void Send(Message message);

private:
    friend class Desktop;
    friend bool BringWindowToFront(std::string_view className, std::string_view title);

    /// The name under which another process finds the window.
    static std::string BeaconName(std::string_view className, std::string_view title) {
        return std::string(className).append("/").append(title);
    }

    WindowClass class_;
    std::string title_;
    Icon icon_;
    Color background_;
    int width_;
    int height_;
    bool invalid_ = false;
    bool erase_ = false;
    std::unique_ptr<Beacon> beacon_;
};

/// What a procedure does with the messages that it leaves alone: `Paint` validates, and `Close` posts `Quit`.
void DefaultWindowProcedure(const Message& message);

/// Asks the window of that class and title, in another process on the same display, to come to the front.
/// False when there is no such window. Needs no open display.
bool BringWindowToFront(std::string_view className, std::string_view title);

}  // namespace platform
