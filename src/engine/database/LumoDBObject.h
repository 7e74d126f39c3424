#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/LumoFourCC.h"
#include "engine/stream/LumoStreamable.h"

class LumoDataBase;
struct LumoChunkRecord;

/// Whatever a data file stores as a chunk. Once attached it belongs to its database, which may unload it at any load or
/// change of size unless it is locked (see LumoDBLock).
///
/// A class with a body starts its Read and Write with the base's, which open the chunk, and starts its destructor with
/// SaveOnDestruction.
class LumoDBObject : public virtual LumoStreamable {
public:
    LumoDBObject();
    LumoDBObject(const LumoDBObject&) = delete;
    LumoDBObject& operator=(const LumoDBObject&) = delete;
    ~LumoDBObject() override;

    /// What the object counts for in the memory budget.
    virtual uint32_t GetMemorySize() const { return kBaseMemorySize; }
    /// Tells the database that GetMemorySize has changed. Other objects may be unloaded by it, never this one.
    virtual void MemoryChanged();
    /// Writes an attached object to its chunk if it is modified. When that fails it stays modified.
    virtual void Save();
    virtual void Attach(LumoDataBase& database, LumoChunkRecord& record, uint32_t type);

    /// Opens an attached object's chunk; throws EmptyChunk when it has no bytes.
    void Read(LumoStream& stream) override;
    /// Opens and empties an attached object's chunk.
    void Write(LumoStream& stream) override;

    void AddLock();
    void ReleaseLock();
    int32_t GetLockCount() const { return lockCount_; }

    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }

    LumoDataBase* GetDataBase() const { return database_; }
    LumoChunkRecord* GetChunkRecord() const { return record_; }
    uint32_t GetChunkType() const { return type_; }
    /// 0 for a detached object.
    int32_t GetChunkID() const;
    /// Smaller is older.
    uint64_t GetCreationStamp() const { return stamp_; }

    /// Expires when the object is destroyed.
    std::weak_ptr<void> GetLifetime() const { return lifetime_; }

protected:
    static constexpr uint32_t kBaseMemorySize = 44;

    /// Writes a modified object back while its body still exists, and takes it out of its database. A failure is
    /// logged, and whoever was reading the database finds chunk and position as they were.
    void SaveOnDestruction() noexcept;

private:
    friend LumoDataBase;

    LumoDataBase* database_ = nullptr;
    LumoChunkRecord* record_ = nullptr;
    uint32_t type_ = kLumoNullCode;
    int32_t lockCount_ = 0;
    uint32_t countedSize_ = 0;  ///< Its part of the database's sum.
    const uint64_t stamp_;
    bool modified_ = false;
    const std::shared_ptr<void> lifetime_ = std::make_shared<char>();
};
