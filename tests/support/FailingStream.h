#pragma once

#include <optional>

#include "engine/core/LumoError.h"
#include "engine/stream/LumoMemoryStream.h"

/// A memory stream on a bad disk: one of its reads, writes and resizes throws OsError and does nothing.
class FailingStream : public LumoMemoryStream {
public:
    using LumoMemoryStream::LumoMemoryStream;

    /// Lets that many operations succeed, and fails the next.
    void FailAfter(int operations) { countdown_ = operations; }
    bool HasFailed() const { return failed_; }

    void Read(void* buffer, size_t count) override {
        Count();
        LumoMemoryStream::Read(buffer, count);
    }
    void Write(const void* buffer, size_t count) override {
        Count();
        LumoMemoryStream::Write(buffer, count);
    }
    void SetSize(uint32_t size) override {
        Count();
        LumoMemoryStream::SetSize(size);
    }

private:
    void Count() {
        if (!countdown_ || (*countdown_)-- != 0) return;
        failed_ = true;
        throw LumoError(LumoErrorCode::OsError);
    }

    std::optional<int> countdown_;
    bool failed_ = false;
};
