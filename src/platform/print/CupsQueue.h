#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

/// An upright sheet and its unprintable margins, in hundredths of a millimetre.
struct Paper {
    static constexpr int kUnitsPerInch = 2540;

    int width = 21000;
    int height = 29700;
    int left = 635;
    int top = 635;
    int right = 635;
    int bottom = 635;
};

/// One CUPS print queue, with at most one open job. A job that was created and never sent is cancelled.
class CupsQueue {
public:
    /// None when CUPS is not running or has no default printer.
    static std::unique_ptr<CupsQueue> OpenDefault();

    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    /// The queue's default paper; A4 with quarter-inch margins when it names none.
    const Paper& GetPaper() const { return paper_; }

    std::error_code CreateJob(const std::string& title);
    /// Closes the job with a PDF document, asking `goOn` between pieces. On failure the job is cancelled.
    std::error_code SendDocument(std::string_view pdf, const std::function<bool()>& goOn);
    void CancelJob();

private:
    struct Destination;

    explicit CupsQueue(std::unique_ptr<Destination> destination);

    std::unique_ptr<Destination> destination_;
    Paper paper_;
    int job_ = 0;
};

}  // namespace platform
