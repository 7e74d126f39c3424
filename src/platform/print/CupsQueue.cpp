/*
 * Sends PDF documents to the default CUPS printer. OpenDefault finds the printer and the
 * constructor reads its paper size; after that, CreateJob must succeed before each SendDocument. A
 * job_ above 0 is a job still open, which the destructor or the next CreateJob cancels.
 */
#include "platform/print/CupsQueue.h"

#include <cups/cups.h>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// SendDocument asks goOn before each piece, so this bounds how much is sent after a wish to stop:
// 150 KB go out as 64, 64 and 22.
constexpr size_t kPieceBytes = size_t{64} * 1024;

std::error_code Refused() { return make_error_code(std::errc::io_error); }

}  // namespace

struct CupsQueue::Destination {
    explicit Destination(cups_dest_t* found) : printer(found) {}
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        cupsFreeDests(1, printer);
        // Drops the library's connection, so that the next job finds the server afresh.
        cupsSetServer(nullptr);
    }

    cups_dest_t* printer;
};

std::unique_ptr<CupsQueue> CupsQueue::OpenDefault() {
    auto destination = std::make_unique<Destination>(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!destination->printer) return nullptr;
    return std::unique_ptr<CupsQueue>(new CupsQueue(std::move(destination)));
}

CupsQueue::CupsQueue(std::unique_ptr<Destination> destination) : destination_(std::move(destination)) {
    cups_dest_t* printer = destination_->printer;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, printer);
    if (!info) return;
    cups_size_t size{};
    // A size whose margins leave no printable area is ignored, and paper_ then stays as it was.
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, printer, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > size.left + size.right && size.length > size.top + size.bottom)
        paper_ = {size.width, size.length, size.left, size.top, size.right, size.bottom};
    cupsFreeDestInfo(info);
}

CupsQueue::~CupsQueue() { CancelJob(); }

std::error_code CupsQueue::CreateJob(const std::string& title) {
    CancelJob();
    cups_dest_t* printer = destination_->printer;
    // The page is already laid out inside the margins, so the printer must not shrink it again.
    printer->num_options = cupsAddOption("print-scaling", "none", printer->num_options, &printer->options);
    job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, printer->name, title.c_str(), printer->num_options, printer->options);
    return job_ > 0 ? std::error_code() : Refused();
}

std::error_code CupsQueue::SendDocument(std::string_view pdf, const std::function<bool()>& goOn) {
    const char* name = destination_->printer->name;
    // The server prints a last document at once, even half of one; so the job stays open until all has arrived.
    const auto start = [&](const char* format, bool last) {
        return cupsStartDocument(CUPS_HTTP_DEFAULT, name, job_, nullptr, format, last) == HTTP_STATUS_CONTINUE;
    };
    // The successful IPP codes come first in order, up to this one, so a job with substituted or
    // conflicting options still counts as accepted.
    const auto finish = [&] { return cupsFinishDocument(CUPS_HTTP_DEFAULT, name) <= IPP_STATUS_OK_CONFLICTING; };

    std::error_code error = start(CUPS_FORMAT_PDF, false) ? std::error_code() : Refused();
    while (!pdf.empty() && !error) {
        const size_t count = std::min(pdf.size(), kPieceBytes);
        if (!goOn())
            error = make_error_code(std::errc::operation_canceled);
        else if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), count) != HTTP_STATUS_CONTINUE)
            error = Refused();
        pdf.remove_prefix(count);
    }
    // The request is finished even after an error, but the first error is kept, so that a
    // cancelled job is not reported as an I/O error.
    if (!finish() && !error) error = Refused();
    // An empty last document closes the job and lets it print.
    if (!error && !(start(nullptr, true) && finish())) error = Refused();

    if (error) CancelJob();
    // CancelJob needs the number, so it is cleared only now. After success this keeps the
    // destructor from cancelling a job that the server already has.
    job_ = 0;
    return error;
}

void CupsQueue::CancelJob() {
    if (job_ > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_->printer->name, job_, 0);
    job_ = 0;
}

}  // namespace platform
