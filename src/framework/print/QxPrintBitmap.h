#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/print/PrinterContext.h"

struct LumoPixelBuffer;

/// A picture that is ready to print: a packed device-independent bitmap of 24 bits at 300 dots per inch. Its block
/// holds a header of 40 bytes, no colour table, the rows as `platform::PrinterBitmap` has them, and 1024 spare zeros.
class QxPrintBitmap {
public:
    /// The picture is 32 bits deep. Its magenta, which is transparent on screen, becomes the white of bare paper.
    explicit QxPrintBitmap(const LumoPixelBuffer& picture);

    std::span<const uint8_t> GetBlock() const { return block_; }

    /// A view of the block.
    platform::PrinterBitmap GetPixels() const;

private:
    std::vector<uint8_t> block_;
};
