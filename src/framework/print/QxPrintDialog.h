#pragma once

#include <string>
#include <string_view>

/// What a print job needs of a progress dialog, and how such a dialog behaves. The framework has no window for it; a
/// game that wants one supplies the window's side and passes its events to `PrintDialogProc`.
class QxPrintDialog {
public:
    enum class Item { Cancel = 2, Document = 10001, Printer = 10002, Status = 10003 };
    enum class Event { Init, Command, Other };

    explicit QxPrintDialog(std::string_view printer = {}, std::string_view port = {})
        : printer_(printer), port_(port) {}
    QxPrintDialog(const QxPrintDialog&) = delete;
    QxPrintDialog& operator=(const QxPrintDialog&) = delete;
    virtual ~QxPrintDialog() = default;

    /// Answers whether it handled the event. Any command cancels the job.
    bool PrintDialogProc(Event event);
    bool IsAborted() const { return aborted_; }

    /// Does nothing once the window is closed.
    virtual void SetItemText(Item item, std::string_view text) = 0;

protected:
    virtual void FocusItem(Item item) = 0;
    virtual void CenterOnScreen() = 0;
    virtual void CloseWindow() = 0;

private:
    std::string printer_;
    std::string port_;
    bool aborted_ = false;
};
