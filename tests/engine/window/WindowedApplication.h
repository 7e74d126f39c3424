/*
 * Gives window tests an application with a display and records what reaches them on two paths.
 * Mouse and keyboard messages go from their notifiers to a recorder, whose callback stores them
 * with their events. Messages that arrive at the application itself are noted in a second list and
 * then passed to the base class. A test pumps the queue until it is empty and then compares either
 * record.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/LumoWindowState.h"
#include "engine/window/LumoApplication.h"
#include "engine/window/LumoWinDisplay.h"
#include "platform/display/Input.h"
#include "platform/display/MessageQueue.h"
#include "support/MessageRecorder.h"

inline void PrintTo(const LumoEvent& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind) << ", modifiers " << event.modifiers << ", key "
         << static_cast<int>(event.specialKey) << ", character " << int{event.character} << ", at " << event.x << ","
         << event.y << "}";
}

/// An application with a display, and a record of what they hear.
class WindowedApplication : public LumoApplication {
public:
    using Input = std::pair<LumoMessage, LumoEvent>;

    explicit WindowedApplication(const char* title = "Window test") {
        LumoWinStoreStartInfo();
        display = std::make_unique<LumoWinDisplay>(this, std::make_unique<LumoDisplayCanvas>(), title);
        // Drops what the making of the display sent here, so that the first TakeTargeted starts
        // after construction.
        targeted_.clear();
        GetEventManager().GetMouseNotifier().AddSubscriber(&inputRecorder);
        GetEventManager().GetKeyboardNotifier().AddSubscriber(&inputRecorder);
        inputRecorder.onMessage = [this](LumoMessage message, void* event) {
            // The cast relies on both notifiers passing a LumoEvent, which is stored by value.
            input.emplace_back(message, *static_cast<LumoEvent*>(event));
        };
    }

    void ListenToMessage(LumoMessage message, void* parameter) override {
        targeted_.push_back(message);
        LumoApplication::ListenToMessage(message, parameter);
    }

    /// Runs passes until no message waits.
    static void Pump() {
        while (platform::PeekMessage()) LumoPeriodical::RunAll();
    }

    /// What has come along the chain of targets since the last call.
    std::vector<LumoMessage> TakeTargeted() { return std::exchange(targeted_, {}); }

    MessageRecorder inputRecorder;
    std::vector<Input> input;  ///< From the mouse and keyboard notifiers.
    std::unique_ptr<LumoWinDisplay> display;

private:
    std::vector<LumoMessage> targeted_;
};
