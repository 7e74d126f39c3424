#pragma once

namespace platform {

class Window;

/// The keyboard kinds stand together and so do the mouse kinds, so that `DropMessages` can name them as ranges.
enum class MessageKind {
    None,
    Paint,
    Close,
    Quit,  ///< Addressed to the program rather than to a window.
    ActivateApp,
    KeyDown,
    KeyUp,
    Character,
    LeftButtonDown,
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    QueryNewPalette,  ///< The window has come to the front of an 8-bit display and may realize its palette.
    PaletteChanged,   ///< Some window has changed the system palette.
};

/// The keys that are told apart. What any other key means arrives as a `Character` message.
enum class Key { Other, Escape, Backspace, Return, Delete, Left, Right, Up, Down, Tab, Shift, Control, Alt };

struct Message {
    Window* window = nullptr;
    MessageKind kind = MessageKind::None;
    Key key = Key::Other;       ///< `KeyDown`, `KeyUp`.
    char character = 0;         ///< `Character`, in Latin-1.
    bool active = false;        ///< `ActivateApp`.
    Window* changer = nullptr;  ///< `PaletteChanged`: who changed it; null for another program.
};

}  // namespace platform
