/*
 * Turns a 32-bit picture into a packed bitmap in one block: the constructor writes the header and
 * then the converted rows, and GetPixels reads the size back from that header, so the block is the
 * only state.
 */
#include "framework/print/QxPrintBitmap.h"

#include <cstring>

#include "engine/blit/LumoPixelBuffer.h"
#include "platform/system/LittleEndian.h"

namespace {

using platform::LoadLittleEndian;
using platform::PrinterBitmap;
using platform::StoreLittleEndian;

/// Where the header's fields stand. Those that are not named are 0.
enum Field : size_t {
    kSize = 0,
    kWidth = 4,
    kHeight = 8,
    kPlanes = 12,
    kBitCount = 14,
    kResolutionX = 24,
    kResolutionY = 28,
};

constexpr uint32_t kHeaderSize = 40;
constexpr size_t kSpareBytes = 1024;
constexpr uint16_t kBitsPerPixel = 24;
// 300 dots per inch divided by 0.0254 metres per inch, rounded.
constexpr int32_t kPixelsPerMetre = 11811;

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kPaperWhite = 0xFFFFFF;

void WriteHeader(std::span<uint8_t> block, int32_t width, int32_t height) {
    StoreLittleEndian(block, kSize, kHeaderSize);
    StoreLittleEndian(block, kWidth, width);
    StoreLittleEndian(block, kHeight, height);
    StoreLittleEndian(block, kPlanes, uint16_t{1});
    StoreLittleEndian(block, kBitCount, kBitsPerPixel);
    StoreLittleEndian(block, kResolutionX, kPixelsPerMetre);
    StoreLittleEndian(block, kResolutionY, kPixelsPerMetre);
}

}  // namespace

QxPrintBitmap::QxPrintBitmap(const LumoPixelBuffer& picture) {
    const size_t rowBytes = PrinterBitmap::RowBytes(picture.width);
    // resize fills with zeros, which supplies the unnamed header fields, any row padding and the
    // spare bytes.
    block_.resize(kHeaderSize + rowBytes * picture.height + kSpareBytes);
    WriteHeader(block_, picture.width, picture.height);

    for (int y = 0; y < picture.height; ++y) {
        // A positive height means that the bottom row is stored first: of 480 rows, row 0 goes to
        // place 479.
        uint8_t* out = &block_[kHeaderSize + (picture.height - 1 - y) * rowBytes];
        for (int x = 0; x < picture.width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, picture.GetAddress(x, y), sizeof pixel);
            // The mask ignores the top byte, so 0xFFFF00FF counts as magenta too.
            if ((pixel & kPaperWhite) == kMagenta) pixel = kPaperWhite;
            // Lowest byte first: 0x112233 is stored as 33, 22, 11.
            for (const int shift : {0, 8, 16}) *out++ = static_cast<uint8_t>(pixel >> shift);
        }
    }
}

PrinterBitmap QxPrintBitmap::GetPixels() const {
    const auto width = LoadLittleEndian<int32_t>(block_, kWidth);
    const auto height = LoadLittleEndian<int32_t>(block_, kHeight);
    // The view leaves out the spare bytes and must not outlive the block.
    return {width, height, GetBlock().subspan(kHeaderSize, PrinterBitmap::RowBytes(width) * height)};
}
