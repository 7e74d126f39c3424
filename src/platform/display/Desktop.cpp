#include "platform/display/Desktop.h"

#include <algorithm>
#include <utility>

#include "platform/display/DisplayError.h"
#include "platform/display/Refresh.h"
#include "platform/drawing/Screen.h"
#include "platform/system/Beacon.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

/// Asking the host costs system calls, and four times a refresh is as good as continuously.
constexpr std::uint32_t kInputIntervalMs = 4;

/// Another copy of the program calls through the beacon, on which the host does not sleep: while nothing else is due,
/// it is looked at this often. Without a host a wait is as long, so that a test keeps the program's schedule.
constexpr std::uint32_t kLongestSleepMs = 100;

constinit ProcessWide<Desktop> desktop;

}  // namespace

Desktop& Desktop::Get() { return *desktop; }

Desktop::~Desktop() {
    if (host_) SetWaitHook(nullptr);
}

void Desktop::SetHost(std::unique_ptr<Host> host) {
    host_ = std::move(host);
    // A fade takes no messages, but it waits between its steps.
    SetWaitHook([] { Get().Serve(); });
    host_->SetCursorVisible(IsCursorVisible());
    if (!windows_.empty()) Describe(*windows_.back());
}

void Desktop::Serve() {
    dispatched_ = nullptr;
    if (windows_.empty()) return;
    if (host_ && TicksSince(inputReadAt_) >= kInputIntervalMs) {
        inputReadAt_ = Ticks();
        host_->ReadInput();
    }
    // Without a host the pictures are counted all the same, once a refresh as they would be shown.
    const std::uint64_t refresh = RefreshAt(Ticks());
    if (refresh != presentedRefresh_) PresentNow();
    if (host_ && std::exchange(beaconRefresh_, refresh) != refresh && windows_.back()->beacon_->WasCalled())
        host_->RaiseWindow();
}

void Desktop::PresentNow() {
    Bitmap& frame = Screen::Get().GetFrameBuffer();
    if (windows_.empty() || !frame.HasChanged()) return;
    presentedRefresh_ = RefreshAt(Ticks());
    const Rect changed = frame.TakeChangedArea();
    if (!host_ || host_->Present(frame, changed)) ++shownPictures_;
}

std::uint64_t GetShownPictures() { return Desktop::Get().GetShownPictures(); }

std::optional<Message> Desktop::WaitForMessage(Deadline due) {
    Serve();
    if (std::optional<Message> message = Peek()) return message;
    if (!host_ || windows_.empty()) {
        // Nothing can come meanwhile, so the wait goes straight to the moment that is due.
        if (const std::uint32_t sleep = due.MillisecondsFrom(Ticks(), kLongestSleepMs)) Wait(sleep);
        Serve();
        return Peek();
    }
    const std::uint32_t now = Ticks();
    const std::uint32_t sleep = TimeToSleep(due, now);
    if (sleep == 0) return std::nullopt;
    if (IsClockRunByHand()) {
        Wait(sleep);
    } else {
        const bool came = host_->WaitForInput(TimeUntilTick(now + sleep));
        // The input is as good as read then. What woke the host is read at once, or it would wake it again.
        inputReadAt_ = Ticks();
        if (came) host_->ReadInput();
    }
    Serve();
    return Peek();
}

std::uint32_t Desktop::TimeToSleep(Deadline due, std::uint32_t now) const {
    // A change that came after this refresh was shown waits for the next one.
    if (Screen::Get().GetFrameBuffer().HasChanged())
        due = Earliest(due, Deadline::At(static_cast<std::uint32_t>(StartOfRefresh(RefreshAt(now) + 1))));
    return due.MillisecondsFrom(now, kLongestSleepMs);
}

std::error_code Desktop::Add(Window& window) {
    windows_.push_back(&window);
    if (!Describe(window)) {
        Remove(window);
        return DisplayError::NoHostDisplay;
    }
    if (!std::exchange(active_, true)) window.Send({.kind = MessageKind::ActivateApp, .active = true});
    return {};
}

void Desktop::Remove(Window& window) {
    std::erase_if(queue_, [&](const QueuedMessage& queued) { return queued.message.window == &window; });
    if (std::erase(windows_, &window) == 0) return;
    window.beacon_.reset();
    if (!windows_.empty()) {
        Describe(*windows_.back());
    } else {
        active_ = false;
        if (host_) host_->CloseWindow();
    }
}

bool Desktop::Shows(const Window& window) const {
    return std::find(windows_.begin(), windows_.end(), &window) != windows_.end();
}

bool Desktop::Describe(Window& window) {
    if (!host_ || windows_.empty() || windows_.back() != &window) return true;
    // The old beacon goes first, in case the name is the same.
    window.beacon_.reset();
    window.beacon_ = std::make_unique<Beacon>(Window::BeaconName(window.GetClassName(), window.GetTitle()));
    return host_->OpenWindow(window);
}

void Desktop::Activate(bool active) {
    if (windows_.empty() || std::exchange(active_, active) == active) return;
    PostToFront({.kind = MessageKind::ActivateApp, .active = active});
    if (!active) return;
    if (IsIndexed(Screen::Get().GetMode().format)) PostToFront({.kind = MessageKind::QueryNewPalette});
    windows_.back()->Invalidate(false);
}

void Desktop::PostToFront(Message message) {
    if (windows_.empty()) return;
    message.window = windows_.back();
    Post(message);
}

std::optional<Message> Desktop::Peek() const {
    if (!queue_.empty()) return queue_.front().message;
    for (Window* window : windows_)
        if (window->NeedsPaint()) return Message{.window = window, .kind = MessageKind::Paint};
    return std::nullopt;
}

std::optional<Message> Desktop::DispatchNext() {
    const std::optional<Message> message = Peek();
    if (!message) return std::nullopt;
    InputState input = live_;
    if (!queue_.empty()) {
        input = queue_.front().input;
        queue_.pop_front();
    }
    // Procedures may throw, and may dispatch messages themselves.
    struct Dispatching {
        InputState*& current;
        InputState* outer;
        ~Dispatching() { current = outer; }
    } dispatching{dispatched_, std::exchange(dispatched_, &input)};
    if (message->window) message->window->Send(*message);
    return message;
}

void Desktop::Drop(MessageKind first, MessageKind last) {
    if (host_) host_->ReadInput();
    std::erase_if(queue_, [&](const QueuedMessage& queued) {
        return queued.message.kind >= first && queued.message.kind <= last;
    });
}

int Desktop::AddToCursorCount(int change) {
    cursorCount_ += change;
    if (host_) host_->SetCursorVisible(IsCursorVisible());
    return cursorCount_;
}

}  // namespace platform
