#pragma once

#include <cstddef>
#include <memory>

class LumoPalette;

/// A per-device companion of a palette. The palette owns it, keeps it in the slot of its type number and updates it on
/// every change.
class LumoTypedHandle {
public:
    static constexpr size_t kPlainType = 2;

    explicit LumoTypedHandle(size_t type = kPlainType) : type_(type) {}
    LumoTypedHandle(const LumoTypedHandle&) = delete;
    LumoTypedHandle& operator=(const LumoTypedHandle&) = delete;
    virtual ~LumoTypedHandle() = default;

    size_t GetType() const { return type_; }

    /// A new attachment of the same kind for another palette.
    virtual std::unique_ptr<LumoTypedHandle> CloneFor(const LumoPalette&) const {
        return std::make_unique<LumoTypedHandle>();
    }

    /// Brings the attachment in line with the palette's colours.
    virtual void Update(const LumoPalette&) {}

private:
    size_t type_;
};
