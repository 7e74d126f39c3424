#pragma once

enum class LumoRetargetType {
    Pixmap = 2,
    Screen = 3,
    Window = 4,
    DrawPort = 5,
    Memory = 6,
    Path = 8,
    Palette = 9,
    SoundBuffer = 11,
    Channel = 12,
};

/// The attachment in which an engine object keeps what belongs to the host. Whoever is handed one can tell its class
/// by its type.
class LumoRetarget {
public:
    explicit LumoRetarget(LumoRetargetType type) : type_(type) {}
    LumoRetarget(const LumoRetarget&) = delete;
    LumoRetarget& operator=(const LumoRetarget&) = delete;
    virtual ~LumoRetarget() = default;

    LumoRetargetType GetType() const { return type_; }

private:
    LumoRetargetType type_;
};
