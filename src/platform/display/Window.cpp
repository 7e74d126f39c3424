/*
 * Keeps a window's looks, size and pending repaint, while the desktop knows which windows are
 * shown. Resizing or showing only marks the window invalid. `Update` then sends `Paint` straight
 * to the procedure, which has to reach `Validate` to clear the mark.
 */
#include "platform/display/Window.h"

#include <utility>

#include "platform/display/Desktop.h"
#include "platform/display/MessageQueue.h"
#include "platform/drawing/Screen.h"
#include "platform/system/Beacon.h"

namespace platform {

Window::Window(WindowClass windowClass, std::string_view title, int width, int height)
    : class_(std::move(windowClass)),
      title_(title),
      background_(Screen::Get().GetSystemColor(SystemColor::Window)),
      width_(width),
      height_(height) {}

// Runs before the members are destroyed, so the desktop still meets a whole window.
Window::~Window() { Desktop::Get().Remove(*this); }

void Window::SetTitle(std::string_view title) {
    title_ = title;
    Desktop::Get().Describe(*this);
}

void Window::SetIcon(Icon icon) {
    icon_ = std::move(icon);
    Desktop::Get().Describe(*this);
}

void Window::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Invalidate(true);
}

std::error_code Window::Show(ShowCommand command) {
    if (command == ShowCommand::Hide) Desktop::Get().Remove(*this);
    if (command == ShowCommand::Hide || IsVisible()) return {};
    // Comes before `Add`, during which the procedure may already hear messages.
    Invalidate(true);
    return Desktop::Get().Add(*this);
}

bool Window::IsVisible() const { return Desktop::Get().Shows(*this); }

void Window::Invalidate(bool erase) {
    invalid_ = true;
    // An erase once asked for stays due, even if a later call does not ask for it.
    erase_ |= erase;
}

void Window::Update() {
    if (invalid_ && IsVisible()) Send({.kind = MessageKind::Paint});
}

void Window::Validate() {
    if (erase_) {
        DeviceContext context = GetContext();
        // The pen draws the outermost pixels, so without this the fill would have a black edge.
        context.SelectPen({background_});
        context.SelectBrush({background_});
        context.DrawRectangle({0, 0, width_, height_});
    }
    invalid_ = erase_ = false;
}

void Window::Send(Message message) {
    // Replaces whatever window the caller put in the message.
    message.window = this;
    (class_.procedure ? class_.procedure : DefaultWindowProcedure)(message);
}

void DefaultWindowProcedure(const Message& message) {
    if (message.kind == MessageKind::Paint && message.window) message.window->Validate();
    if (message.kind == MessageKind::Close) PostMessage({.kind = MessageKind::Quit});
}

bool BringWindowToFront(std::string_view className, std::string_view title) {
    return Beacon::Call(Window::BeaconName(className, title));
}

}  // namespace platform
