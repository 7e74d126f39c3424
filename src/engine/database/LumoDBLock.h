#pragma once

#include <memory>
#include <utility>

#include "engine/database/LumoDBObject.h"

/// A pointer to a database object that keeps it loaded. A database that is closed deletes even its locked objects; the
/// pointer is null from then on.
template <class T>
class LumoDBLock {
public:
    LumoDBLock() = default;
    explicit LumoDBLock(T* object) : object_(object), base_(object) {
        if (!base_) return;
        lifetime_ = base_->GetLifetime();
        base_->AddLock();
    }
    LumoDBLock(const LumoDBLock& other) : object_(other.object_), base_(other.base_), lifetime_(other.lifetime_) {
        if (*this) base_->AddLock();
    }
    LumoDBLock(LumoDBLock&& other) noexcept { Swap(other); }
    LumoDBLock& operator=(LumoDBLock other) noexcept {
        Swap(other);
        return *this;
    }
    ~LumoDBLock() {
        if (*this) base_->ReleaseLock();
    }

    void Reset(T* object = nullptr) { *this = LumoDBLock(object); }

    T* Get() const { return *this ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !lifetime_.expired(); }

private:
    void Swap(LumoDBLock& other) noexcept {
        std::swap(object_, other.object_);
        std::swap(base_, other.base_);
        lifetime_.swap(other.lifetime_);
    }

    T* object_ = nullptr;
    LumoDBObject* base_ = nullptr;  // The same object, so that T need only be complete where a lock is taken.
    std::weak_ptr<void> lifetime_;
};
