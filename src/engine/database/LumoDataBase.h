#pragma once

#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/LumoNotifier.h"
#include "engine/database/LumoChunkTypeRegistry.h"
#include "engine/database/LumoDBLock.h"
#include "engine/stream/LumoFormattedStream.h"

/// A data file whose chunks become objects. It loads them on demand and owns them; when the objects of all open
/// databases together pass the memory budget, the oldest unlocked ones are unloaded, modified ones being written first.
class LumoDataBase : public LumoSubscriber, public LumoFormattedStream {
public:
    /// A place in the walk over the objects of one type.
    struct Iterator {
        LumoTypeRecord* type = nullptr;
        std::list<LumoChunkRecord>::iterator chunk;
    };

    explicit LumoDataBase(LumoStream& raw);
    ~LumoDataBase() override;

    /// The chunk's object, loaded if need be. A chunk that is empty gives a blank object, and a missing one is made so.
    /// An object that cannot be read is discarded, and the error passed on.
    LumoDBObject* GetObject(uint32_t type, int32_t id);
    /// None when the type is registered with another class.
    template <class T>
    T* GetObject(uint32_t type, int32_t id) {
        return dynamic_cast<T*>(GetObject(type, id));
    }
    /// None for no record.
    LumoDBObject* LoadChunkObject(uint32_t type, LumoChunkRecord* record);

    /// Makes a detached object the chunk's, to be written when it is saved or unloaded; answers its lock count. Throws
    /// CantReplaceLocked when the chunk's present object is locked.
    int32_t ReplaceObject(std::unique_ptr<LumoDBObject> object, uint32_t type, int32_t id);
    /// Deletes the object and its chunk, unless it is locked.
    void DeleteObject(uint32_t type, int32_t id);

    bool HasEntry(uint32_t type, int32_t id) const { return FindChunk(type, id) != nullptr; }
    bool IsLoaded(uint32_t type, int32_t id) const;

    /// Each object of a type in turn, loaded if need be; none at the end.
    LumoDBObject* FirstObject(uint32_t type, Iterator& iterator);
    LumoDBObject* NextObject(Iterator& iterator);

    /// A locked object stays unless `force` is set.
    void Unload(LumoDBObject* object, bool force = false);
    /// Unloads unlocked objects, the oldest first, until `bytes` are freed, or all of them for 0; answers how many.
    int32_t Purge(uint32_t bytes);
    /// These unload locked objects too.
    void UnloadType(uint32_t type);
    void UnloadAll();
    static void DeleteEntryObject(const LumoChunkRecord& record);

    uint64_t GetMemoryUse() const { return memoryUse_; }
    /// Asks every object for its size again, and checks the budget.
    void MarkMemoryDirty();

    /// The pair around the loading of another object in the middle of `object`'s own chunk.
    void PushChunk(const LumoDBObject& object);
    void PopChunk();

private:
    friend LumoDBObject;
    friend int32_t LumoPurgeAll(uint64_t bytes);

    using Candidates = std::vector<std::pair<uint64_t, const LumoChunkRecord*>>;  // By creation stamp.

    void Remember(LumoDBObject& object, LumoChunkRecord& record);
    void Forget(LumoDBObject& object, LumoChunkRecord& record);
    void Recount(LumoDBObject& object);
    void CollectUnlocked(Candidates& candidates) const;
    static int32_t UnloadOldest(Candidates candidates, uint64_t bytes);

    std::unordered_set<LumoDBObject*> loaded_;
    // The budget is checked several times in each load, so these two are kept up rather than found by a walk.
    uint64_t memoryUse_ = 0;
    size_t unlockedCount_ = 0;
    std::vector<Cursor> chunkStack_;
};

/// Every open database subscribes to it, in the order of construction. None after its teardown.
LumoNotifier* LumoDataBaseList();

inline constexpr uint32_t kLumoDefaultMemoryBudget = 500'000;

/// The bytes that the loaded objects of all databases may take together; 0 for no limit.
uint32_t& LumoMemoryBudget();
uint64_t LumoTotalMemoryUse();
/// Unloads what passes the budget.
void LumoCheckMemoryBudget();
/// LumoDataBase::Purge over all databases as one.
int32_t LumoPurgeAll(uint64_t bytes);
