#pragma once

#include <optional>

#include "platform/display/Message.h"
#include "platform/system/Deadline.h"

namespace platform {

/// Appends a message to the program's queue.
void PostMessage(const Message& message);

/// The next message, left where it is. A window that needs painting gets its `Paint` once nothing else waits.
///
/// This is where the host's input is read and the picture is shown. Never waits.
std::optional<Message> PeekMessage();

/// As `PeekMessage`, but with no message to give it sleeps until one comes, or until the picture or `due` falls due,
/// whichever is first; then it peeks again. This is what keeps the main loop from using up a processor, and from waking
/// while nothing changes. Without a host, where nothing can come, the time until `due` passes, 100 ms at most.
std::optional<Message> WaitForMessage(Deadline due);

/// Removes the next message, hands it to the procedure of its window, if it has one, and returns it. Never waits.
///
/// Until the procedure returns, waits or peeks, the cursor, the buttons and the keys read as they stood when the
/// message was posted, so a click keeps its place however long it was queued.
std::optional<Message> DispatchNextMessage();

/// Drops, unhandled, every waiting message with a kind from `first` to `last`; input that the host still holds too.
void DropMessages(MessageKind first, MessageKind last);

}  // namespace platform
