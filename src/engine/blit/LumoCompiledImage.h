#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/blit/LumoCompFormat.h"
#include "engine/blit/LumoPixelBuffer.h"

/// A record that draws (a fill, a copy or a masked group), with its place. Like the records, it counts in bytes.
struct LumoCompRun {
    std::uint32_t data;  ///< Where the pattern or the pixels lie in the image. Keep masks lie `count` bytes further on.
    std::uint16_t y;
    std::uint16_t start;
    std::uint16_t count;
    LumoCompCode code;
};

/// A picture kept as drawing records, row by row: skip, fill, copy, masked group. Drawing it (`LumoBlit::Play`) costs
/// nothing where it is transparent.
///
/// The bytes are also a file format (LumoCompFormat.h). They are read through once, when the image is made, which both
/// checks them and lists their runs; so the players neither check nor parse.
class LumoCompiledImage {
public:
    /// Fills `bits` with one bit for each pixel of row `y`, set where it is opaque, the first pixel in the top bit of
    /// the first byte. `bits` is a whole number of 32-bit words and comes cleared; bits past the width do not count.
    /// It is called once for each row, from the top down.
    using RowMask = std::function<void(int y, std::span<std::uint8_t> bits)>;

    /// Compiles the opaque pixels of `source`; without `rowMask` all are. Throws `LumoError` (bad pixmap source) when
    /// the source has no pixels, a depth other than 8, 16 and 32, or a height or row bytes above 32,767.
    static LumoCompiledImage Compile(const LumoPixelBuffer& source, const RowMask& rowMask = {});

    /// Compiles the pixels that are set in `mask`. Throws `LumoError` (bad mask) unless that has pixels, one bit each,
    /// and the source's size.
    static LumoCompiledImage Compile(const LumoPixelBuffer& source, const LumoPixelBuffer& mask);

    /// Takes a stored image. Throws `LumoError` (bad format) unless its header, row table and records are all sound.
    static LumoCompiledImage Load(std::vector<std::uint8_t> bytes);

    /// The image as it is stored.
    std::span<const std::uint8_t> GetBytes() const { return bytes_; }

    /// All runs, row by row and from left to right; or those of the rows from `top` up to `bottom`.
    std::span<const LumoCompRun> GetRuns() const { return runs_; }
    std::span<const LumoCompRun> GetRuns(int top, int bottom) const;

    int GetWidth() const { return header_.width; }
    int GetHeight() const { return header_.height; }
    int GetDepth() const { return header_.depth; }

private:
    LumoCompiledImage() = default;

    LumoCompHeader header_{};
    std::vector<std::uint8_t> bytes_;
    std::vector<LumoCompRun> runs_;
};

/// The raw value of a pixel of the image; nothing when it is transparent or lies outside.
std::optional<std::uint32_t> LumoCompReadPixel(const LumoCompiledImage& image, int x, int y);
