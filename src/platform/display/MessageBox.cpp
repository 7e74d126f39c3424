/*
 * Records each box, then takes the answer from the responder, from the host's window or from a
 * default, in that order.
 */
#include "platform/display/MessageBox.h"

#include <utility>

#include "platform/display/Desktop.h"
#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

struct MessageBoxes {
    std::function<MessageBoxAnswer(const MessageBox&)> responder;
    std::vector<MessageBox> shown;
};

constinit ProcessWide<MessageBoxes> boxes;

}  // namespace

MessageBoxAnswer ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxButtons buttons) {
    const MessageBox box{std::string(text), std::string(caption), buttons};
    boxes->shown.push_back(box);
    // A responder takes the desktop's place entirely: nothing is presented and the host is not
    // asked.
    if (boxes->responder) return boxes->responder(box);

    Desktop& desktop = Desktop::Get();
    // Brings the picture up to date first, since none is shown while the box waits.
    desktop.PresentNow();
    // A host may also give no answer, which ends in the same default as having no host.
    const std::optional<MessageBoxAnswer> answer = desktop.GetHost() ? desktop.GetHost()->Ask(box) : std::nullopt;
    return answer.value_or(buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel);
}

void AnswerMessageBoxes(std::function<MessageBoxAnswer(const MessageBox&)> responder) {
    boxes->responder = std::move(responder);
}

const std::vector<MessageBox>& ShownMessageBoxes() { return boxes->shown; }

}  // namespace platform
