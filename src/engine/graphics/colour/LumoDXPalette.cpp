/*
 * Creates a surface palette at the first update that finds DirectDraw, and copies the colour table
 * into it at each successful update. Without DirectDraw an update does nothing, and the next one
 * tries again.
 */
#include "engine/graphics/colour/LumoDXPalette.h"

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"

std::unique_ptr<LumoTypedHandle> LumoDXPalette::CloneFor(const LumoPalette& palette) const {
    // The clone makes its own surface palette instead of sharing this one.
    auto clone = std::make_unique<LumoDXPalette>();
    clone->Update(palette);
    return clone;
}

void LumoDXPalette::Update(const LumoPalette& palette) {
    if (!surfacePalette_) {
        const LumoDXScreenDevice* screen = LumoDXScreenDevice::GetCurrent();
        if (!screen || !screen->GetDirectDraw()) return;
        surfacePalette_ = std::make_shared<platform::SurfacePalette>();
    }
    surfacePalette_->SetEntries(0, palette.GetColorTable());
}
