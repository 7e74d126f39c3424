/*
 * Checks how a database loads, saves, locks and unloads its objects, using Note, a small object
 * whose weight the tests choose freely. Store and Get go through the object layer, while PutBody
 * and Body read and write the chunk's bytes directly, so the stored form can be checked or damaged
 * on its own. Replacing the database with emplace closes the old one first, which writes its
 * objects back, and opens a new one on the same raw stream. Memory use and its budget are shared
 * by all open databases.
 */
#include <gmock/gmock.h>

#include "engine/database/Lumo3DShape.h"
#include "engine/database/LumoDBRef.h"
#include "engine/database/LumoDataBase.h"
#include "support/Errors.h"
#include "support/FailingStream.h"
#include "support/Files.h"

namespace {

constexpr uint32_t kNote = LumoFourCC("Note");

/// Its body is a weight, which it reports to the budget in the middle of reading, a reference and a value.
struct Note : LumoDBObject {
    explicit Note(uint32_t bytes = 0, uint8_t number = 0) : weight(bytes), value(number) {}
    ~Note() override {
        // Saving has to start here: in the base destructor a virtual call would no longer reach
        // Note's Write, and the reference and value would be gone.
        SaveOnDestruction();
        if (onDestruction) onDestruction();
    }
    static std::unique_ptr<LumoDBObject> Create() { return std::make_unique<Note>(); }

    uint32_t GetMemorySize() const override {
        ++timesWeighed;
        return weight;
    }
    void Attach(LumoDataBase& database, LumoChunkRecord& record, uint32_t type) override {
        LumoDBObject::Attach(database, record, type);
        // The reference exists only from here on, so Read, Write and the tests may use it on
        // attached objects alone.
        other.emplace(*this);
    }
    void Read(LumoStream& stream) override {
        LumoDBObject::Read(stream);
        weight = stream.ReadULong();
        // The report can make the budget unload other objects and write them back while this body
        // is half read, so the stream must then return to the value that follows.
        MemoryChanged();
        value = stream.ReadObject(*other).ReadByte();
    }
    void Write(LumoStream& stream) override {
        LumoDBObject::Write(stream);
        stream.WriteULong(weight).WriteObject(*other).WriteByte(value);
    }

    uint32_t weight;
    mutable int timesWeighed = 0;
    std::optional<LumoDBRef> other;
    uint8_t value;
    std::function<void()> onDestruction;
};

class DataBaseTest : public testing::Test {
protected:
    DataBaseTest() { LumoRegisterChunkType(kNote, Note::Create, 0); }

    Note* Store(int32_t id, uint32_t weight, uint8_t value = 0) {
        database->ReplaceObject(std::make_unique<Note>(weight, value), kNote, id);
        return Get(id);
    }
    Note* Get(int32_t id) { return database->GetObject<Note>(kNote, id); }
    void PutBody(int32_t id, const char* bytes) {
        database->OpenChunk(kNote, id);
        database->WriteBytes(Hex(bytes));
    }
    Bytes Body(int32_t id, uint32_t type = kNote) {
        database->OpenChunk(type, id);
        return database->ReadBytes(database->GetSize());
    }

    // Declared before the database so that it outlives it, as closing still writes to it.
    FailingStream raw;
    std::optional<LumoDataBase> database{raw};
};

TEST_F(DataBaseTest, StoresObjectsAndTheirReferences) {
    LumoMemoryStream otherRaw;
    LumoDataBase otherBase(otherRaw);
    Store(1, 0, 11)->other->Set(Store(5, 0, 55));
    // A reference into another database is not kept: it is stored as the empty 0000 that Body(5)
    // shows.
    Get(5)->other->Set(otherBase.GetObject(kNote, 1));
    database->Unload(Get(5));  // The reference outlives it.
    database.emplace(raw);
    EXPECT_EQ(Body(1), Hex("00000000 0001 'Note' 00000005 0B"));
    EXPECT_EQ(Body(5), Hex("00000000 0000 37"));

    EXPECT_EQ(Get(1)->value, 11);
    EXPECT_EQ(Get(1)->other->Get(), Get(5));

    PutBody(2, "00000000 0002 'Note' 00000009 16");
    // A reference to a missing chunk gives null and adds no entry, unlike GetObject, which makes a
    // blank object and an entry for it.
    EXPECT_EQ(Get(2)->other->Get(), nullptr);
    EXPECT_FALSE(database->HasEntry(kNote, 9));

    std::vector<int> values;
    LumoDataBase::Iterator iterator;
    for (auto* note = database->FirstObject(kNote, iterator); note; note = database->NextObject(iterator))
        values.push_back(dynamic_cast<Note*>(note)->value);
    EXPECT_THAT(values, testing::UnorderedElementsAre(11, 55, 22));
}

TEST_F(DataBaseTest, MissingChunksGiveBlankObjectsAndDamagedOnesNone) {
    EXPECT_EQ(Get(1)->value, 0);
    EXPECT_TRUE(database->HasEntry(kNote, 1));
    EXPECT_LUMO_ERROR(EmptyChunk, Get(1)->Read(*database));
    EXPECT_LUMO_ERROR(UnregisteredChunkType, database->GetObject(kLumoNullCode, 1));

    // Object 2 refers to 3, whose body is cut short, so loading 2 fails as well. The second
    // attempt shows that no half-read object was left behind.
    PutBody(2, "00000000 0001 'Note' 00000003 01");
    PutBody(3, "00000000 00");
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_LUMO_ERROR(StreamAccessFault, Get(2));
    EXPECT_FALSE(database->IsLoaded(kNote, 2) || database->IsLoaded(kNote, 3));
}

TEST_F(DataBaseTest, LocksProtectFromEverythingButClosing) {
    const LumoDBLock lock(Store(1, 1'000'000, 7));
    EXPECT_LUMO_ERROR(CantReplaceLocked, Store(1, 0));
    database->Unload(lock.Get());
    database->DeleteObject(kNote, 1);
    LumoCheckMemoryBudget();
    // A purge of 0 bytes means unload whatever can be unloaded, not nothing; here the lock leaves
    // it nothing to count.
    EXPECT_EQ(database->Purge(0), 0);
    EXPECT_EQ(lock->value, 7);

    database.emplace(raw);
    EXPECT_FALSE(lock);
    EXPECT_EQ(Get(1)->value, 7);
    database->DeleteObject(kNote, 1);
    EXPECT_FALSE(database->HasEntry(kNote, 1));
}

TEST_F(DataBaseTest, TheBudgetUnloadsTheOldestOfAllDataBases) {
    LumoMemoryStream otherRaw;
    LumoDataBase otherBase(otherRaw);
    Store(3, 200'000);
    otherBase.ReplaceObject(std::make_unique<Note>(200'000), kNote, 1);
    Store(1, 200'000);
    Get(3)->MemoryChanged();  // The oldest, but it is the one that reports.
    EXPECT_FALSE(otherBase.IsLoaded(kNote, 1));
    EXPECT_EQ(LumoTotalMemoryUse(), 400'000U);

    // A budget of 0 sets no limit, so a third object of 200,000 bytes may stay. Purge(1) then
    // unloads object 3, the oldest of this database, and the last purge takes the remaining two.
    LumoMemoryBudget() = 0;
    otherBase.GetObject(kNote, 1);
    EXPECT_EQ(LumoTotalMemoryUse(), 600'000U);
    EXPECT_EQ(database->Purge(1), 1);
    EXPECT_TRUE(database->IsLoaded(kNote, 1));
    EXPECT_EQ(LumoPurgeAll(0), 2);
}

TEST_F(DataBaseTest, OnlyUseAboveTheBudgetUnloads) {
    // Loads of 200,000, 300,000 and 1 byte against the budget of 500,000.
    ASSERT_EQ(LumoMemoryBudget(), 500'000U);
    PutBody(1, "00030D40 0000 00");
    PutBody(2, "000493E0 0000 00");
    PutBody(3, "00000001 0000 00");
    Get(1), Get(2);
    EXPECT_TRUE(database->IsLoaded(kNote, 1) && database->IsLoaded(kNote, 2)) << "exactly the budget";
    Get(3);
    EXPECT_FALSE(database->IsLoaded(kNote, 1)) << "a byte over it";
    EXPECT_TRUE(database->IsLoaded(kNote, 2) && database->IsLoaded(kNote, 3));
}

TEST_F(DataBaseTest, APurgeStopsOnceWhatItUnloadedAddsUpToTheBytes) {
    const std::function<int32_t(uint32_t)> purges[] = {[&](uint32_t bytes) { return database->Purge(bytes); },
                                                       [](uint32_t bytes) { return LumoPurgeAll(bytes); }};
    // Oldest first, the objects weigh 100, 200 and 300 bytes: 100 is reached by the first, 101 to 300 by the second.
    const struct {
        uint32_t bytes;
        int32_t count;
    } cases[] = {{1, 1}, {100, 1}, {101, 2}, {300, 2}, {301, 3}, {601, 3}};
    for (const auto& purge : purges) {
        for (const auto& [bytes, count] : cases) {
            Store(1, 100), Store(2, 200), Store(3, 300);
            EXPECT_EQ(purge(bytes), count) << bytes;
            for (int32_t id = 1; id <= 3; ++id) EXPECT_EQ(database->IsLoaded(kNote, id), id > count) << bytes;
            database->Purge(0);
        }
    }
}

TEST_F(DataBaseTest, ALoadDoesNotWeighTheOtherObjectsAgain) {
    std::vector<LumoDBLock<Note>> locks;
    for (int32_t id = 0; id < 100; ++id) {
        PutBody(id, "00010000 0000 00");
        locks.emplace_back(Get(id));
    }
    // The first object has seen 99 more loads than the last. Equal counts mean that those loads
    // did not weigh it again.
    EXPECT_EQ(locks.front()->timesWeighed, locks.back()->timesWeighed);
    EXPECT_EQ(database->GetMemoryUse(), 100U << 16);

    locks.pop_back();
    locks.front()->weight = 0;
    // The weight was set without a report, so the database must be told to weigh again. The first
    // object now counts 0 and the last, no longer locked and far over the budget, is gone: 98 of
    // 100 remain.
    database->MarkMemoryDirty();
    EXPECT_EQ(database->GetMemoryUse(), 98U << 16);
}

TEST_F(DataBaseTest, AWriteBackInTheMiddleOfAReadLeavesTheReaderInPlace) {
    // Object 1 weighs 327,680, which together with 300,000 exceeds the budget of 500,000. Its
    // report, made before its value is read, unloads object 2 and writes it through the same
    // database. Reading 42 shows that the position came back, and reading 9 that object 2 was
    // saved.
    PutBody(1, "00050000 0000 2A");
    Store(2, 300'000, 9);
    EXPECT_EQ(Get(1)->value, 42);
    EXPECT_FALSE(database->IsLoaded(kNote, 2));
    EXPECT_EQ(Get(2)->value, 9);
}

TEST_F(DataBaseTest, AFailedWriteBackThrowsFromSaveAndIsLoggedFromADestructor) {
    Note* note = Store(1, 0);
    raw.FailAfter(1);
    EXPECT_LUMO_ERROR(OsError, note->Save());
    EXPECT_TRUE(note->IsModified());
    // The failure is armed again for the save in the destructor, where an exception must not
    // escape.
    raw.FailAfter(1);
    database->Unload(note);
    EXPECT_THAT(ReadLog(), testing::HasSubstr("OS error"));
}

TEST_F(DataBaseTest, ClosingUnloadsLockedObjectsByPriority) {
    std::string order;
    std::vector<LumoDBLock<Note>> locks;
    for (const auto& [name, priority] : {std::pair{'a', 5}, {'b', -1000}, {'c', -700}, {'d', -1000}}) {
        LumoRegisterChunkType(name, Note::Create, priority);
        locks.emplace_back(database->GetObject<Note>(name, 0));
        locks.back()->onDestruction = [&order, letter = name] { order += letter; };
    }
    // The database must close inside the test, because the callbacks write to the local string.
    database.reset();
    // The order is neither rising nor falling: -700 goes first, then the two of -1000 as they were
    // loaded, then 5.
    EXPECT_EQ(order, "cbda");
}

TEST_F(DataBaseTest, ShapesKeepTheirBytes) {
    LumoRegisterChunkType(Lumo3DShape::kChunkType, Lumo3DShape::Create, -700);
    database->OpenChunk(Lumo3DShape::kChunkType, 1);
    database->WriteBytes(Hex("'any' 00 FF"));
    // Marked as modified, the shape has to write itself on closing; otherwise the bytes put in by
    // hand would merely be left as they were.
    database->GetObject(Lumo3DShape::kChunkType, 1)->SetModified(true);
    database.emplace(raw);
    EXPECT_EQ(Body(1, Lumo3DShape::kChunkType), Hex("'any' 00 FF"));
}

}  // namespace
