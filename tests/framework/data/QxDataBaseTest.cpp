/*
 * Checks how chunks are found by name through the name table stored beside them, and how that
 * table is kept in step with the chunks. FileWith() writes chunks and a table byte for byte, so
 * the two can disagree on purpose, and TableOf() reads the table back after a database has gone
 * out of scope. A further test makes the stream fail at one operation after another and expects
 * each failure to be thrown or logged.
 */
#include "framework/data/QxDataBase.h"

#include <gmock/gmock.h>

#include "engine/database/Lumo3DShape.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxDataFile.h"
#include "sample/writers/DataFileWriter.h"
#include "support/Errors.h"
#include "support/FailingStream.h"
#include "support/Files.h"

namespace {

constexpr uint32_t kData = LumoFourCC("DATA");
constexpr uint32_t kText = LumoFourCC("TEXT");

/// A data file with one-byte 'DATA' chunks of these IDs, and with exactly this name table.
Bytes FileWith(std::initializer_list<int32_t> ids, const std::optional<Bytes>& table) {
    LumoMemoryStream file;
    LumoFormattedStream container(file);
    for (const int32_t id : ids) {
        container.OpenChunk(kData, id);
        container.WriteByte(0);
    }
    // No value means no table chunk at all, while empty bytes make a chunk of size zero. Both have
    // to be readable.
    if (table) {
        container.OpenChunk(LumoFourCC("mCTy"), -1111);
        container.WriteBytes(*table);
    }
    container.Flush();
    return sample::BytesOf(file);
}

Bytes TableOf(LumoStream& file) {
    LumoFormattedStream container(file);
    container.OpenChunk(LumoFourCC("mCTy"), -1111);
    return container.ReadBytes(container.GetSize());
}

TEST(QxDataBase, FindsTheChunksThatAreThereByNameInAnyCase) {
    // The table gives the number of types, then for each type its tag, a word, the number of
    // entries, and for each entry an ID, the name's length and the name. It names a 'TEXT' chunk
    // and a 'DATA' chunk 4 that the file lacks, and leaves out 7, 9 and 8.
    LumoMemoryStream file(
        FileWith({5, -3, 2, 7, 9, 8}, Hex("00000002"
                                          "'TEXT' 0000 00000001  00000005 04 'text'"
                                          "'DATA' 0000 00000004  00000005 03 'HAY'  00000002 03 'hay'"
                                          "                      FFFFFFFD 04 'oats' 00000004 04 'gone'")));
    const QxDataBase database(file);
    EXPECT_EQ(database.Lookup(kData, "Oats"), -3);
    EXPECT_EQ(database.Lookup(kData, "hay"), 5) << "the higher ID wins";
    // Chunks without an entry go by "Untitled", in any case, and 9 is the highest of 7, 8 and 9.
    EXPECT_EQ(database.Lookup(kData, "untitled"), 9);
    EXPECT_EQ(database.Lookup(kData, "gone"), std::nullopt);
    EXPECT_EQ(database.Lookup(kData, "oat"), std::nullopt);
    EXPECT_EQ(database.Lookup(kText, "text"), std::nullopt);
}

TEST(QxDataBase, TheLaterEntryOfATypeTakesTheEarlierOnesPlace) {
    LumoMemoryStream file(FileWith({1, 2}, Hex("00000002 'DATA' 0000 00000001 00000001 01 'a'"
                                               "         'DATA' 0000 00000001 00000002 01 'b'")));
    const QxDataBase database(file);
    // Chunk 1 is there, but the second 'DATA' entry replaced the first as a whole instead of
    // adding to it.
    EXPECT_EQ(database.Lookup(kData, "a"), std::nullopt);
    EXPECT_EQ(database.Lookup(kData, "b"), 2);
}

TEST(QxDataBase, EveryFailureOfTheRawStreamIsReported) {
    constexpr uint32_t kShape = Lumo3DShape::kChunkType;
    LumoRegisterChunkType(kShape, Lumo3DShape::Create, 0);
    sample::DataFileWriter writer;
    for (const char* name : {"deleted", "saved", "purged", "closed"}) writer.Add(kShape, name, Bytes(20'000, 7));

    int operation = 0;
    // Each round lets one more operation succeed before the stream fails. The loop ends with the
    // first round that gets through without reaching the failure.
    for (;; ++operation) {
        FailingStream raw(writer.Write());
        raw.FailAfter(operation);
        // Without this, an error logged in an earlier round could pass for this round's report.
        std::filesystem::remove("log.txt");
        const auto error = ErrorOf([&] {
            QxDataBase database(raw);
            const auto modify = [&](const char* name) {
                LumoDBObject* object = database.Find(kShape, name).Load();
                object->SetModified(true);
                return object;
            };
            // The four objects reach the stream by different ways: deletion, a save, a purge, and
            // the end of the database's scope for the one still modified then.
            database.DeleteObject(kShape, modify("deleted")->GetChunkID());
            modify("saved")->Save();
            modify("purged");
            database.Purge(0);
            database.BuildDirectory();
            database.Flush();
            modify("closed");
        });
        // The database is gone here, and even a round that failed midway must have freed what it
        // loaded.
        ASSERT_EQ(LumoTotalMemoryUse(), 0U);
        if (!raw.HasFailed()) break;
        EXPECT_TRUE(error == LumoErrorCode::OsError || ReadLog().find("OS error") != std::string::npos) << operation;
    }
    // Guards against a loop that ends early and so proves little.
    EXPECT_GT(operation, 20);
}

TEST(QxNameTable, WritesItselfBackReconciledAndRenamedUnlessReadOnly) {
    const Bytes stored = Hex("00000001 'DATA' 1234 00000003 00000005 01 'e' 00000004 04 'gone' 00000002 01 'b'");
    LumoMemoryStream file(FileWith({5, 2, -1}, stored));
    // The database lives for this statement only, so the table is compared after it has closed. It
    // stays as stored, even with its entry for the missing chunk 4.
    QxDataBase(file).GetNameTable().SetReadOnly();
    EXPECT_EQ(TableOf(file), stored);

    {
        QxDataBase database(file);
        // Chunks 5, 2 and -1, and the table's own chunk. "gone" is not counted.
        EXPECT_EQ(database.GetNameTable().GetChunkCount(), 4U);
        // Only the first naming fits a chunk. The other two must not bring an ID or a type into
        // the table.
        const QxNameTable::Naming namings[] = {{kData, {5, "five"}}, {kData, {4, "no chunk"}}, {kText, {2, "no type"}}};
        database.GetNameTable().ApplyNames(namings);
        database.BuildDirectory();
        EXPECT_EQ(database.Lookup(kData, "five"), 5);
        EXPECT_EQ(database.Lookup(kData, "e"), std::nullopt);
    }
    // The entries are now in ascending order of signed ID, -1, 2, 5, and the word 1234 is kept.
    // The table lists itself too: FFFFFBA9 is -1111.
    EXPECT_EQ(TableOf(file), Hex("00000002"
                                 "'DATA' 1234 00000003 FFFFFFFF 08 'Untitled' 00000002 01 'b' 00000005 04 'five'"
                                 "'mCTy' 0000 00000001 FFFFFBA9 08 'Untitled'"));
}

TEST(QxNameTable, ACountThatTheBytesDoNotBackIsABadFormat) {
    // In turn: too few bytes for the number of types, too many types, too many entries, and a name
    // said to be 9 long with 1 byte left.
    for (const char* table :
         {"00", "FFFFFFFF", "00000001 'DATA' 0000 FFFFFFFF", "00000001 'DATA' 0000 00000001 00000001 09 'a'"}) {
        LumoMemoryStream file(FileWith({1}, Hex(table)));
        EXPECT_LUMO_ERROR(BadFormat, QxDataBase{file}) << table;
    }
}

TEST(QxDataFile, WithoutANameTableHasOnlyUntitledChunksAndStaysUnchanged) {
    for (const std::optional<Bytes>& table : {std::optional<Bytes>(), std::optional(Bytes())}) {
        const Bytes bytes = FileWith({3, 1}, table);
        WriteFile("plain.lmr", bytes);
        // The data file is closed at the end of this statement, so the comparison below covers
        // both opening and closing. Chunk 3 wins as the higher of two untitled ones.
        EXPECT_EQ(QxDataFile("plain.lmr", false).GetDirectory().Lookup(kData, "Untitled"), 3);
        EXPECT_EQ(ReadFile("plain.lmr"), bytes);
    }
    EXPECT_EQ(ReadLog(), "");
}

}  // namespace
