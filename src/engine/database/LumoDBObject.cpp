/*
 * Ties an object to the chunk record it is loaded from and keeps the database's books in step with
 * it. Attaching enters the object, the lock count feeds the database's count of unlocked objects,
 * and destruction writes a modified object back before taking it out. Without a database, saving,
 * reading and writing do nothing.
 */
#include "engine/database/LumoDBObject.h"

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/database/LumoDBLock.h"
#include "engine/database/LumoDataBase.h"

namespace {

uint64_t nextStamp = 0;

template <class Action>
void LogFailure(int32_t chunkId, Action action) noexcept {
    try {
        action();
    } catch (const std::exception& error) {
        LumoLog("Error: could not write chunk %d back: %s\n", chunkId, error.what());
    }
}

}  // namespace

LumoDBObject::LumoDBObject() : stamp_(nextStamp++) {}

LumoDBObject::~LumoDBObject() { SaveOnDestruction(); }

void LumoDBObject::SaveOnDestruction() noexcept {
    if (!database_) return;
    // The lock keeps a budget check during the write from deleting this object again. It also
    // takes the object out of the unlocked count, so Forget does not subtract it a second time.
    AddLock();
    if (modified_) {
        const auto cursor = database_->GetCursor();
        LogFailure(record_->id, [&] { Save(); });
        // Guarded apart from the save, so the position is put back even when the save throws.
        LogFailure(record_->id, [&] { database_->SetCursor(cursor); });
    }
    // Clearing database_ makes the base destructor's second call return at once.
    LumoDataBase& database = *std::exchange(database_, nullptr);
    database.Forget(*this, *std::exchange(record_, nullptr));
}

void LumoDBObject::MemoryChanged() {
    if (!database_) return;
    const LumoDBLock lock(this);
    database_->Recount(*this);
    LumoCheckMemoryBudget();
}

void LumoDBObject::AddLock() {
    if (++lockCount_ == 1 && database_) --database_->unlockedCount_;
}

void LumoDBObject::ReleaseLock() {
    if (--lockCount_ == 0 && database_) ++database_->unlockedCount_;
}

void LumoDBObject::Save() {
    if (!database_ || !modified_) return;
    const LumoDBLock lock(this);
    try {
        Write(*database_);
    } catch (...) {
        // The base Write clears the flag before the body is written, so a failure must set it
        // again.
        modified_ = true;
        throw;
    }
}

void LumoDBObject::Attach(LumoDataBase& database, LumoChunkRecord& record, uint32_t type) {
    database_ = &database;
    record_ = &record;
    type_ = type;
    database.Remember(*this, record);
}

int32_t LumoDBObject::GetChunkID() const { return record_ ? record_->id : 0; }

void LumoDBObject::Read(LumoStream&) {
    if (!database_) return;
    database_->OpenChunk(type_, GetChunkID());
    if (database_->GetSize() == 0) throw LumoError(LumoErrorCode::EmptyChunk);
}

void LumoDBObject::Write(LumoStream&) {
    if (!database_) return;
    database_->OpenChunk(type_, GetChunkID());
    database_->SetSize(0);
    modified_ = false;
}
