#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageBoxButtons { Ok, RetryCancel };
enum class MessageBoxAnswer { Ok, Retry, Cancel };

struct MessageBox {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

/// Shows a warning above the program's window and waits for the answer; no message is dispatched meanwhile.
/// When there is nobody to ask, the answer is `Ok` or `Cancel`, so that a retry loop ends.
MessageBoxAnswer ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxButtons buttons);

/// Has `responder` answer every box from now on in place of the user.
void AnswerMessageBoxes(std::function<MessageBoxAnswer(const MessageBox&)> responder);

/// Every box shown so far, oldest first.
const std::vector<MessageBox>& ShownMessageBoxes();

}  // namespace platform
