#include "platform/display/HostDisplay.h"

#include <SDL.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display/Desktop.h"
#include "platform/display/DisplayError.h"
#include "platform/display/Presenter.h"
#include "platform/system/Process.h"

// Last, since their macros would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {
namespace {

struct SdlDelete {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

template <class T>
using SdlPointer = std::unique_ptr<T, SdlDelete>;

Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT: return Key::Alt;
        default: return Key::Other;
    }
}

/// Types those characters of a UTF-8 text that Latin-1 has.
void TypeText(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
            user::TypeCharacter(text[i]);
        else if ((lead == 0xC2 || lead == 0xC3) && ++i < text.size())
            user::TypeCharacter(static_cast<char>(lead << 6 | (text[i] & 0x3F)));
    }
}

/// Turns blanks into line breaks: a box is as wide as its longest line, whatever the screen.
std::string Wrapped(std::string text) {
    constexpr size_t kColumns = 72;
    for (size_t line = 0; text.size() - line > kColumns;) {
        size_t end = text.find('\n', line);
        if (end > line + kColumns) end = text.rfind(' ', line + kColumns);
        if (end == std::string::npos || end < line) end = text.find_first_of(" \n", line);
        if (end == std::string::npos) break;
        text[end] = '\n';
        line = end + 1;
    }
    return text;
}

/// On X11, SDL shows a message box from a process that it forks, which would stay up if the program were killed
/// meanwhile. While a box is asked for, every process forked is made to end with the program.
class BoxesEndWithProgram {
public:
    BoxesEndWithProgram() {
        [[maybe_unused]] static const int registered = pthread_atfork(nullptr, nullptr, EndWithParent);
        program_ = getpid();
    }
    ~BoxesEndWithProgram() { program_ = 0; }
    BoxesEndWithProgram(const BoxesEndWithProgram&) = delete;
    BoxesEndWithProgram& operator=(const BoxesEndWithProgram&) = delete;

private:
    static void EndWithParent() {
        const pid_t program = program_;
        if (program == 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program may have ended before that took effect.
        if (getppid() != program) _exit(EXIT_FAILURE);
    }

    static inline std::atomic<pid_t> program_ = 0;
};

/// The host on SDL. The picture is scaled here and handed over as plain pixels: only what changed is touched, and it
/// costs the same with or without a graphics card.
class SdlHost final : public Host {
public:
    /// Takes over the started video subsystem.
    explicit SdlHost(bool fullScreen) : fullScreen_(fullScreen) {}

    /// Lets the host end without waiting for a display that has gone.
    static void WatchForDisplayLoss(void (*onLoss)(std::string_view reason)) {
        onLoss_ = onLoss;
        XSetIOErrorHandler(NoteDisplayLost);
    }

    ~SdlHost() override {
        // SDL would wait for a lost display for ever.
        if (displayLost_) {
            static_cast<void>(window_.release());
            return;
        }
        CloseWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    bool OpenWindow(const Window& window) override {
        if (!window_) CreateWindow(window.GetTitle());
        if (!window_) return false;
        SDL_SetWindowTitle(window_.get(), window.GetTitle().c_str());
        SetIcon(window.GetIcon());
        return true;
    }

    void CloseWindow() override {
        Display* x11 = std::exchange(x11_, nullptr);
        window_.reset();
        if (colormap_ != 0) XFreeColormap(x11, std::exchange(colormap_, 0));
        presenter_.WriteIndices(false);
    }

    void RaiseWindow() override {
        if (!window_) return;
        if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_.get());
        SDL_RaiseWindow(window_.get());
        // Raising only asks the window manager for the focus, and there may be none.
        SDL_SetWindowInputFocus(window_.get());
    }

    void ReadInput() override {
        for (SDL_Event event; SDL_PollEvent(&event);) Report(event);
    }

    // SDL would read the display's connection a dozen times before and after it sleeps, although what wakes it is all
    // that it needs to know. So on X the wait is on the connection itself, once the requests are sent and what has
    // been read from it already is known to hold no event; elsewhere SDL waits, and leaves the event in its queue.
    bool WaitForInput(std::chrono::nanoseconds time) override {
        if (!x11_) {
            const auto milliseconds =
                std::min<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(time).count(), INT32_MAX);
            return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) != 0;
        }
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XPending(x11_) != 0) return true;
        pollfd connection{.fd = ConnectionNumber(x11_), .events = POLLIN, .revents = 0};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
        const timespec timeout{.tv_sec = seconds.count(), .tv_nsec = (time - seconds).count()};
        // A wait that a signal cut short reads the input as well.
        return ppoll(&connection, 1, &timeout, nullptr) != 0;
    }

    bool Present(const Bitmap& frame, const Rect& changed) override {
        SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
        SDL_Surface* canvas = surface ? CanvasFor(*surface) : nullptr;
        if (!canvas) return false;
        // New colours in the colormap alone change the picture, and write no pixel.
        bool recoloured = false;
        if (colormap_ != 0) {
            const auto before = storedColors_;
            StoreColormap(frame);
            recoloured = !before || !SameColors(*before, *storedColors_);
        }

        const int stride = canvas->pitch / static_cast<int>(sizeof(std::uint32_t));
        const Rect written = presenter_.Update(
            frame, changed, {static_cast<std::uint32_t*>(canvas->pixels), canvas->w, canvas->h, stride});
        if (written.IsEmpty()) return recoloured;
        SDL_Rect area{written.left, written.top, written.GetWidth(), written.GetHeight()};
        if (colormap_ != 0)
            WriteColormapIndices(*canvas, *surface, written, IsIndexed(frame.GetFormat()));
        else if (canvas != surface)
            SDL_BlitSurface(canvas, &area, surface, &area);
        SDL_UpdateWindowSurfaceRects(window_.get(), &area, 1);
        return true;
    }

    void MoveCursor(Point position) override {
        const Point point = presenter_.ToTarget(position);
        if (window_) SDL_WarpMouseInWindow(window_.get(), point.x, point.y);
    }

    void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    std::optional<MessageBoxAnswer> Ask(const MessageBox& box) override {
        constexpr Uint32 kOnReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        constexpr Uint32 kOnEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        static constexpr std::array<SDL_MessageBoxButtonData, 3> kButtons{{
            {kOnReturn | kOnEscape, static_cast<int>(MessageBoxAnswer::Ok), "OK"},
            {kOnReturn, static_cast<int>(MessageBoxAnswer::Retry), "Retry"},
            {kOnEscape, static_cast<int>(MessageBoxAnswer::Cancel), "Cancel"},
        }};
        const auto buttons =
            box.buttons == MessageBoxButtons::Ok ? std::span(kButtons).first(1) : std::span(kButtons).subspan(1);
        const std::string text = Wrapped(box.text);
        const SDL_MessageBoxData data{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                      window_.get(),
                                      box.caption.c_str(),
                                      text.c_str(),
                                      static_cast<int>(buttons.size()),
                                      buttons.data(),
                                      nullptr};
        int pressed = -1;
        const bool focused = SDL_GetKeyboardFocus() != nullptr;
        const BoxesEndWithProgram ending;
        // The box is drawn in the screen's own colours.
        if (colormap_ != 0) XUninstallColormap(x11_, colormap_);
        const bool shown = SDL_ShowMessageBox(&data, &pressed) == 0;
        if (colormap_ != 0) XInstallColormap(x11_, colormap_);
        if (focused) RaiseWindow();
        if (!shown || pressed < 0) return std::nullopt;
        return static_cast<MessageBoxAnswer>(pressed);
    }

private:
    void CreateWindow(const std::string& title) {
        const ScreenMode mode = Screen::Get().GetMode();
        SDL_Rect place{0, 0, mode.width, mode.height};
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (fullScreen_) {
            // Without a window manager the flag does nothing, so the window has the monitor's size from the start.
            SDL_GetDisplayBounds(0, &place);
            flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        } else {
            // The largest whole multiple that leaves room for a frame.
            SDL_GetDisplayUsableBounds(0, &place);
            const int scale = std::max(1, std::min((place.w - 1) / mode.width, (place.h - 1) / mode.height));
            place = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width * scale, mode.height * scale};
        }
        window_.reset(SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags));
        SDL_SysWMinfo system;
        SDL_VERSION(&system.version);
        if (window_ && SDL_GetWindowWMInfo(window_.get(), &system) && system.subsystem == SDL_SYSWM_X11) {
            x11_ = system.info.x11.display;
            TakeColormap(system.info.x11.window);
        }
        ShowAllAgain();
    }

    /// On a screen whose 256 colours are the programs' choice (a PseudoColor visual, see `PreferPaletteVisual`), SDL
    /// gives the window an empty colormap and its surface a palette of white. The window gets a colormap of its own
    /// instead, which holds the frame's colours, and its pixels are the frame's indices; so fades change only the
    /// colormap, as they change the palette of such a screen.
    void TakeColormap(::Window window) {
        XWindowAttributes attributes;
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (!surface || surface->format->format != SDL_PIXELFORMAT_INDEX8 ||
            !XGetWindowAttributes(x11_, window, &attributes) || attributes.visual->c_class != PseudoColor)
            return;
        colormap_ = XCreateColormap(x11_, window, attributes.visual, AllocAll);
        XSetWindowColormap(x11_, window, colormap_);
        // A window manager installs the colormap of the window in front; without one, nobody else would.
        XInstallColormap(x11_, colormap_);
        storedColors_.reset();
        presenter_.WriteIndices(true);
    }

    /// An indexed frame's own colours, or for any other the cube of 3, 3 and 2 bits that `WriteColormapIndices` uses.
    void StoreColormap(const Bitmap& frame) {
        std::array<Color, kMaxPaletteSize> colors{};
        const std::span<const Color> table = frame.GetColorTable();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            constexpr std::size_t kMost3 = 7, kMost2 = 3, kFull = 255;
            if (IsIndexed(frame.GetFormat()))
                colors[i] = i < table.size() ? table[i] : kBlack;
            else
                colors[i] = {static_cast<std::uint8_t>((i >> 5) * kFull / kMost3),
                             static_cast<std::uint8_t>((i >> 2 & kMost3) * kFull / kMost3),
                             static_cast<std::uint8_t>((i & kMost2) * kFull / kMost2)};
        }
        if (storedColors_ && SameColors(*storedColors_, colors)) return;
        storedColors_ = colors;
        std::array<XColor, kMaxPaletteSize> entries{};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            constexpr unsigned kByteToX = 257;
            entries[i].pixel = i;
            entries[i].red = static_cast<unsigned short>(colors[i].red * kByteToX);
            entries[i].green = static_cast<unsigned short>(colors[i].green * kByteToX);
            entries[i].blue = static_cast<unsigned short>(colors[i].blue * kByteToX);
            entries[i].flags = DoRed | DoGreen | DoBlue;
        }
        XStoreColors(x11_, colormap_, entries.data(), static_cast<int>(entries.size()));
        // New colours alone draw nothing, so nothing else would send them.
        XFlush(x11_);
    }

    /// The presenter's pixels, as the window's bytes: indices as they are, colours by the high bits of each channel.
    static void WriteColormapIndices(const SDL_Surface& canvas, SDL_Surface& surface, const Rect& area, bool indices) {
        const auto cubeIndex = [](std::uint32_t rgb) {
            return static_cast<std::uint8_t>((rgb >> 16 & 0xE0) | (rgb >> 11 & 0x1C) | (rgb >> 6 & 0x03));
        };
        for (int y = area.top; y < area.bottom; ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(canvas.pixels) +
                                                                      std::ptrdiff_t{y} * canvas.pitch);
            auto* to = static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t{y} * surface.pitch;
            for (int x = area.left; x < area.right; ++x)
                to[x] = indices ? static_cast<std::uint8_t>(from[x]) : cubeIndex(from[x]);
        }
    }

    void SetIcon(const Icon& icon) {
        if (icon.side <= 0 || icon.pixels.size() < static_cast<size_t>(icon.side) * icon.side) return;
        const SdlPointer<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(icon.pixels.data()), icon.side, icon.side, 32,
            icon.side * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888));
        if (surface) SDL_SetWindowIcon(window_.get(), surface.get());
    }

    /// The window's own surface when it has the presenter's format, as it nearly always does; else one to copy from.
    SDL_Surface* CanvasFor(SDL_Surface& surface) {
        if (surface.format->format == SDL_PIXELFORMAT_RGB888) return &surface;
        if (!canvas_ || canvas_->w != surface.w || canvas_->h != surface.h)
            canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, SDL_PIXELFORMAT_RGB888));
        return canvas_.get();
    }

    void ShowAllAgain() {
        presenter_.Forget();
        Bitmap& frame = Screen::Get().GetFrameBuffer();
        frame.MarkChanged(frame.GetBounds());
    }

    void Report(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEMOTION: user::MovePointer(presenter_.ToFrame({event.motion.x, event.motion.y})); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: Report(event.button); break;
            case SDL_KEYDOWN: user::PressKey(KeyOf(event.key.keysym.sym)); break;
            case SDL_KEYUP: user::ReleaseKey(KeyOf(event.key.keysym.sym)); break;
            case SDL_TEXTINPUT: TypeText(event.text.text); break;
            case SDL_WINDOWEVENT: Report(event.window); break;
            case SDL_QUIT: user::CloseWindow(); break;
            default: break;
        }
    }

    void Report(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
        const MouseButton button = event.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
        user::MovePointer(presenter_.ToFrame({event.x, event.y}));
        (event.state == SDL_PRESSED ? user::PressButton : user::ReleaseButton)(button);
    }

    void Report(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: ShowAllAgain(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: user::Activate(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: user::Activate(false); break;
            case SDL_WINDOWEVENT_CLOSE: user::CloseWindow(); break;
            default: break;
        }
    }

    /// The X library cannot go on without its display, so the program ends, saying why in a line of its own.
    [[noreturn]] static int NoteDisplayLost(Display* display) {
        displayLost_ = true;
        const std::string reason = "the connection to the display " + std::string(DisplayString(display)) + " was lost";
        if (const auto onLoss = onLoss_.load()) onLoss(reason);
        std::cerr << ProgramFile().filename().string() << ": " << reason << '\n';
        std::exit(EXIT_FAILURE);
    }

    static inline std::atomic<bool> displayLost_ = false;
    static inline std::atomic<void (*)(std::string_view)> onLoss_ = nullptr;

    bool fullScreen_;
    SdlPointer<SDL_Window> window_;
    Display* x11_ = nullptr;  ///< SDL's connection, where the window is on X.
    Colormap colormap_ = 0;   ///< The window's own, on a PseudoColor screen.
    std::optional<std::array<Color, kMaxPaletteSize>> storedColors_;
    SdlPointer<SDL_Surface> canvas_;
    Presenter presenter_;
};

/// Left to itself, SDL would probe displays that are not there, noisily, and end up on one that nobody can see.
std::string DriversToTry() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER")) return chosen;
    const bool x11 = std::getenv("DISPLAY"), wayland = std::getenv("WAYLAND_DISPLAY");
    return x11 && wayland ? "x11,wayland" : x11 ? "x11" : wayland ? "wayland" : "";
}

/// SDL looks for the desktop's message bus. Where none is named, libdbus would try to launch one, and leak when it
/// cannot.
void NameMessageBus() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    const std::string address = folder ? std::string("unix:path=") + folder + "/bus" : "disabled:";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 0);
}

/// SDL opens an X screen of 256 colours on one of its visuals that have a fixed layout of 8-bit pixels, which it cannot
/// draw in. Its windows can have the palette visual (PseudoColor), if the screen offers one: false if not.
bool PreferPaletteVisual() {
    constexpr int kIndexedDepth = 8;
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XVisualInfo visual;
    const bool found = XMatchVisualInfo(display, DefaultScreen(display), kIndexedDepth, PseudoColor, &visual) != 0;
    XCloseDisplay(display);
    if (found) SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual.visualid).c_str());
    return found;
}

}  // namespace

std::error_code OpenHostDisplay(const DisplaySettings& settings) {
    if (const std::error_code error = Screen::Get().SetDesktop(settings.desktop)) return error;
    if (Desktop::Get().GetHost()) return {};

    const std::string drivers = DriversToTry();
    if (drivers.empty()) return DisplayError::NoHostDisplay;
    NameMessageBus();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (SDL_WasInit(0) == 0) SDL_Quit();
        return DisplayError::NoHostDisplay;
    }
    // X11 takes pixels through shared memory; a detour through OpenGL would only send the whole window each time.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SdlHost::WatchForDisplayLoss(settings.onLoss);
    }

    Desktop::Get().SetHost(std::make_unique<SdlHost>(settings.fullScreen));
    // The loop sleeps until the moment that a picture is due, which a wake that waits for the processor would miss.
    AskForPromptWakes();
    // SDL knows no layout of the 8-bit pixels that an X screen of 256 colours offers beside its palette.
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 &&
        (mode.format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(mode.format)) && !PreferPaletteVisual())
        return DisplayError::UnusableScreen;
    return {};
}

}  // namespace platform
