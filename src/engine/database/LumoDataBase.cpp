/*
 * Turns chunks into objects on demand and holds them in their chunk records until they are
 * unloaded. Loading attaches an object, which enters it in the database's sums through Remember,
 * and its destructor takes it out through Forget. Loads, removals and changes of size run a budget
 * check, which gathers the unlocked objects of all databases and deletes the oldest until enough
 * is freed. The list of databases, the budget and a flag against nested checks are shared by the
 * whole process.
 */
#include "engine/database/LumoDataBase.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "platform/system/ProcessWide.h"

namespace {

struct DataBases {
    LumoNotifier list;
    uint32_t budget = kLumoDefaultMemoryBudget;
    bool checking = false;
};

constinit platform::ProcessWide<DataBases> dataBases;

template <class Visit>
void ForEachDataBase(Visit visit) {
    // The cast holds only while nothing but databases subscribes to this list.
    if (const LumoNotifier* list = LumoDataBaseList())
        for (LumoSubscriber* subscriber : list->GetSubscribers()) visit(static_cast<LumoDataBase&>(*subscriber));
}

// Null counts as not unlocked, so callers can pass a record's object without testing whether it is
// loaded.
bool IsUnlocked(const LumoDBObject* object) { return object && object->GetLockCount() <= 0; }

// Clearing the flag first keeps the destructor from writing the object to its chunk.
void Discard(LumoDBObject* object) {
    object->SetModified(false);
    delete object;
}

}  // namespace

LumoDataBase::LumoDataBase(LumoStream& raw) : LumoFormattedStream(raw) {
    if (LumoNotifier* list = LumoDataBaseList()) list->AddSubscriber(this);
}

LumoDataBase::~LumoDataBase() {
    // The objects go while the stream and the records still exist, because their destructors write
    // to the one and clear the other.
    UnloadAll();
    DetachAll();
}

LumoDBObject* LumoDataBase::GetObject(uint32_t type, int32_t id) {
    if (!HasEntry(type, id)) OpenChunk(type, id);
    return LoadChunkObject(type, FindChunk(type, id));
}

LumoDBObject* LumoDataBase::LoadChunkObject(uint32_t type, LumoChunkRecord* record) {
    if (!record) return nullptr;
    if (record->object) return record->object;

    // With Discard as the deleter, a throw from Read does not write a half-read object over its
    // own chunk.
    std::unique_ptr<LumoDBObject, decltype(&Discard)> object(LumoFindChunkFactory(type)().release(), Discard);
    if (!object) throw LumoError(LumoErrorCode::OutOfMemory);
    // Taken before Attach, so the object enters the database locked and the budget check below
    // cannot unload what is about to be returned.
    const LumoDBLock lock(object.get());
    object->Attach(*this, *record, type);
    if (record->length != 0) object->Read(*this);
    Recount(*object);
    LumoCheckMemoryBudget();
    return object.release();
}

int32_t LumoDataBase::ReplaceObject(std::unique_ptr<LumoDBObject> object, uint32_t type, int32_t id) {
    assert(object && !object->GetDataBase());
    if (!HasEntry(type, id)) OpenChunk(type, id);
    LumoChunkRecord& record = *FindChunk(type, id);
    if (record.object) {
        if (!IsUnlocked(record.object)) throw LumoError(LumoErrorCode::CantReplaceLocked);
        // The old object must be gone before Attach, because its Forget sets record.object to
        // null. Its unsaved changes are dropped.
        Discard(record.object);
    }
    object->Attach(*this, record, type);
    object->SetModified(true);
    return object.release()->GetLockCount();
}

void LumoDataBase::DeleteObject(uint32_t type, int32_t id) {
    const LumoChunkRecord* record = FindChunk(type, id);
    if (!record || (record->object && !IsUnlocked(record->object))) return;
    // The object goes first, since its destructor still uses the chunk and the record.
    DeleteEntryObject(*record);
    DeleteChunk(type, id);
}

bool LumoDataBase::IsLoaded(uint32_t type, int32_t id) const {
    const LumoChunkRecord* record = FindChunk(type, id);
    return record && record->object;
}

LumoDBObject* LumoDataBase::FirstObject(uint32_t type, Iterator& iterator) {
    iterator.type = FindType(type);
    if (!iterator.type || iterator.type->chunks.empty()) {
        iterator = {};
        return nullptr;
    }
    iterator.chunk = iterator.type->chunks.begin();
    return LoadChunkObject(type, &*iterator.chunk);
}

LumoDBObject* LumoDataBase::NextObject(Iterator& iterator) {
    // At the end the iterator is emptied, so further calls answer none without touching its chunk
    // position.
    if (iterator.type && ++iterator.chunk == iterator.type->chunks.end()) iterator = {};
    return iterator.type ? LoadChunkObject(iterator.type->type, &*iterator.chunk) : nullptr;
}

void LumoDataBase::Unload(LumoDBObject* object, bool force) {
    if (object && object->GetChunkRecord() && (force || IsUnlocked(object)))
        DeleteEntryObject(*object->GetChunkRecord());
}

void LumoDataBase::DeleteEntryObject(const LumoChunkRecord& record) {
    if (!record.object) return;
    // A budget check that the destructor sets off must not pick the object again.
    record.object->AddLock();
    delete record.object;
}

int32_t LumoDataBase::Purge(uint32_t bytes) {
    if (bytes != 0) {
        Candidates candidates;
        CollectUnlocked(candidates);
        return UnloadOldest(std::move(candidates), bytes);
    }
    int32_t count = 0;
    // An object deleted in this walk leaves its record in place with a null object, which
    // IsUnlocked then passes over.
    for (const LumoTypeRecord& type : GetTypes()) {
        for (const LumoChunkRecord& record : type.chunks) {
            if (!IsUnlocked(record.object)) continue;
            DeleteEntryObject(record);
            ++count;
        }
    }
    return count;
}

void LumoDataBase::UnloadType(uint32_t type) {
    if (const LumoTypeRecord* typeRecord = FindType(type))
        for (const LumoChunkRecord& record : typeRecord->chunks) DeleteEntryObject(record);
}

void LumoDataBase::UnloadAll() {
    // Each round releases the locks that its objects held on others.
    while (Purge(0) != 0) continue;
    // What is left is locked and goes by force: registered types in the registry's order, then the
    // others.
    for (const LumoChunkType& registered : LumoChunkTypeRegistry()) UnloadType(registered.type);
    for (const LumoTypeRecord& unregistered : GetTypes()) UnloadType(unregistered.type);
}

void LumoDataBase::CollectUnlocked(Candidates& candidates) const {
    if (unlockedCount_ == 0) return;
    for (const LumoDBObject* object : loaded_)
        if (IsUnlocked(object)) candidates.emplace_back(object->GetCreationStamp(), object->GetChunkRecord());
}

int32_t LumoDataBase::UnloadOldest(Candidates candidates, uint64_t bytes) {
    // Pairs compare by stamp first, and no two objects share a stamp, so this is order of age.
    std::ranges::sort(candidates);
    int32_t count = 0;
    uint64_t freed = 0;
    for (const auto& [stamp, record] : candidates) {
        // Unloading one object may have taken another with it.
        if (!IsUnlocked(record->object)) continue;
        // The size is read before the deletion. With 300 bytes wanted and objects of 100, 250 and
        // 80, oldest first, two go and 350 are freed.
        freed += record->object->GetMemorySize();
        DeleteEntryObject(*record);
        ++count;
        if (freed >= bytes) break;
    }
    return count;
}

void LumoDataBase::Remember(LumoDBObject& object, LumoChunkRecord& record) {
    loaded_.insert(&object);
    record.object = &object;
    if (IsUnlocked(&object)) ++unlockedCount_;
    Recount(object);
}

void LumoDataBase::Forget(LumoDBObject& object, LumoChunkRecord& record) {
    loaded_.erase(&object);
    record.object = nullptr;
    if (IsUnlocked(&object)) --unlockedCount_;
    // The stored size is subtracted because an object under destruction may by now report another
    // one.
    memoryUse_ -= std::exchange(object.countedSize_, 0);
    LumoCheckMemoryBudget();
}

void LumoDataBase::Recount(LumoDBObject& object) {
    // Taking off the size counted last keeps the sum exact: an object that grows from 44 to 144
    // takes off 44 and adds 144.
    memoryUse_ -= std::exchange(object.countedSize_, object.GetMemorySize());
    memoryUse_ += object.countedSize_;
}

void LumoDataBase::MarkMemoryDirty() {
    for (LumoDBObject* object : loaded_) Recount(*object);
    // The check waits until the walk is over, since unloading erases from loaded_.
    LumoCheckMemoryBudget();
}

void LumoDataBase::PushChunk(const LumoDBObject& object) {
    // A stack is needed because an object loaded here may hold references that load further
    // objects.
    chunkStack_.push_back({object.GetChunkType(), object.GetChunkID(), GetPosition()});
}

void LumoDataBase::PopChunk() {
    assert(!chunkStack_.empty());
    const Cursor cursor = chunkStack_.back();
    chunkStack_.pop_back();
    SetCursor(cursor);
}

LumoNotifier* LumoDataBaseList() { return dataBases.Get() ? &dataBases->list : nullptr; }

uint32_t& LumoMemoryBudget() { return dataBases->budget; }

uint64_t LumoTotalMemoryUse() {
    uint64_t total = 0;
    ForEachDataBase([&](LumoDataBase& database) { total += database.GetMemoryUse(); });
    return total;
}

void LumoCheckMemoryBudget() {
    DataBases* all = dataBases.Get();
    if (!all || all->budget == 0 || all->checking) return;
    // Deleting objects calls Forget, which checks the budget again; the flag makes that inner
    // check return.
    const LumoScopedValue checking(all->checking, true);
    // The comparison must be strict, because an excess of 0 would tell LumoPurgeAll to unload
    // everything unlocked. With a budget of 500,000 and 520,000 in use, it asks for 20,000.
    if (const uint64_t total = LumoTotalMemoryUse(); total > all->budget) LumoPurgeAll(total - all->budget);
}

int32_t LumoPurgeAll(uint64_t bytes) {
    if (bytes == 0) {
        int32_t count = 0;
        ForEachDataBase([&](LumoDataBase& database) { count += database.Purge(0); });
        return count;
    }
    LumoDataBase::Candidates candidates;
    // One counter stamps the objects of all databases, so the merged candidates sort into a single
    // order of age.
    ForEachDataBase([&](const LumoDataBase& database) { database.CollectUnlocked(candidates); });
    return LumoDataBase::UnloadOldest(std::move(candidates), bytes);
}
