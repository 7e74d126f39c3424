#include "platform/display/MessageQueue.h"

#include "platform/display/Desktop.h"
#include "platform/system/Clock.h"

namespace platform {

void PostMessage(const Message& message) { Desktop::Get().Post(message); }

std::optional<Message> PeekMessage() {
    Desktop& desktop = Desktop::Get();
    desktop.Serve();
    std::optional<Message> message = desktop.Peek();
    if (!message) Wait(1);
    return message;
}

std::optional<Message> DispatchNextMessage() { return Desktop::Get().DispatchNext(); }

void DropMessages(MessageKind first, MessageKind last) { Desktop::Get().Drop(first, last); }

}  // namespace platform
