/*
 * Builds textures with power-of-two sides and derives the masks and shift that address their
 * texels. `SetSize` rounds the sides, allocates, refreshes the masks and only then scales the
 * source picture in.
 */
#include "engine/graphics/worlds/LumoTextureWorld.h"

#include <bit>
#include <cassert>

#include "engine/core/LumoError.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"

namespace {

// Keeps the highest set bit of the low 16: 100 gives 64, 64 stays 64, and 0 stays 0.
int RoundDownToPowerOfTwo(int side) { return std::bit_floor(static_cast<uint16_t>(side)); }

}  // namespace

std::unique_ptr<LumoGfxWorld> LumoTextureWorld::CreateInstance() { return std::make_unique<LumoTextureWorld>(); }

void LumoTextureWorld::SetSize(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor> key,
                               int depth) {
    if (depth == kScreenDepth) depth = GetScreenDevice().GetDepth();
    // Throws before the old texels are given up.
    if (depth != 8 && depth != 16 && depth != 32) throw LumoError(LumoErrorCode::BadFormat);

    width = RoundDownToPowerOfTwo(width);
    height = RoundDownToPowerOfTwo(height);
    if (width == 0 || height == 0) return Free();

    // Not every kind of world can draw itself scaled, but each can be copied into a pixmap, which can.
    LumoWinPixmapWorld picture;
    if (source) {
        picture.SetPalette(GetPalette());
        // The zero size is ignored, as a plain pixmap takes its source's size.
        picture.Create(0, 0, source, std::nullopt, depth);
    }
    LumoKeyedPixmapWorld::Create(width, height, nullptr, key, depth);
    UpdateMasks();
    if (source) picture.DrawScaledTo(*this, {GetOriginX(), GetOriginY(), GetOriginX() + width, GetOriginY() + height});
}

const uint8_t* LumoTextureWorld::GetTexels() { return GetLockCount() > 0 ? GetBuffer().pixels : nullptr; }

void LumoTextureWorld::UpdateMasks() {
    const LumoPixelBuffer buffer = GetBuffer();
    const auto rowBytes = static_cast<unsigned>(buffer.rowBytes);
    assert(std::has_single_bit(rowBytes) && rowBytes >= sizeof(uint32_t));
    // A 64 by 32 texture at 16 bits has 128-byte rows, which gives a shift of 7 and masks of 63
    // and 31.
    rowShift_ = std::countr_zero(rowBytes);
    uMask_ = static_cast<uint32_t>(buffer.width - 1);
    vMask_ = static_cast<uint32_t>(buffer.height - 1);
}
