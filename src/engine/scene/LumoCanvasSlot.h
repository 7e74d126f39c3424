#pragma once

#include <optional>

#include "engine/database/LumoDBLock.h"
#include "engine/scene/LumoCanvasRef.h"

class LumoGfxWorld;

/// Where a scene object keeps a canvas that it does not own: attached, by reference, or not at all. An attached canvas
/// is locked in its database and its gfx world is locked; should it be destroyed all the same, the slot is empty.
class LumoCanvasSlot {
public:
    LumoCanvasSlot() = default;
    LumoCanvasSlot(const LumoCanvasSlot&) = delete;
    LumoCanvasSlot& operator=(const LumoCanvasSlot&) = delete;
    ~LumoCanvasSlot() { Attach(nullptr); }

    /// Both replace whatever the slot held.
    void Attach(LumoCanvas* canvas);
    void Refer(LumoCanvasRef reference);

    /// The attached canvas, or the reference resolved anew.
    LumoCanvas* Get() const { return reference_ ? reference_->Resolve() : attached_.Get(); }

    LumoCanvas* GetAttached() const { return attached_.Get(); }
    const std::optional<LumoCanvasRef>& GetReference() const { return reference_; }

private:
    LumoDBLock<LumoCanvas> attached_;
    const LumoGfxWorld* lockedWorld_ = nullptr;
    std::optional<LumoCanvasRef> reference_;
};
