/*
 * Draws random and hand-laid pictures through the blitter and compares the whole destination
 * buffer, row padding included, with what slow loops over single pixels produce. A picture goes
 * through LumoBlit::Copy directly and through LumoBlit::Play after compiling, while stored images
 * are written byte by byte and only played. Each check places a draw on noise, copies that noise
 * for every contender, runs the reference loop and then the library. The globals for video memory
 * depth, 5-6-5 layout and colour tables steer both sides, so they are set through scoped values
 * around the calls that read them. The last tests pin clipping, span filling and the blend tables
 * to values worked out by hand.
 */
#include "engine/blit/LumoBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoBlitTargets.h"
#include "engine/blit/LumoCompiledImage.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/blit/LumoSpans.h"
#include "engine/core/LumoScope.h"
#include "support/Errors.h"
#include "support/InstructionSets.h"

namespace {

constexpr WideLoops kBlitLoops{LumoBlit::GetBuiltTargets, LumoBlit::GetChosenTarget};

using LumoCompFormat::kGroupPixels;

/// Pixels in a block of exactly their size, so that a sanitizer sees any step past the last.
class Picture {
public:
    // The last row gets no padding, so the block ends with the last pixel: 3 by 2 pixels of 16
    // bits with 4 bytes of padding have rows of 10 bytes but only 16 bytes in all.
    Picture(int width, int height, int depth, int rowPadding = 0)
        : shape_{nullptr, width, height, depth, (width * depth + 7) / 8 + rowPadding},
          bytes_(static_cast<size_t>(shape_.rowBytes * height - rowPadding)) {}

    // The pointer is filled in on each call and never kept in shape_, so a copied Picture hands
    // out its own bytes and not those of the one it was copied from.
    LumoPixelBuffer GetBuffer() {
        LumoPixelBuffer buffer = shape_;
        buffer.pixels = bytes_.data();
        return buffer;
    }
    LumoRect GetBounds() const { return {0, 0, shape_.width, shape_.height}; }
    std::vector<uint8_t>& GetBytes() { return bytes_; }

    // In 1-bit rows the leftmost pixel is the high bit, and in 4-bit rows an even x is the high
    // half of its byte. Wider pixels are copied into the low bytes of a zeroed value, which relies
    // on little-endian order: bytes 34 12 read as 0x1234. The coordinates must lie inside the
    // picture.
    uint32_t Get(int x, int y) {
        const uint8_t* const address = GetBuffer().GetAddress(x, y);
        if (shape_.depth == 1) return *address >> (7 - x % 8) & 1;
        if (shape_.depth == 4) return x % 2 ? *address & 15 : *address >> 4;
        uint32_t value = 0;
        std::memcpy(&value, address, shape_.depth / 8);
        return value;
    }
    // Works from 8 bits up only: at 1 or 4 bits the byte count is 0 and nothing is written. Bits
    // of the value above the pixel's width are dropped.
    void Set(int x, int y, uint32_t value) { std::memcpy(GetBuffer().GetAddress(x, y), &value, shape_.depth / 8); }

private:
    // Must stay declared before bytes_, whose size is computed from it. Its pixel pointer stays
    // null.
    LumoPixelBuffer shape_;
    std::vector<uint8_t> bytes_;
};

using Bytes = std::vector<uint8_t>;

/// A record of a stored image, which need not be one that the compiler would make.
struct StoredRecord {
    LumoCompCode code = LumoCompCode::Skip;
    int pixels = 0;
    uint32_t pattern = 0;  ///< Of a fill.
    Bytes data;            ///< Of a copy or a group.
    Bytes keep;            ///< Of a group.
};

/// An image as a data file may hold it, laid out here by hand.
struct StoredImage {
    int width;
    int depth;
    // The records of a row may cover less than the width, or run past it by the tail of a group.
    std::vector<std::vector<StoredRecord>> rows;

    LumoRect GetBounds() const { return {0, 0, width, static_cast<int>(rows.size())}; }

    // Lays out four 16-bit numbers and a 32-bit zero, then one 32-bit offset for each row, then
    // the records. With one row the table sits at byte 12 and the row's records start at 16.
    Bytes Write() const {
        Bytes bytes;
        // The address is taken after the resize, since growing the vector may move its bytes.
        const auto put = [&](auto value) {
            bytes.resize(bytes.size() + sizeof value);
            std::memcpy(&bytes[bytes.size() - sizeof value], &value, sizeof value);
        };
        const auto append = [&](const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
        const auto putCode = [&](LumoCompCode code) {
            // The code follows a 32-bit count of filler bytes and the filler itself, and must land
            // on a multiple of 4. At size 22 the count ends at 26, so 2 filler bytes put the code
            // at 28. The subtraction wraps in unsigned arithmetic, which keeps the remainder
            // right.
            const uint32_t padding = -(bytes.size() + 4) % 4;
            put(padding);
            bytes.resize(bytes.size() + padding, 0xEE);
            put(code);
        };

        const int size = depth / 8;
        for (const int value : {static_cast<int>(rows.size()), width, width * size, depth}) put(int16_t(value));
        put(uint32_t{0});
        const size_t table = bytes.size();
        // Room for the table is reserved first because a row's offset is known only once the rows
        // before it are written. It is then filled in by index, as the vector may have moved
        // meanwhile.
        bytes.resize(table + 4 * rows.size());
        for (size_t y = 0; y < rows.size(); ++y) {
            const auto offset = static_cast<uint32_t>(bytes.size());
            std::memcpy(&bytes[table + 4 * y], &offset, 4);
            for (const StoredRecord& record : rows[y]) {
                putCode(record.code);
                const int count = record.pixels * size;
                put(int16_t(count));
                if (record.code == LumoCompCode::Fill) put(record.pattern);
                // A group states its length a second time, in units of 4 bytes: 8 pixels of 8 bits
                // give a byte count of 8 and a group count of 2.
                if (record.code == LumoCompCode::Group) put(int32_t(count / 4));
                // Skips and fills leave both vectors empty, so for them these two lines add
                // nothing.
                append(record.data);
                append(record.keep);
            }
            putCode(LumoCompCode::EndOfRow);
        }
        return bytes;
    }
};

class LumoBlitTest : public testing::Test {
protected:
    // Colour parts stay within 0 to 31 so that three of them, mixed, always index inside the
    // table: at most 31 * 1024 + 31 * 32 + 31 = 32767.
    LumoBlitTest() {
        for (LumoTranslatorEntry& entry : entries_) entry = {Byte(31), Byte(31), Byte(31)};
        for (uint8_t& index : table555_) index = Byte(255);
    }

    // Both ends are included, and high must not be below low, since a span of 0 would divide by
    // zero. Every call advances the one generator, so an added or reordered call changes all the
    // random cases after it in the same test.
    int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
    uint8_t Byte(int high) { return static_cast<uint8_t>(Between(0, high)); }

    // Padding of 0, 4 or 8 bytes is filled with noise as well, so a draw that strays into it shows
    // up when whole buffers are compared.
    Picture MakeNoise(int width, int height, int depth) {
        Picture picture(width, height, depth, 4 * Between(0, 2));
        for (uint8_t& byte : picture.GetBytes()) byte = Byte(255);
        return picture;
    }

    /// Stretches of the key, of one colour, of noise and of speckles: every kind of record, long and short.
    void AddRuns(Picture& picture, uint32_t key) {
        const LumoRect bounds = picture.GetBounds();
        for (int y = 0; y < bounds.bottom; ++y) {
            // The inner loop moves x on. A stretch is at least one pixel long, so this ends.
            for (int x = 0; x < bounds.right;) {
                const int kind = Between(0, 3);
                const uint32_t color = picture.Get(x, y);
                // Half the stretches are at most 12 pixels and the rest at most 90, cut at the
                // right edge. Kind 3 changes nothing and so leaves the noise in place.
                for (const int end = std::min(bounds.right, x + Between(1, Between(0, 1) ? 12 : 90)); x < end; ++x) {
                    if (kind == 0 || (kind == 1 && Between(0, 1))) picture.Set(x, y, key);
                    if (kind == 2) picture.Set(x, y, color);
                }
            }
        }
    }

    // The level is the target's share in fifteenths: 0 gives the source and 15 the target, rounded
    // down. At level 5, 200 over 100 gives (200 * 10 + 100 * 5) / 15 = 166.
    uint32_t Blend(int depth, uint32_t a, uint32_t b, uint32_t level) const {
        const auto mix = [level](uint32_t source, uint32_t target) {
            return (source * (15 - level) + target * level) / 15;
        };
        // Each colour part is mixed on its own and shifted back, so no carry or remainder reaches
        // its neighbour.
        const auto field = [&](int shift, uint32_t bits) { return mix(a >> shift & bits, b >> shift & bits) << shift; };
        // The top byte is the target's own and is not mixed.
        if (depth == 32) return (b & 0xFF000000) | field(16, 255) | field(8, 255) | field(0, 255);
        // In the 5-6-5 layout green is mixed from its upper five bits only, so bit 5 of the result
        // is 0. In 5-5-5 bit 15 comes out 0.
        if (depth == 16)
            return (LumoUse565 ? field(11, 31) | field(6, 31) : field(10, 31) | field(5, 31)) | field(0, 31);
        // Bytes are palette indexes, so their colours are mixed instead, and the table turns the
        // mixed colour back into an index.
        const LumoTranslatorEntry s = entries_[a], t = entries_[b];
        return table555_[mix(s.red, t.red) * 1024 + mix(s.green, t.green) * 32 + mix(s.blue, t.blue)];
    }

    // The rectangle is in the source's coordinates, and its top left corner goes to (x, y) in the
    // target even when that corner lies outside the source. The mask, if there is one, is
    // addressed like the source and belongs to the caller.
    struct Draw {
        LumoRect rect;
        int x;
        int y;
        std::optional<uint32_t> key;
        std::optional<int> level;
        Picture* mask;
    };

    /// Where pixel (x, y) of a picture of the given size lands; nothing when the draw leaves it out.
    static std::optional<LumoPoint> Place(const Draw& draw, LumoRect bounds, int x, int y, Picture& target) {
        // With a rectangle starting at -5 and drawn at 0, source column 0 lands in column 5. The
        // part hanging out on the left still takes up room.
        const LumoPoint to{draw.x + x - draw.rect.left, draw.y + y - draw.rect.top};
        const LumoPoint from{x, y};
        if (!draw.rect.Contains(from) || !bounds.Contains(from) || !target.GetBounds().Contains(to)) return {};
        return to;
    }

    /// Puts an opaque pixel of the picture, at (x, y) in it, where the mask lets it and at the level it gives.
    void Put(Picture& target, LumoPoint to, uint32_t pixel, int x, int y, const Draw& draw) const {
        const int maskDepth = draw.mask ? draw.mask->GetBuffer().depth : 0;
        if (maskDepth == 1 && !draw.mask->Get(x, y)) return;
        // A 4-bit mask gives the level itself and overrides the draw's, while a 1-bit mask only
        // lets pixels through at the draw's level. A level of -1 stores the pixel unmixed.
        const int level = maskDepth == 4 ? static_cast<int>(draw.mask->Get(x, y)) : draw.level.value_or(-1);
        target.Set(to.x, to.y,
                   level < 0 ? pixel : Blend(target.GetBuffer().depth, pixel, target.Get(to.x, to.y), level));
    }

    /// What every kernel and player must come to.
    void DrawPixelByPixel(Picture& source, Picture& target, const Draw& draw) const {
        for (int y = draw.rect.top; y < draw.rect.bottom; ++y) {
            for (int x = draw.rect.left; x < draw.rect.right; ++x) {
                const auto to = Place(draw, source.GetBounds(), x, y, target);
                // Place is asked first, so Get never reads outside the source. An empty key
                // differs from every value, so then all pixels are drawn.
                if (to && source.Get(x, y) != draw.key) Put(target, *to, source.Get(x, y), x, y, draw);
            }
        }
    }

    /// What every player must make of a stored image, record by record. A plain draw stores bytes: a fill's pattern
    /// from the first byte it draws on, and a group's data over the destination's bits that its keep masks set. Video
    /// memory, and every other draw, take pixels: a fill's first, and a group's where its keep mask is 0.
    void DrawRecordsPixelByPixel(const StoredImage& image, Picture& target, const Draw& draw) const {
        const int size = image.depth / 8;
        const bool bytewise = !draw.mask && !draw.level && LumoVideoMemoryDepth == 0;
        const auto pixelOf = [size](const Bytes& bytes, int at) {
            uint32_t value = 0;
            std::memcpy(&value, &bytes[static_cast<size_t>(at * size)], static_cast<size_t>(size));
            return value;
        };
        for (int y = 0; y < image.GetBounds().bottom; ++y) {
            int start = 0;
            for (const StoredRecord& record : image.rows[static_cast<size_t>(y)]) {
                // The column of the first pixel drawn from this record, from which a bytewise fill
                // counts its pattern. It starts afresh with each record.
                std::optional<int> first;
                for (int x = start; x < start + record.pixels; ++x) {
                    const auto to = Place(draw, image.GetBounds(), x, y, target);
                    if (!to) continue;
                    first = first.value_or(x);
                    const int at = x - start;
                    switch (record.code) {
                        case LumoCompCode::Fill: {
                            const int offset = bytewise ? (x - *first) * size : 0;
                            uint32_t pixel = 0;
                            // Takes the pixel's bytes from the pattern, low byte first, going
                            // round every 4. For the pattern 0x04030201 in 16 bits, the first
                            // pixel is 0x0201, the second 0x0403 and the third 0x0201 again.
                            for (int byte = 0; byte < size; ++byte)
                                pixel |= (record.pattern >> 8 * ((offset + byte) % 4) & 0xFF) << 8 * byte;
                            Put(target, *to, pixel, x, y, draw);
                            break;
                        }
                        case LumoCompCode::Copy: Put(target, *to, pixelOf(record.data, at), x, y, draw); break;
                        case LumoCompCode::Group: {
                            const uint32_t data = pixelOf(record.data, at), keep = pixelOf(record.keep, at);
                            // Bytewise, a target byte of 0xA5 with keep mask 0x0F and data 0xF0
                            // becomes 0x05 | 0xF0 = 0xF5. Pixelwise, the same mask is not 0, so
                            // the target stays as it is.
                            if (bytewise)
                                target.Set(to->x, to->y, (target.Get(to->x, to->y) & keep) | data);
                            else if (keep == 0)
                                Put(target, *to, data, x, y, draw);
                            break;
                        }
                        default: break;
                    }
                }
                // Clipped and skipped pixels count too, or the records after them would shift
                // left.
                start += record.pixels;
            }
        }
    }

    // Marks each pixel that differs from the key as opaque, the leftmost in the high bit, then
    // loads the image from a copy of its bytes so that the loader is part of what is checked.
    // Without a key every pixel is opaque.
    static LumoCompiledImage Compile(Picture& picture, std::optional<uint32_t> key) {
        const LumoCompiledImage image =
            LumoCompiledImage::Compile(picture.GetBuffer(), [&](int y, std::span<uint8_t> bits) {
                for (int x = 0; x < picture.GetBounds().right; ++x)
                    if (picture.Get(x, y) != key) bits[x / 8] |= 0x80 >> x % 8;
            });
        return LumoCompiledImage::Load({image.GetBytes().begin(), image.GetBytes().end()});
    }

    /// Somewhere to draw a picture of the given size, on noise: whole and flush with the destination's last byte;
    /// whole; or any part, anywhere.
    std::pair<Draw, Picture> PlaceRandomly(LumoRect bounds, int depth, Picture* mask, bool blended) {
        const int placing = Between(0, 3);
        Draw draw{bounds, Between(0, 9), Between(0, 2), std::nullopt, std::nullopt, mask};
        // The target is sized before a partial draw picks its own position. With placing 0 the
        // picture's last pixel is also the target's last, so one step too far leaves the block.
        Picture target = MakeNoise(draw.x + bounds.right + placing, draw.y + bounds.bottom + placing, depth);
        if (placing >= 2) {
            draw.rect =
                LumoRect::At(Between(-5, bounds.right), Between(-1, bounds.bottom - 1), Between(0, 160), Between(1, 5));
            draw.x = Between(-40, 40);
            draw.y = Between(-1, 2);
        }
        if (blended) draw.level = Between(0, 15);
        return {draw, std::move(target)};
    }

    /// One random picture, drawn somewhere by its kernel and by its player.
    void CheckRandomDraw(int depth, int maskDepth, bool blended) {
        const int width = Between(1, 150), height = Between(1, 4);
        Picture source = MakeNoise(width, height, depth);
        // Without a mask depth this is a 1-bit picture that nobody uses. Otherwise it has the
        // source's size, as the reference loop reads it at source coordinates.
        Picture mask = MakeNoise(width, height, std::max(maskDepth, 1));
        // Taken before the runs are added, because they write it as the transparent colour.
        const uint32_t key = source.Get(0, 0);
        AddRuns(source, key);
        auto [draw, expected] = PlaceRandomly(source.GetBounds(), depth, maskDepth ? &mask : nullptr, blended);
        if (Between(0, 4) != 0) draw.key = key;
        // A key wider than a pixel matches none.
        if (depth < 32 && Between(0, 5) == 0) draw.key = key + (1u << depth);

        // The copies must be made before the reference loop draws on expected, so that all three
        // start from the same noise.
        Picture copied = expected, played = expected;
        DrawPixelByPixel(source, expected, draw);
        const LumoPixelBuffer maskBuffer = mask.GetBuffer();
        const LumoBlitOptions options{draw.level, maskDepth ? &maskBuffer : nullptr};
        // The reference loop ignores this depth: a picture that was compiled here must look the
        // same whether it is played to video memory or not.
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, Between(0, 2) == 0 ? depth : 0);

        LumoBlit::Copy(source.GetBuffer(), draw.rect, copied.GetBuffer(), draw.x, draw.y, draw.key, options);
        ASSERT_EQ(copied.GetBytes(), expected.GetBytes()) << "kernel";
        // Play takes no key, as the transparent pixels were already left out when the image was
        // compiled.
        LumoBlit::Play(Compile(source, draw.key), draw.rect, played.GetBuffer(), draw.x, draw.y, options);
        ASSERT_EQ(played.GetBytes(), expected.GetBytes()) << "player";
    }

    /// Records of every kind, long and short, with fill patterns and keep masks of any bytes at all.
    StoredImage MakeStoredImage(int width, int height, int depth) {
        const auto size = static_cast<size_t>(depth / 8);
        const auto noise = [&](int pixels) {
            Bytes bytes(static_cast<size_t>(pixels) * size);
            for (uint8_t& byte : bytes) byte = Byte(255);
            return bytes;
        };
        StoredImage image{width, depth, {}};
        for (int y = 0; y < height; ++y) {
            auto& row = image.rows.emplace_back();
            // Some rows end early.
            for (int x = 0; x < width && Between(0, 40) != 0;) {
                StoredRecord record;
                record.code = static_cast<LumoCompCode>(Between(0, 3));
                // At least one pixel and never past the right edge, unlike groups, which replace
                // this length below.
                record.pixels = Between(1, std::min(width - x, Between(0, 1) ? 12 : 90));
                switch (record.code) {
                    case LumoCompCode::Fill: record.pattern = static_cast<uint32_t>(random_()); break;
                    case LumoCompCode::Copy: record.data = noise(record.pixels); break;
                    case LumoCompCode::Group: {
                        // Whole groups of 8 pixels, the last of which may lie in the image by as few as 2.
                        const int room = (width - x + kGroupPixels - 2) / kGroupPixels;
                        // With one column left, (1 + 8 - 2) / 8 is 0 and no group fits. Another
                        // kind is then tried at the same x.
                        if (room == 0) continue;
                        record.pixels = kGroupPixels * Between(1, std::min(room, 3));
                        record.data = noise(record.pixels);
                        for (int pixel = 0; pixel < record.pixels; ++pixel) {
                            Bytes keep = noise(1);
                            // A quarter of the pixels are replaced whole, a quarter have every
                            // keep bit set, and half get random bits.
                            if (const int kind = Between(0, 3); kind < 2) std::ranges::fill(keep, kind ? 0xFF : 0);
                            record.keep.insert(record.keep.end(), keep.begin(), keep.end());
                        }
                        break;
                    }
                    default: break;
                }
                // A group may carry x past the width, which ends the row.
                x += record.pixels;
                row.push_back(std::move(record));
            }
        }
        return image;
    }

    /// One random stored image, drawn somewhere by its player.
    void CheckRandomStoredDraw(int depth, int maskDepth, bool blended) {
        const int width = Between(1, 150), height = Between(1, 4);
        const StoredImage stored = MakeStoredImage(width, height, depth);
        Picture mask = MakeNoise(width, height, std::max(maskDepth, 1));
        auto [draw, expected] = PlaceRandomly(stored.GetBounds(), depth, maskDepth ? &mask : nullptr, blended);
        // Must be set before the reference loop runs, since that loop reads it to choose between
        // bytes and pixels.
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, Between(0, 2) == 0 ? depth : 0);

        Picture played = expected;
        DrawRecordsPixelByPixel(stored, expected, draw);
        const LumoPixelBuffer maskBuffer = mask.GetBuffer();
        LumoBlit::Play(LumoCompiledImage::Load(stored.Write()), draw.rect, played.GetBuffer(), draw.x, draw.y,
                       {draw.level, maskDepth ? &maskBuffer : nullptr});
        ASSERT_EQ(played.GetBytes(), expected.GetBytes()) << "video memory depth " << LumoVideoMemoryDepth;
    }

    /// Many rounds of a check at every depth and layout, with every kind of mask, blended and not.
    template <class Check>
    void CheckEveryFormat(const Check& check) {
        constexpr std::pair<int, bool> kFormats[] = {{8, false}, {16, false}, {16, true}, {32, false}};
        // The generator is not reset between instruction sets, so each one gets pictures of its
        // own. One pass makes 4 * 3 * 200 = 2400 checks.
        ForEachInstructionSet(kBlitLoops, [&] {
            for (const auto& format : kFormats) {
                const LumoScopedValue layout(LumoUse565, format.second);
                for (const int maskDepth : {0, 1, 4}) {
                    for (int round = 0; round < 200; ++round) {
                        // A failed assertion only returns from the check itself. This wrapper
                        // stops the rounds there and names the case. Odd rounds blend.
                        ASSERT_NO_FATAL_FAILURE(check(format.first, maskDepth, round % 2))
                            << format.first << " bits, 5-6-5 " << format.second << ", mask " << maskDepth << ", round "
                            << round;
                    }
                }
            }
        });
    }

private:
    // The fixed seed, in a fixture made anew for each test, lets a failing round be repeated.
    std::mt19937 random_{1};
    std::array<LumoTranslatorEntry, 256> entries_;
    std::array<uint8_t, 32768> table555_;
    // Declared after the arrays they point into, so that the globals are put back before the
    // arrays are destroyed.
    LumoScopedValue<const LumoTranslatorEntry*> currentEntries_{LumoCurrentTranslatorEntries, entries_.data()};
    LumoScopedValue<const uint8_t*> currentTable_{LumoCurrentColorTable555, table555_.data()};
};

TEST_F(LumoBlitTest, EveryKernelAndPlayerGivesThePixelsOfAPlainLoop) {
    CheckEveryFormat([this](int depth, int maskDepth, bool blended) { CheckRandomDraw(depth, maskDepth, blended); });
}

TEST_F(LumoBlitTest, EveryPlayerDrawsAStoredImageAsItsRecordsSay) {
    CheckEveryFormat(
        [this](int depth, int maskDepth, bool blended) { CheckRandomStoredDraw(depth, maskDepth, blended); });
}

// A plain draw into normal memory takes a stored image's fills and groups byte for byte, whatever they hold.
TEST(LumoCompPlayerTest, DrawsAnyStoredPatternAndKeepMask) {
    // clang-format off
    const Bytes kFill = {
        1, 0, 2, 0, 2, 0, 8, 0,  0, 0, 0, 0,  16, 0, 0, 0,
        0, 0, 0, 0,  1, 0, 2, 0,  1, 2, 3, 4,              // 16: fill of 2 bytes
        0, 0, 0, 0,  4, 0,                                 // 28: end
    };
    // On a background of 0xA5, byte 0 becomes (0xA5 & 0x0F) | 0xF0 = 0xF5, byte 1 becomes 0xA5 |
    // 0x11 = 0xB5, and the rest keep their value. In video memory no keep mask is 0, so nothing is
    // drawn.
    const Bytes kGroup = {
        1, 0, 8, 0, 8, 0, 8, 0,  0, 0, 0, 0,  16, 0, 0, 0,
        0, 0, 0, 0,  3, 0, 8, 0,  2, 0, 0, 0,              // 16: group of 8 bytes
        0xF0, 0x11, 0, 0, 0, 0, 0, 0,                      // 28: data
        0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,    // 36: keep masks
        0, 0, 0, 0,  4, 0,                                 // 44: end
    };
    // clang-format on
    const struct {
        const Bytes& image;
        // First column of the image that is drawn. The destination is narrower by as much.
        int left;
        int videoMemoryDepth;
        Bytes expected;
    } kCases[] = {
        {kFill, 0, 0, {0x01, 0x02}},
        {kFill, 0, 8, {0x01, 0x01}},
        {kFill, 1, 0, {0x01}},  // The pattern starts where the draw does.
        {kGroup, 0, 0, {0xF5, 0xB5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5}},
        {kGroup, 0, 8, Bytes(8, 0xA5)},
        {kGroup, 1, 0, {0xB5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5}},
    };
    for (const auto& row : kCases) {
        const LumoCompiledImage image = LumoCompiledImage::Load(row.image);
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, row.videoMemoryDepth);
        const int width = image.GetWidth() - row.left;
        ForEachInstructionSet(kBlitLoops, [&] {
            Bytes pixels(static_cast<size_t>(width), 0xA5);
            LumoBlit::Play(image, {row.left, 0, image.GetWidth(), 1}, {pixels.data(), width, 1, 8, width}, 0, 0);
            EXPECT_EQ(pixels, row.expected) << "case " << &row - kCases;
        });
    }
}

// The wide loops divide by multiplying, which must hold for every sum.
TEST_F(LumoBlitTest, BlendsEveryPairOfBytesExactly) {
    // Source bytes follow the column and target bytes the row, so each of the 65536 pairs meets
    // once in every colour part.
    Picture source(256, 256, 32), under(256, 256, 32);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            source.Set(x, y, x * 0x01010101);
            under.Set(x, y, y * 0x01010101);
        }
    }
    for (int level = 0; level <= 15; ++level) {
        Picture expected = under;
        DrawPixelByPixel(source, expected, {source.GetBounds(), 0, 0, std::nullopt, level, nullptr});
        // Ties the reference itself to a worked value: 166 is 0xA6, and the top byte stays the
        // target's 100, or 0x64.
        if (level == 5) {
            EXPECT_EQ(expected.Get(200, 100), 0x64A6A6A6u);
        }
        ForEachInstructionSet(kBlitLoops, [&] {
            Picture target = under;
            LumoBlit::Copy(source.GetBuffer(), source.GetBounds(), target.GetBuffer(), 0, 0, std::nullopt, {level});
            EXPECT_TRUE(target.GetBytes() == expected.GetBytes()) << "level " << level;
        });
    }
}

TEST_F(LumoBlitTest, ReadsEveryPixelOfACompiledImage) {
    for (const int depth : {8, 16, 32}) {
        Picture picture = MakeNoise(131, 20, depth);
        const uint32_t key = picture.Get(0, 0);
        AddRuns(picture, key);
        const LumoCompiledImage image = Compile(picture, key);
        // Goes one step outside on all four sides, where nothing may be read, just as at pixels of
        // the key.
        for (int y = -1; y <= 20; ++y) {
            for (int x = -1; x <= 131; ++x) {
                const bool opaque = picture.GetBounds().Contains(LumoPoint{x, y}) && picture.Get(x, y) != key;
                ASSERT_EQ(LumoCompReadPixel(image, x, y), opaque ? std::optional(picture.Get(x, y)) : std::nullopt)
                    << depth << " bits at " << x << ", " << y;
            }
        }
    }
}

TEST_F(LumoBlitTest, APlainCopyMayOverlapItsSource) {
    // Moves down and to the right need the opposite copying order from moves up and to the left,
    // or pixels would be overwritten before they are read. The reference loop reads from an
    // untouched copy instead.
    for (const LumoPoint shift : {LumoPoint{3, 2}, {-3, -2}, {5, 0}, {-5, 0}, {0, 1}}) {
        Picture picture = MakeNoise(40, 9, 16), source = picture, expected = picture;
        DrawPixelByPixel(source, expected, {source.GetBounds(), shift.x, shift.y, std::nullopt, std::nullopt, nullptr});
        LumoBlit::Copy(picture.GetBuffer(), picture.GetBounds(), picture.GetBuffer(), shift.x, shift.y);
        EXPECT_EQ(picture.GetBytes(), expected.GetBytes()) << shift.x << ", " << shift.y;
    }
}

TEST_F(LumoBlitTest, RefusesAMaskThatDoesNotCoverTheSourceRectangle) {
    // The target is smaller than the first two masks, so these cover all that would be visible.
    // They are refused all the same, because the whole source rectangle counts, not its clipped
    // part.
    Picture source = MakeNoise(16, 4, 8), target(8, 2, 8), narrow(15, 4, 1), low(16, 3, 4);
    const LumoCompiledImage image = Compile(source, std::nullopt);
    for (const LumoPixelBuffer mask : {narrow.GetBuffer(), low.GetBuffer(), LumoPixelBuffer{nullptr, 16, 4, 1, 4}}) {
        EXPECT_LUMO_ERROR(BadCompilerMask, LumoBlit::Copy(source.GetBuffer(), source.GetBounds(), target.GetBuffer(), 0,
                                                          0, 0, {.mask = &mask}));
        EXPECT_LUMO_ERROR(BadCompilerMask,
                          LumoBlit::Play(image, source.GetBounds(), target.GetBuffer(), 0, 0, {.mask = &mask}));
    }
    const LumoPixelBuffer mask = narrow.GetBuffer();
    // The same mask will do once the rectangle is as narrow as the mask, although the image is
    // wider.
    EXPECT_NO_THROW(LumoBlit::Play(image, {0, 0, 15, 4}, target.GetBuffer(), 0, 0, {.mask = &mask}));
}

TEST(LumoClipRectsTest, MovesBothRectanglesTogetherAndSurvivesAnyNumbers) {
    const struct {
        LumoRect source;
        LumoPoint at;
        // The clipped source's top left corner and the whole destination, or nothing when no pixel
        // is left.
        std::optional<std::pair<LumoPoint, LumoRect>> expected;
    } kCases[] = {
        {{0, 0, 30, 20}, {0, 0}, {{{10, 10}, {10, 10, 30, 20}}}},
        {{-4, -2, 99, 99}, {20, 20}, {{{0, 0}, {24, 22, 50, 40}}}},
        {{INT_MIN, 0, INT_MAX, 20}, {INT_MIN, 10}, {{{10, 0}, {10, 10, 30, 30}}}},
        {{0, 0, 30, 20}, {50, 10}, {}},
        {{30, 0, 40, 20}, {10, 10}, {}},
        {{9, 0, 5, 20}, {10, 10}, {}},
        {{INT_MIN, 0, 30, 20}, {INT_MAX, 10}, {}},
        {{5, 5, 30, 20}, {10, INT_MIN}, {}},
    };
    // In the second case the source's corner moves from (-4, -2) to (0, 0), taking the destination
    // from (20, 20) to (24, 22). The right edge would be 24 + 30 = 54 and is cut to 50, the bottom
    // 42 and is cut to 40. The cases at the ends of int have widths or sums that int cannot hold.
    for (const auto& row : kCases) {
        SCOPED_TRACE(&row - kCases);
        // Only the destination's corner goes in. The call works out its right and bottom edges.
        LumoRect source = row.source, destination{row.at.x, row.at.y, 0, 0};
        ASSERT_EQ(LumoBlit::ClipRects(source, destination, {10, 10, 50, 40}, 30, 20), row.expected.has_value());
        if (row.expected) {
            EXPECT_EQ(std::pair(source.TopLeft(), destination), *row.expected);
        }
    }
}

// The 7 is a count of bytes: 16-bit pixels fill 6 of them and 32-bit pixels 4, leaving the rest
// alone. One byte before the span and one after it show any write outside.
TEST(LumoSpansTest, FillsWholePixelsOfVideoMemoryOnly) {
    using Span = std::array<uint8_t, 9>;
    const std::pair<int, Span> kCases[] = {
        {0, {}}, {8, {0, 1, 1, 1, 1, 1, 1, 1}}, {16, {0, 1, 2, 1, 2, 1, 2}}, {32, {0, 1, 2, 3, 4}}};
    for (const auto& [depth, expected] : kCases) {
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, depth);
        Span bytes{};
        LumoFillPixels(&bytes[1], 0x04030201, 7);
        EXPECT_EQ(bytes, expected) << depth;
    }
}

// The first table agrees with Blend: at level 7, 31 over 0 gives 31 * 8 / 15, which is 16 rounded
// down. The second fits shares in 31sts: at level 10, 31 * 21 / 31 = 21.
TEST(LumoBlendTablesTest, HoldTheWorkedValues) {
    EXPECT_EQ(LumoBlendTable16[0][9][20], 9);
    EXPECT_EQ(LumoBlendTable16[7][31][0], 16);
    EXPECT_EQ(LumoBlendTable32[10][31][0], 21);
    EXPECT_EQ(LumoBlendTable32[31][9][20], 20);
    EXPECT_EQ(LumoScaleTable32[31][31], 30);
}

}  // namespace
