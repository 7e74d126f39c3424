#include <gmock/gmock.h>

#include <random>

#include "engine/stream/LumoFormattedStream.h"
#include "engine/stream/LumoWinFileStream.h"
#include "support/Errors.h"
#include "support/FailingStream.h"
#include "support/Files.h"

namespace {

using testing::ElementsAreArray;

constexpr uint32_t kCanv = LumoFourCC("Canv");

void Put(LumoFormattedStream& file, int32_t id, size_t length) {
    file.OpenChunk(kCanv, id);
    file.WriteBytes(Bytes(length, 'a' + id));
}

/// Writes behind a chunk's end, so that it must grow.
void Append(LumoFormattedStream& file, int32_t id, std::string_view text) {
    file.OpenChunk(kCanv, id);
    file.Seek(0, LumoSeek::End);
    file.WriteBytes(Hex("'" + std::string(text) + "'"));
}

uint32_t OffsetOf(const LumoFormattedStream& file, int32_t id) { return file.FindChunk(kCanv, id)->offset; }

TEST(LumoFormattedStream, WritesTheseBytes) {
    // Without compaction the free list is written as it stands. Freeing 8-10 and 11-14, in either order, leaves one
    // area of 7 bytes at 8; the freed bytes keep what they held.
    const auto freeTwo = [](int32_t first, int32_t second) {
        return [=](LumoFormattedStream& file) {
            Put(file, 0, 3), Put(file, 1, 4), Put(file, 2, 2), Put(file, 3, 1);
            file.DeleteChunk(kCanv, first), file.DeleteChunk(kCanv, second);
            file.SetCompactionBudget(0);
        };
    };
    const char* const twoFreed =
        "'0MFS' 00000012 'aaabbbbccd' 00000002 'Canv' 00000002 00000002 0000000F 00000002 00000003 00000011 00000001"
        "'0HDR' 00000001 '0HID' 00000012 00000044 00000001 00000008 00000007";
    const std::pair<std::function<void(LumoFormattedStream&)>, const char*> cases[] = {
        {[](auto&) {}, "'0MFS' 00000008 00000001 '0HDR' 00000001 '0HID' 00000008 0000001C 00000000"},
        {[](auto& file) { Put(file, 1, 10); },
         "'0MFS' 00000012 'bbbbbbbbbb' 00000002 'Canv' 00000001 00000001 00000008 0000000A"
         "'0HDR' 00000001 '0HID' 00000012 00000030 00000000"},
        {[](auto& file) { file.OpenChunk(kCanv, -1); },
         "'0MFS' 00000008 00000002 'Canv' 00000001 FFFFFFFF 00000000 00000000"
         "'0HDR' 00000001 '0HID' 00000008 00000030 00000000"},
        // The last chunk moves down into the hole; what it leaves of the hole stays free.
        {[](auto& file) {
             Put(file, 0, 3), Put(file, 1, 4), Put(file, 2, 2);
             file.DeleteChunk(kCanv, 0);
         },
         "'0MFS' 0000000F 'ccabbbb' 00000002 'Canv' 00000002 00000001 0000000B 00000004 00000002 00000008 00000002"
         "'0HDR' 00000001 '0HID' 0000000F 00000044 00000001 0000000A 00000001"},
        {freeTwo(0, 1), twoFreed},
        {freeTwo(1, 0), twoFreed},
        // A: 8-17, a hole of exactly the 5 bytes that A grows by at 18-22, C: 23-32. A grows in place and the hole is
        // gone, although no area is larger than the growth.
        {[](auto& file) {
             Put(file, 0, 10), Put(file, 1, 5), Put(file, 2, 10);
             file.DeleteChunk(kCanv, 1);
             Append(file, 0, "xxxxx");
             file.SetCompactionBudget(0);
         },
         "'0MFS' 00000021 'aaaaaaaaaaxxxxxcccccccccc' 00000002 'Canv' 00000002 00000000 00000008 0000000F"
         "00000002 00000017 0000000A '0HDR' 00000001 '0HID' 00000021 0000003C 00000000"},
        // Holes of 3 bytes at 8 and at 12; the chunk of 1 byte at 15 grows to 3, cannot grow in place (16 is taken)
        // and moves to the lower of the two equal largest holes. Its old byte at 15 joins the hole at 12.
        {[](auto& file) {
             Put(file, 0, 3), Put(file, 1, 1), Put(file, 2, 3), Put(file, 3, 1), Put(file, 4, 2);
             file.DeleteChunk(kCanv, 0), file.DeleteChunk(kCanv, 2);
             Append(file, 3, "xy");
             file.SetCompactionBudget(0);
         },
         "'0MFS' 00000012 'dxybcccdee' 00000002 'Canv' 00000003 00000001 0000000B 00000001 00000003 00000008 00000003"
         "00000004 00000010 00000002 '0HDR' 00000001 '0HID' 00000012 00000050 00000001 0000000C 00000004"},
    };
    for (const auto& [fill, bytes] : cases) {
        LumoMemoryStream raw;
        {
            LumoFormattedStream file(raw);
            fill(file);
        }
        EXPECT_THAT(raw.GetBytes(), ElementsAreArray(Hex(bytes))) << bytes;
        EXPECT_FALSE(LumoFormattedStream(raw).FindType(LumoFourCC("0HDR")));
    }
}

TEST(LumoFormattedStream, PlacesChunksByItsRules) {
    LumoMemoryStream raw;
    LumoFormattedStream file(raw);
    Put(file, 0, 10), Put(file, 1, 10);
    file.OpenChunk(kCanv, 0);
    file.Seek(3, LumoSeek::End);
    file.WriteBytes(Bytes(10));
    EXPECT_EQ(file.GetSize(), 20U) << "grows by the whole count";
    EXPECT_EQ(file.GetPosition(), 17U);
    EXPECT_EQ(OffsetOf(file, 0), 28U) << "behind the last chunk";

    Put(file, 2, 5);
    file.SetSize(8);
    EXPECT_EQ(OffsetOf(file, 2), 8U) << "into the hole, where it grows in place";

    Put(file, 3, 30), Put(file, 4, 3);
    file.DeleteChunk(kCanv, 0);
    Put(file, 5, 1);
    EXPECT_EQ(OffsetOf(file, 5), 28U) << "the largest hole, not the first";

    file.DeleteChunk(kCanv, 3), file.DeleteChunk(kCanv, 4);
    Put(file, 6, 3);
    EXPECT_EQ(raw.GetSize(), 32U) << "space at the top is not kept";
    EXPECT_EQ(file.FirstUnusedID(kCanv), 0);
    EXPECT_EQ(file.NextUnusedID(kCanv, 1), 3);
    EXPECT_EQ(file.NextUnusedID(kLumoNullCode, 7), 7);
}

/// A memory stream that notes the size of each read and each write it is asked for.
class RecordingStream : public LumoMemoryStream {
public:
    using LumoMemoryStream::LumoMemoryStream;

    void Read(void* buffer, size_t count) override {
        calls += " r" + std::to_string(count);
        LumoMemoryStream::Read(buffer, count);
    }
    void Write(const void* buffer, size_t count) override {
        calls += " w" + std::to_string(count);
        LumoMemoryStream::Write(buffer, count);
    }

    std::string calls;
};

TEST(LumoFormattedStream, CopiesInBlocksOf2048Bytes) {
    Bytes body(5000);
    for (size_t i = 0; i < body.size(); ++i) body[i] = i % 251;
    RecordingStream raw;
    LumoFormattedStream file(raw);
    file.OpenChunk(kCanv, 0);
    file.WriteBytes(body);

    // 5,000 bytes are two blocks of 2,048 and one of 904.
    RecordingStream destination;
    file.CopyChunkTo(kCanv, 0, destination);
    EXPECT_EQ(destination.calls, " w2048 w2048 w904");
    EXPECT_THAT(destination.GetBytes(), ElementsAreArray(body));

    RecordingStream source(body);
    file.CopyChunkFrom(source, 5000, kCanv, 1);
    EXPECT_EQ(source.calls, " r2048 r2048 r904");

    // The copy is sized first, so each block goes from the raw stream to the raw stream and nothing else moves.
    raw.calls.clear();
    file.CopyChunk(kCanv, 1, kCanv, 2);
    EXPECT_EQ(raw.calls, " r2048 w2048 r2048 w2048 r904 w904");
    file.CopyChunkTo(kCanv, 2, destination);
    EXPECT_THAT(std::span(destination.GetBytes()).last(5000), ElementsAreArray(body));

    // Copied over a chunk of 3,000 bytes, 4,000 bytes leave it longer still: a block that passes the end grows it by
    // the whole block, and the second block (bytes 2,048 to 3,999) adds its 1,952 bytes to the 3,000.
    Put(file, 3, 3000);
    RecordingStream longer(body);
    file.CopyChunkFrom(longer, 4000, kCanv, 3);
    EXPECT_EQ(file.GetSize(), 4952U);
    file.Seek(0, LumoSeek::Start);
    EXPECT_THAT(file.ReadBytes(4000), ElementsAreArray(std::span(body).first(4000)));
}

TEST(LumoFormattedStream, CompactsOnlyAChangedFileAndOnlyWithABudget) {
    LumoMemoryStream raw;
    const auto offsetAfter = [&](auto use) {
        {
            LumoFormattedStream file(raw);
            use(file);
        }
        return OffsetOf(LumoFormattedStream(raw), 1);
    };
    const auto leaveAHole = [](auto& file) {
        Put(file, 0, 10), Put(file, 1, 10);
        file.DeleteChunk(kCanv, 0);
        file.SetCompactionBudget(0);
    };
    EXPECT_EQ(offsetAfter(leaveAHole), 18U);
    EXPECT_EQ(offsetAfter([](auto& file) { Put(file, 1, 10); }), 18U) << "writing in place leaves the index alone";
    EXPECT_EQ(offsetAfter([](auto& file) { file.RebuildOffsetIndex(); }), 8U);
}

TEST(LumoFormattedStream, RefusesWhatLiesOutsideTheChunk) {
    LumoMemoryStream raw;
    LumoFormattedStream file(raw);
    uint8_t byte = 0;
    EXPECT_LUMO_ERROR(StreamAccessFault, file.GetSize());
    Put(file, 0, 10);
    EXPECT_LUMO_ERROR(StreamAccessFault, file.Read(&byte, 1));
    EXPECT_LUMO_ERROR(StreamAccessFault, file.Read(&byte, SIZE_MAX - 3));
    file.Seek(-1, LumoSeek::Start);
    EXPECT_EQ(file.GetPosition(), 10U);

    EXPECT_LUMO_ERROR(CantBuild, file.CopyChunkTo(kCanv, 0, file));
    EXPECT_LUMO_ERROR(CantBuild, file.CopyChunkFrom(file, 1, kCanv, 0));
    EXPECT_EQ(file.GetSize(), 10U);
    EXPECT_FALSE(file.FindChunk(kCanv, 9));

    // Copying is opening both chunks: a missing source is made, and leaves the destination as empty as itself.
    file.CopyChunk(kCanv, 9, kCanv, 0);
    ASSERT_TRUE(file.FindChunk(kCanv, 9));
    EXPECT_EQ(file.FindChunk(kCanv, 9)->length, 0U);
    EXPECT_EQ(file.FindChunk(kCanv, 0)->length, 0U);

    file.OpenChunk(kCanv, 1);
    EXPECT_EQ(file.GetPosition(), 0U);
    file.Read(&byte, 0);
    EXPECT_LUMO_ERROR(StreamAccessFault, file.ReadByte());
    file.DeleteChunk(kCanv, 1);
    EXPECT_LUMO_ERROR(StreamAccessFault, file.WriteByte(0));
}

TEST(LumoFormattedStream, RefusesDamagedFiles) {
    for (const char* bytes : {"'0MFS' 000000", "'1MFS' 00000008"}) {
        LumoMemoryStream raw(Hex(bytes));
        EXPECT_LUMO_ERROR(BadFormattedStream, LumoFormattedStream{raw}) << bytes;
    }
    const std::string data = "'0MFS' 00000010 'aaaabbbb'";
    const std::string first = data + "00000001 'Canv' 00000002 00000000 00000008 00000004";
    const std::string damaged[] = {
        "'0MFS' 00000000",
        "'0MFS' FFFFFFFF 00000000 00000000",
        data + "FFFFFFFF",
        data + "00000001 'Canv' FFFFFFFF",
        data + "00000002 'Canv' 00000000 'Canv' 00000000 00000000",
        first + "00000000 0000000C 00000004 00000000",                    // An ID twice.
        first + "00000001 0000000B 00000004 00000000",                    // Overlaps its neighbour,
        first + "00000001 00000004 00000004 00000000",                    // the header,
        first + "00000001 0000000C 00000005 00000000",                    // the index.
        first + "00000001 0000000C FFFFFFF8 00000000",                    // Its end wraps.
        first + "00000001 0000000E 00000002 00000001 0000000B 00000002",  // Free space inside a chunk.
        first + "00000001 0000000C 00000004 00000001",
    };
    for (const std::string& bytes : damaged) {
        LumoMemoryStream raw(Hex(bytes));
        EXPECT_LUMO_ERROR(NoStreamHeader, LumoFormattedStream{raw}) << bytes;
    }
}

TEST(LumoFormattedStream, NeverWritesAReadOnlyFile) {
    const Bytes bytes = Hex("'0MFS' 00000009 'a' 00000001 'Canv' 00000001 00000000 00000008 00000001 00000000");
    WriteFile("disc.lmr", bytes);
    LumoWinFileStream raw("disc.lmr");
    raw.Open(LumoFileAccess::Read);
    {
        LumoFormattedStream file(raw);
        EXPECT_LUMO_ERROR(OsError, Put(file, 0, 2));
        EXPECT_EQ(file.ReadByte(), 'a');
        file.OpenChunk(kCanv, 1);
        file.Flush();
    }
    EXPECT_EQ(ReadFile("disc.lmr"), bytes);
    EXPECT_EQ(ReadLog(), "");
}

TEST(LumoFormattedStream, ReportsEachFailureOfTheRawStream) {
    LumoMemoryStream original;
    {
        LumoFormattedStream file(original);
        Put(file, 0, 40'000), Put(file, 1, 20'000), Put(file, 2, 10);
    }
    int operation = 0;
    for (;; ++operation) {
        FailingStream raw(original.GetBytes());
        raw.FailAfter(operation);
        std::filesystem::remove("log.txt");
        const auto error = ErrorOf([&] {
            LumoFormattedStream file(raw);
            Put(file, 1, 20'001);
            file.CopyChunk(kCanv, 2, kCanv, 3);
            file.Flush();
            file.DeleteChunk(kCanv, 0);
        });
        if (!raw.HasFailed()) break;
        EXPECT_TRUE(error == LumoErrorCode::OsError || ReadLog().find("OS error") != std::string::npos) << operation;
    }
    EXPECT_GT(operation, 20);
}

using ChunkKey = std::pair<uint32_t, int32_t>;
using Chunks = std::map<ChunkKey, Bytes>;

/// The chunks of a data file, read by the format alone. On the way it checks what the format promises of the layout:
/// chunks and free areas never overlap, free areas are merged, ascending and below the last chunk, and the index,
/// which lists itself as the last type, follows the last chunk directly and ends the file.
Chunks ReadByTheFormat(std::span<const uint8_t> file) {
    size_t at = 0;
    const auto word = [&] {
        if (at + 4 > file.size()) throw std::out_of_range("the index runs past the end of the file");
        const uint32_t value =
            uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | file[at + 2] << 8 | file[at + 3];
        at += 4;
        return value;
    };
    EXPECT_EQ(word(), LumoFourCC("0MFS"));
    const uint32_t indexOffset = word();
    at = indexOffset;

    Chunks chunks;
    std::map<uint32_t, uint32_t> used;  // From the start to the end of each chunk with bytes and each free area.
    const uint32_t typeCount = word();
    for (uint32_t type = 0; type < typeCount; ++type) {
        const uint32_t code = word();
        const uint32_t chunkCount = word();
        if (type + 1 == typeCount) {
            EXPECT_EQ(code, LumoFourCC("0HDR"));
            EXPECT_EQ(chunkCount, 1U);
        }
        for (uint32_t chunk = 0; chunk < chunkCount; ++chunk) {
            const auto id = static_cast<int32_t>(word());
            const uint32_t offset = word();
            const uint32_t length = word();
            if (code == LumoFourCC("0HDR")) {
                EXPECT_EQ(id, static_cast<int32_t>(LumoFourCC("0HID")));
                EXPECT_EQ(offset, indexOffset);
                EXPECT_EQ(uint64_t{offset} + length, file.size());
                continue;
            }
            EXPECT_TRUE(offset >= 8 || (offset == 0 && length == 0)) << offset;
            EXPECT_LE(uint64_t{offset} + length, indexOffset);
            EXPECT_TRUE(length == 0 || used.emplace(offset, offset + length).second) << offset;
            const auto body = file.subspan(std::min<size_t>(offset, indexOffset), length);
            EXPECT_TRUE(chunks.emplace(ChunkKey{code, id}, Bytes(body.begin(), body.end())).second) << id;
        }
    }
    const uint32_t lastChunk = used.empty() ? 0 : used.rbegin()->first;
    EXPECT_EQ(indexOffset, used.empty() ? 8 : used.rbegin()->second) << "the index follows the last chunk";

    uint32_t previousEnd = 0;
    for (uint32_t area = word(); area > 0; --area) {
        const uint32_t offset = word();
        const uint32_t length = word();
        EXPECT_GT(offset, previousEnd) << "ascending and merged";
        EXPECT_LE(uint64_t{offset} + length, lastChunk) << "below the last chunk";
        EXPECT_TRUE(length != 0 && used.emplace(offset, offset + length).second) << offset;
        previousEnd = offset + length;
    }
    EXPECT_EQ(at, file.size()) << "the index ends the file";
    for (auto area = used.begin(); area != used.end() && std::next(area) != used.end(); ++area)
        EXPECT_LE(area->second, std::next(area)->first) << "overlaps at " << area->first;
    return chunks;
}

/// Random operations on a container and on a plain map, which must agree throughout.
class RandomRun {
public:
    explicit RandomRun(LumoStream& raw) : raw_(raw), file_(std::in_place, raw) {}

    void Step() {
        const Key key = RandomKey();
        switch (Below(12)) {
            case 0: Resize(key); break;
            case 1: Copy(RandomKey(), key); break;
            case 2: CopyFrom(key); break;
            case 3:
            case 4:
                file_->DeleteChunk(key.first, key.second);
                model_.erase(key);
                break;
            case 5: file_->Flush(); break;
            case 6:
                file_->SetCompactionBudget(Below(2));
                file_.emplace(raw_);
                break;
            default: Write(key);
        }
    }

    void Check() {
        Chunks found;
        for (const LumoTypeRecord& type : file_->GetTypes()) {
            for (const LumoChunkRecord& chunk : type.chunks) {
                LumoMemoryStream body;
                file_->CopyChunkTo(type.type, chunk.id, body);
                found[{type.type, chunk.id}].assign(body.GetBytes().begin(), body.GetBytes().end());
            }
        }
        ASSERT_TRUE(found == model_);
    }

    /// Closing the container writes the file.
    Chunks Close() {
        file_.reset();
        return model_;
    }

private:
    using Key = ChunkKey;

    uint32_t Below(size_t limit) { return random_() % limit; }
    Key RandomKey() { return {kCanv + Below(3), static_cast<int32_t>(Below(5)) - 1}; }
    uint32_t RandomLength() { return Below(Below(20) == 0 ? 40'000 : 60); }
    Bytes Noise(size_t length) {
        Bytes bytes(length);
        for (uint8_t& byte : bytes) byte = random_();
        return bytes;
    }

    /// What a chunk gains without being written is undefined: write it now.
    void Define(Bytes& body, size_t from) {
        file_->Seek(from, LumoSeek::Start);
        file_->WriteBytes(std::span(body).subspan(from));
    }

    void Write(Key key) {
        Bytes& body = model_[key];
        const Bytes bytes = Noise(RandomLength());
        const size_t position = Below(body.size() + 1);
        file_->OpenChunk(key.first, key.second);
        file_->Seek(position, LumoSeek::Start);
        file_->WriteBytes(bytes);
        const bool grows = position + bytes.size() > body.size();
        if (grows) body.resize(body.size() + bytes.size());
        std::ranges::copy(bytes, body.begin() + position);
        if (grows) Define(body, position + bytes.size());
    }

    void Resize(Key key) {
        Bytes& body = model_[key];
        const size_t oldLength = body.size();
        body.resize(Below(3) == 0 ? 0 : RandomLength());
        file_->OpenChunk(key.first, key.second);
        file_->SetSize(body.size());
        Define(body, std::min(oldLength, body.size()));
    }

    void Copy(Key from, Key to) {
        model_[from];
        file_->CopyChunk(from.first, from.second, to.first, to.second);
        model_[to] = Bytes(model_[from]);
    }

    void CopyFrom(Key key) {
        LumoMemoryStream source(model_[key] = Noise(RandomLength()));
        file_->DeleteChunk(key.first, key.second);
        file_->CopyChunkFrom(source, source.GetSize(), key.first, key.second);
    }

    LumoStream& raw_;
    std::optional<LumoFormattedStream> file_;
    Chunks model_;
    std::mt19937 random_{2026};
};

TEST(LumoFormattedStream, AgreesWithAPlainMapOverMemoryAndOverAFile) {
    LumoMemoryStream memory;
    LumoWinFileStream disk("run.lmr");
    disk.Open(LumoFileAccess::ReadWrite, true);
    for (LumoStream* raw : std::initializer_list<LumoStream*>{&memory, &disk}) {
        RandomRun run(*raw);
        for (int step = 0; step < 3000; ++step) {
            run.Step();
            ASSERT_NO_FATAL_FAILURE(run.Check()) << "step " << step;
        }
        const Chunks model = run.Close();
        const Bytes written =
            raw == &memory ? Bytes(memory.GetBytes().begin(), memory.GetBytes().end()) : ReadFile("run.lmr");
        EXPECT_TRUE(ReadByTheFormat(written) == model);
    }
    EXPECT_EQ(ReadLog(), "");
}

}  // namespace
