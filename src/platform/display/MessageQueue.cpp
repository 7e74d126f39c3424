/*
 * Passes each call on to the one `Desktop`, which holds the queue.
 */
#include "platform/display/MessageQueue.h"

#include "platform/display/Desktop.h"

namespace platform {

void PostMessage(const Message& message) { Desktop::Get().Post(message); }

std::optional<Message> PeekMessage() {
    Desktop& desktop = Desktop::Get();
    // Serving comes first, so that input which the host has just delivered can already be the
    // message returned.
    desktop.Serve();
    return desktop.Peek();
}

std::optional<Message> WaitForMessage(Deadline due) { return Desktop::Get().WaitForMessage(due); }

std::optional<Message> DispatchNextMessage() { return Desktop::Get().DispatchNext(); }

void DropMessages(MessageKind first, MessageKind last) { Desktop::Get().Drop(first, last); }

}  // namespace platform
