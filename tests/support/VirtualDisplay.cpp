/*
 * Starts an Xvfb server as a child process, connects to it through Xlib and makes it the display
 * of this process and its children. Mouse input goes through `xdotool`, while finding, focusing
 * and closing windows and reading the screen use the one connection held here. Requests that bring
 * no reply are followed by `XSync`, so the server has handled them when the method returns.
 */
#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <span>
#include <stdexcept>

#include "platform/system/ProcessWide.h"

struct VirtualDisplay::Connection {
    ~Connection() {
        if (display) XCloseDisplay(display);
    }

    Display* display = nullptr;
    Window elsewhere = 0;  ///< Out of sight; it only takes the focus.
};

// Writes a binary PPM: a text header, then three bytes for each pixel, red first, so 0x123456 is
// written as 12 34 56.
void Screenshot::Save(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << ' ' << height << "\n255\n";
    for (const uint32_t pixel : pixels)
        for (const int shift : {16, 8, 0}) file.put(static_cast<char>(pixel >> shift));
}

// `-displayfd 1` sends the number to standard output, which `ChildProcess` keeps in a file.
// `-noreset` stops the server from resetting itself when its last client leaves.
VirtualDisplay::VirtualDisplay(int width, int height, int depth)
    // The server picks a free number itself, and prints it once it is ready.
    : server_({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
               std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth)}),
      connection_(std::make_unique<Connection>()) {
    // Waiting for the line break avoids taking half a number, such as "1" of "12". A server that
    // dies ends the wait early.
    Eventually([this] { return server_.GetOutput().ends_with('\n') || !server_.IsRunning(); });
    const std::string number = server_.GetOutput();
    const std::string name = ":" + number.substr(0, number.find('\n'));
    // Tests answer message boxes from a second thread.
    XInitThreads();
    // The output "42\n" gives the name ":42". With no output there is nothing to connect to, and
    // the null pointer leads to the exception below.
    Display* display = connection_->display = number.empty() ? nullptr : XOpenDisplay(name.c_str());
    if (!display) throw std::runtime_error("Xvfb did not start: " + server_.GetErrors());
    // A window may go between being listed and being looked at.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    connection_->elsewhere = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // X gives the focus only to a viewable window, so this one must be mapped; lying beyond the
    // screen's edge does not prevent that.
    XMapWindow(display, connection_->elsewhere);
    XSync(display, False);

    setenv("DISPLAY", name.c_str(), 1);
    // These could draw a toolkit to another display system or to an input method of the user's
    // session.
    for (const char* variable : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XMODIFIERS"}) unsetenv(variable);
}

VirtualDisplay::~VirtualDisplay() {
    // Members are destroyed after this body, so the server and the connection still exist while
    // the process-wide objects go.
    platform::ShutDown();
    unsetenv("DISPLAY");
}

std::string VirtualDisplay::Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess xdotool(arguments);
    // A run that exceeds the time limit has no status, which also differs from 0 and throws.
    // `xdotool` finds the server through the DISPLAY that the constructor set.
    if (xdotool.WaitForExit() != 0) throw std::runtime_error("xdotool failed: " + xdotool.GetErrors());
    return xdotool.GetOutput();
}

void VirtualDisplay::Click(int x, int y, int button) const {
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

std::vector<VirtualDisplay::WindowId> VirtualDisplay::FindWindows(const std::string& title) const {
    Display* display = connection_->display;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Lists the direct children of the root window, from the bottom of the stack to the top.
    // Windows nested deeper are not searched.
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    std::vector<WindowId> found;
    for (const Window window : std::span(children, count)) {
        XWindowAttributes attributes;
        XTextProperty name;
        // The call gives zero for a window that has gone since the listing. This relies on the
        // error handler set in the constructor, as Xlib's own would end the program.
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) continue;
        if (!XGetWMName(display, window, &name)) continue;
        if (title == reinterpret_cast<const char*>(name.value)) found.push_back(window);
        XFree(name.value);
    }
    XFree(children);
    return found;
}

VirtualDisplay::WindowId VirtualDisplay::WaitForWindow(const std::string& title) const {
    std::vector<WindowId> found;
    if (!Eventually([&] { return !(found = FindWindows(title)).empty(); }))
        throw std::runtime_error("no window is called " + title);
    // The last match is the highest in the stack if several windows share the title.
    return found.back();
}

void VirtualDisplay::Focus(WindowId window) const {
    // If the window goes away while it has the focus, the focus reverts to whatever window is
    // under the pointer.
    XSetInputFocus(connection_->display, window, RevertToPointerRoot, CurrentTime);
    XSync(connection_->display, False);
}

void VirtualDisplay::FocusElsewhere() const { Focus(connection_->elsewhere); }

void VirtualDisplay::Close(WindowId window) const {
    Display* display = connection_->display;
    // Asks the window to close as a window manager would, so the program can still refuse or put a
    // question first. It does not destroy the window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // With no event mask, the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

// The answer may be None or PointerRoot instead of a real window.
VirtualDisplay::WindowId VirtualDisplay::GetFocus() const {
    Window window = 0;
    int revertTo = 0;
    XGetInputFocus(connection_->display, &window, &revertTo);
    return window;
}

Screenshot VirtualDisplay::TakeScreenshot() const {
    Display* display = connection_->display;
    Screenshot shot{DisplayWidth(display, 0), DisplayHeight(display, 0), {}};
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, shot.width, shot.height, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("no screenshot");
    shot.pixels.reserve(static_cast<size_t>(shot.width) * shot.height);
    // The mask drops any bits above the three colour bytes. On a screen of 256 colours the values
    // are still palette indices at this point.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    // A screen of 256 colours shows its pixels through the colormap that is installed.
    if (DefaultDepth(display, 0) == 8) {
        int count = 0;
        Colormap* installed = XListInstalledColormaps(display, DefaultRootWindow(display), &count);
        std::array<XColor, 256> colors{};
        // `XQueryColors` looks up each entry by its `pixel` field, so the indices must be filled
        // in first. With no colormap installed, every entry stays black.
        for (size_t i = 0; i < colors.size(); ++i) colors[i].pixel = i;
        if (count > 0) XQueryColors(display, installed[0], colors.data(), static_cast<int>(colors.size()));
        XFree(installed);
        for (uint32_t& pixel : shot.pixels) {
            const XColor& color = colors[pixel & 0xFF];
            // X gives each channel 16 bits, of which the upper eight are kept: a red of 0x80FF
            // becomes 0x80.
            pixel = (color.red >> 8) << 16 | (color.green >> 8) << 8 | color.blue >> 8;
        }
    }
    return shot;
}
