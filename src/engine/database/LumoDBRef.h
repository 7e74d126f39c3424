#pragma once

#include "engine/database/LumoDBObject.h"

/// A stored reference from one database object to another of the same database. It takes no lock: when the other object
/// is unloaded the reference gives none, but is still written as it was.
class LumoDBRef : public LumoStreamable {
public:
    /// The reference works in the database that the owner has at this moment.
    explicit LumoDBRef(LumoDBObject& owner) : owner_(owner), database_(owner.GetDataBase()) {}

    void Set(LumoDBObject* object);
    LumoDBObject* Get() const { return lifetime_.expired() ? nullptr : object_; }

    /// Loads the object referred to, if its chunk exists, and leaves the owner's chunk where it was.
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

private:
    LumoDBObject& owner_;
    LumoDataBase* database_;
    LumoDBObject* object_ = nullptr;
    std::weak_ptr<void> lifetime_;

    // The object's chunk, as last seen.
    bool present_ = false;
    uint32_t type_ = kLumoNullCode;
    int32_t id_ = 0;
};
