#pragma once

#include <memory>

#include "engine/graphics/colour/LumoTypedHandle.h"
#include "platform/display/SurfacePalette.h"

/// Keeps a surface palette equal to the palette that it is attached to.
class LumoDXPalette : public LumoTypedHandle {
public:
    static constexpr size_t kType = 1;

    LumoDXPalette() : LumoTypedHandle(kType) {}

    std::unique_ptr<LumoTypedHandle> CloneFor(const LumoPalette& palette) const override;
    void Update(const LumoPalette& palette) override;

    /// None until an update finds an open DirectDraw screen device.
    const std::shared_ptr<platform::SurfacePalette>& GetSurfacePalette() const { return surfacePalette_; }

private:
    std::shared_ptr<platform::SurfacePalette> surfacePalette_;
};
