#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LumoStream;

/// What happens when a frame of an anim becomes current.
struct QxFrameEvents {
    struct ShowAnim {
        std::string name{};
        int16_t sequence = 0;
    };

    bool cue = false;               ///< The scene and the anim's subscribers are told.
    bool stop = false;              ///< The anim stays on this frame, as stopped.
    std::optional<int16_t> jump{};  ///< The sequence that follows this frame in place of the next one.
    std::optional<std::string> playSound{};
    std::optional<ShowAnim> showAnim{};
    std::optional<std::string> hideAnim{};
    std::optional<std::string> startScript{};
    std::optional<std::string> stopScript{};
};

/// The description of an anim, as a 'QxAn' or 'QxA2' resource stores it. Its images are numbered from 1: they are the
/// frames of its movie or, without one, the pictures called "<anim>_<number>".
struct QxAnimHeader {
    /// The first word of a stored header. Anything lower counts as format 1.
    static constexpr int32_t kFormat1 = 1;
    static constexpr int32_t kFormat2 = 2;

    /// The flag words of format 2.
    enum HeaderFlags : uint32_t { kTimed = 0x1, kUnchanged = 0x2, kNoImages = 0x4, kKeepsDepth = 0x8 };
    enum SequenceFlags : uint32_t { kLoops = 0x4, kHasDepth = 0x8 };
    enum FrameFlags : uint32_t {
        kCue = 0x001,
        kStop = 0x002,
        kHasDuration = 0x004,
        kJump = 0x008,
        kPlaySound = 0x010,
        kShowAnim = 0x020,
        kHideAnim = 0x040,
        kStartScript = 0x080,
        kStopScript = 0x100,
    };

    struct Offset {
        int16_t x = 0;
        int16_t y = 0;
    };

    struct Frame {
        int32_t image = 1;
        std::optional<uint16_t> duration{};  ///< In milliseconds; 0 holds the frame for ever.
        QxFrameEvents events{};
    };

    struct Sequence {
        bool loops = false;
        std::optional<uint16_t> depth{};  ///< Given to the anim when the sequence is selected.
        std::vector<Frame> frames{};
    };

    /// Each reads what follows the format word, and throws LumoError when that is cut short or asks for more frames
    /// than an anim can have. Format 1 knows only ranges of images, each ending with a stop.
    static QxAnimHeader ReadFormat1(LumoStream& stream);
    static QxAnimHeader ReadFormat2(LumoStream& stream);

    static std::string GetPictureName(std::string_view anim, int32_t image);

    uint16_t defaultDuration = 100;
    uint16_t defaultDepth = 0;
    bool timed = true;        ///< Frames last their duration, rather than one update each.
    bool unchanged = false;   ///< The anim covers its previous frame, so nothing behind it is repainted.
    bool keepsDepth = false;  ///< Selecting a sequence leaves the depth alone.
    bool hasImages = true;
    std::vector<Offset> images{};  ///< Where each image stands relative to the anim's position.
    std::vector<Sequence> sequences{};
};
