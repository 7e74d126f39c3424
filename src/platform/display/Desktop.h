#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/display/Host.h"
#include "platform/display/Input.h"
#include "platform/system/Deadline.h"

namespace platform {

struct InputState {
    Point cursor;
    std::bitset<static_cast<size_t>(MouseButton::Right) + 1> buttons;
    std::bitset<static_cast<size_t>(Key::Alt) + 1> keys;
};

/// The state behind the windows, the message queue and the input calls, and their link to the host.
/// It is the layer's own: the engine uses those calls.
class Desktop {
public:
    static Desktop& Get();

    Desktop() = default;
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// Without a host nothing is shown, and input comes from `platform::user` alone.
    void SetHost(std::unique_ptr<Host> host);
    Host* GetHost() const { return host_.get(); }

    /// Reads the host's input and shows what has changed, each only if its time has come. A procedure that gets here
    /// is waiting for something, and sees the live input from then on.
    void Serve();
    void PresentNow();

    /// The pictures shown since the desktop was made: the presents in which a pixel on the screen changed. Without a
    /// host, every present of a changed frame buffer counts.
    std::uint64_t GetShownPictures() const { return shownPictures_; }

    /// Serves, and with no message waiting gives the processor back until one comes, or until the picture or `due`
    /// falls due, whichever is first: as the tick that is due begins. Then the next message, if there is one.
    ///
    /// Without a host it lets the time until `due` pass, as long as a wait with a host would last at most.
    std::optional<Message> WaitForMessage(Deadline due);

    /// Puts a window in front of those that are shown, or takes it away with its messages.
    std::error_code Add(Window& window);
    void Remove(Window& window);
    bool Shows(const Window& window) const;

    /// Passes a window's title and icon on. False when the host cannot open its own.
    bool Describe(Window& window);

    void Activate(bool active);

    void Post(const Message& message) { queue_.push_back({message, live_}); }
    void PostToFront(Message message);
    std::optional<Message> Peek() const;
    std::optional<Message> DispatchNext();
    void Drop(MessageKind first, MessageKind last);

    InputState& GetLiveInput() { return live_; }

    /// The state that goes with the message being dispatched, or else the live one.
    InputState& GetSeenInput() { return dispatched_ ? *dispatched_ : live_; }

    int AddToCursorCount(int change);
    bool IsCursorVisible() const { return cursorCount_ >= 0; }

private:
    struct QueuedMessage {
        Message message;
        InputState input;
    };

    /// Until the picture or `due` is due, or until it is time to look for calls.
    std::uint32_t TimeToSleep(Deadline due, std::uint32_t now) const;

    std::unique_ptr<Host> host_;
    std::vector<Window*> windows_;  ///< Those that are shown, the front one last.
    std::deque<QueuedMessage> queue_;
    InputState live_;
    InputState* dispatched_ = nullptr;
    bool active_ = false;
    int cursorCount_ = 0;
    std::uint32_t inputReadAt_ = 0;
    std::optional<std::uint64_t> presentedRefresh_;
    std::uint64_t beaconRefresh_ = 0;
    std::uint64_t shownPictures_ = 0;
};

/// See `Desktop::GetShownPictures`.
std::uint64_t GetShownPictures();

}  // namespace platform
