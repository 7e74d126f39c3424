/*
 * Checks the packing of rows against fixed bytes, by round trips of random rows and with damaged
 * input. Pack and Unpack wrap the row functions: Pack sizes its buffer with PackedRowBound and
 * also checks how far both pointers moved, and Unpack gives no row at all when UnpackRow fails,
 * whatever was written by then.
 */
#include "engine/blit/LumoPackBits.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using LumoPackBits::Unit;

Bytes operator+(Bytes a, const Bytes& b) {
    for (const uint8_t byte : b) a.push_back(byte);
    return a;
}

Bytes Counting(size_t count) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

Bytes Pack(const Bytes& row, Unit unit) {
    Bytes packed(LumoPackBits::PackedRowBound(row.size(), unit));
    const uint8_t* in = row.data();
    uint8_t* out = packed.data();
    const size_t length = LumoPackBits::PackRow(in, out, row.size(), unit);
    EXPECT_LE(length, packed.size());
    EXPECT_EQ(in, row.data() + row.size());
    EXPECT_EQ(out, packed.data() + length);
    packed.resize(length);
    return packed;
}

std::optional<Bytes> Unpack(const Bytes& packed, size_t rowBytes, Unit unit) {
    Bytes row(rowBytes);
    const uint8_t* in = packed.data();
    uint8_t* out = row.data();
    if (!LumoPackBits::UnpackRow(in, out, packed.size(), rowBytes, unit)) return std::nullopt;
    return row;
}

TEST(LumoPackBitsTest, PacksToTheStoredBytes) {
    // A control of 0 to 127 announces that many units plus one as a literal, a negative one a run
    // of one minus its value: 0xFB is -5, so six units. After a literal, five equal units stay in
    // it and six become a run. In wider units the control takes a whole unit, low byte first.
    const struct {
        Unit unit;
        Bytes row;
        Bytes packed;
    } kCases[] = {
        {Unit::Bits8, {9}, {0, 9}},
        {Unit::Bits8, {1, 2, 2, 2, 2, 2, 2}, {0, 1, 0xFB, 2}},
        {Unit::Bits8, {1, 2, 2, 2, 2, 2, 3}, {6, 1, 2, 2, 2, 2, 2, 3}},
        {Unit::Bits8, {5, 5, 7}, {0xFF, 5, 0, 7}},
        {Unit::Bits8, Bytes(200, 4), {0x81, 4, 0xB9, 4}},
        {Unit::Bits8, Counting(130), Bytes{127} + Counting(128) + Bytes{1, 128, 129}},
        // The most that is ever pending, and one unit less, where the literal fills up before the run is long enough.
        {Unit::Bits8, Counting(122) + Bytes(129, 200), Bytes{121} + Counting(122) + Bytes{0x81, 200, 0, 200}},
        {Unit::Bits8, Counting(123) + Bytes(8, 200), Bytes{127} + Counting(123) + Bytes(5, 200) + Bytes{0xFE, 200}},
        {Unit::Bits16, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12}, {0xFE, 0xFF, 0x34, 0x12}},
        {Unit::Bits32, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 5}, {255, 255, 255, 255, 1, 2, 3, 4, 0, 0, 0, 0, 1, 2, 3, 5}},
    };
    for (const auto& row : kCases) {
        EXPECT_EQ(Pack(row.row, row.unit), row.packed) << &row - kCases;
        EXPECT_EQ(Unpack(row.packed, row.row.size(), row.unit), row.row) << &row - kCases;
    }
}

TEST(LumoPackBitsTest, RandomRowsComeBackAndKeepWithinTheBound) {
    std::mt19937 random(1);
    for (int round = 0; round < 900; ++round) {
        const auto unit = static_cast<Unit>(round % 3);
        // Runs are at most 1 to 256 units long and their number shrinks to match, which keeps a
        // row within 600 units. The fixed seed repeats the same rows each time.
        const size_t longestRun = 1 << random() % 9;
        Bytes row;
        for (size_t runs = 1 + random() % (600 / longestRun); runs > 0; --runs)
            row.insert(row.end(), (1 + random() % longestRun) << round % 3, static_cast<uint8_t>(random()));
        ASSERT_EQ(Unpack(Pack(row, unit), row.size(), unit), row) << round;
    }
}

TEST(LumoPackBitsTest, UnpacksOnlyWhatFillsTheRowExactly) {
    const struct {
        const char* what;
        Unit unit;
        Bytes packed;
        std::optional<Bytes> row;
    } kCases[] = {
        {"the empty control", Unit::Bits8, {0x80, 3, 1, 2, 3, 4}, Bytes{1, 2, 3, 4}},
        {"data left over", Unit::Bits8, {0xFD, 1, 9, 9}, Bytes{1, 1, 1, 1}},
        {"a control's high half", Unit::Bits32, {0, 0, 0x77, 0x77, 1, 2, 3, 4}, Bytes{1, 2, 3, 4}},
        {"a long literal", Unit::Bits8, {4, 1, 2, 3, 4, 5}, {}},
        {"a long run", Unit::Bits8, {0xFC, 1}, {}},
        {"a cut literal", Unit::Bits8, {3, 1, 2, 3}, {}},
        {"a cut run", Unit::Bits16, {0xFF, 0xFF, 1}, {}},
        {"a short row", Unit::Bits8, {0xFF, 1}, {}},
        {"an unknown unit", static_cast<Unit>(3), {0xFD, 1}, {}},
    };
    for (const auto& row : kCases) EXPECT_EQ(Unpack(row.packed, 4, row.unit), row.row) << row.what;

    // Wide controls have no wider range, even where the row has the room.
    EXPECT_FALSE(Unpack(Bytes{128, 0} + Bytes(258), 258, Unit::Bits16));
    // As 16-bit numbers these are 128 and -129, which would mean 129 and 130 units and fill the
    // rows exactly, so it is the range that refuses them.
    EXPECT_FALSE(Unpack({0x7F, 0xFF, 1, 1}, 260, Unit::Bits16));
}

}  // namespace
