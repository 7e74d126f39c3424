/*
 * Draws, fills and queries pixmaps by software, working on locked pixels. The draw methods hand
 * the world's stored key and blend settings to the static copies, which share `TryCopy` and turn
 * to the base class's drawing when it declines. Create settles the raw key value before a source
 * picture comes in, and later draws and pixel queries use that value.
 */
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"

#include "engine/blit/LumoBlit.h"
#include "engine/blit/LumoSpans.h"
#include "engine/graphics/worlds/LumoBlitSetup.h"
#include "engine/graphics/worlds/LumoWorldLock.h"

namespace {

/// Copies by software, or draws nothing while either world's pixels are away. Returns false when the worlds do not lend
/// themselves to a software copy at all.
bool TryCopy(LumoGfxWorld& source, LumoGfxWorld& destination, const LumoRect& sourceRect, int x, int y,
             LumoGfxWorld* mask, std::optional<uint32_t> keyValue, int blendMode, int blendLevel) {
    const LumoPixelLock sourceLock(source, LumoPixelAccess::ReadOnly);
    const LumoPixelLock destinationLock(destination);
    // True here means handled: the caller must not go on to the fallback drawing.
    if (!source.ArePixelsAvailable() || !destination.ArePixelsAvailable()) return true;

    const LumoPixelBuffer from = sourceLock.GetBuffer();
    const LumoPixelBuffer to = destinationLock.GetBuffer();
    // False sends the caller to the base class's drawing, which is then called without key, mask
    // or blend.
    if (!from.pixels || !to.pixels || from.depth < 8 || !source.SameFormat(destination)) return false;

    const LumoBlitSetup setup(destination, mask, blendMode, blendLevel);
    // Only the target position is converted to pixel coordinates. The source rectangle is used as
    // it stands.
    LumoBlit::Copy(from, sourceRect, to, destination.ToPixelX(x), destination.ToPixelY(y), keyValue,
                   setup.GetOptions());
    return true;
}

}  // namespace

std::unique_ptr<LumoGfxWorld> LumoKeyedPixmapWorld::CreateInstance() {
    return std::make_unique<LumoKeyedPixmapWorld>();
}

void LumoKeyedPixmapWorld::CopyTo(LumoGfxWorld& source, LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask,
                                  std::optional<uint32_t> keyValue, int blendMode, int blendLevel) {
    // The fallback names the base class to bypass the virtual call. For a keyed pixmap, the
    // virtual `DrawTo` would come straight back here and recurse without end.
    if (!TryCopy(source, destination, source.GetBounds(), x, y, mask, keyValue, blendMode, blendLevel))
        source.LumoGfxWorld::DrawTo(destination, x, y);
}

void LumoKeyedPixmapWorld::CopyRectTo(LumoGfxWorld& source, LumoGfxWorld& destination, const LumoRect& sourceRect,
                                      int x, int y, LumoGfxWorld* mask, std::optional<uint32_t> keyValue, int blendMode,
                                      int blendLevel) {
    if (sourceRect.IsEmpty()) return;
    if (!TryCopy(source, destination, sourceRect, x, y, mask, keyValue, blendMode, blendLevel))
        source.LumoGfxWorld::DrawRectTo(destination, sourceRect, x, y);
}

void LumoKeyedPixmapWorld::Create(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor> key,
                                  int depth) {
    // A picture without a key, or one below 8 bits, sets no new value, so the old one must go
    // first.
    keyValue_.reset();
    Allocate(width, height, depth);
    if (key) {
        // The key's value is whatever drawing makes of its colour. The first pixel keeps it.
        keyColor_ = *key;
        GetHandle()->SetPixel({0, 0}, key->ToPlatform());
        if (GetDepth() >= 8) keyValue_ = GetBuffer().GetValue(0, 0);
    }
    // Comes after the key value is read, since the picture may overwrite pixel (0, 0).
    if (source) CopyIn(*source);
}

void LumoKeyedPixmapWorld::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask) {
    CopyTo(*this, destination, x, y, mask, keyValue_, GetBlendMode(), GetBlendLevel());
}

void LumoKeyedPixmapWorld::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                                      LumoGfxWorld* mask) {
    CopyRectTo(*this, destination, source, x, y, mask, keyValue_, GetBlendMode(), GetBlendLevel());
}

void LumoKeyedPixmapWorld::DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) {
    // Equal sizes need no scaling, so a 64 by 32 source for a 64 by 32 target takes the copy that
    // honours key and blend.
    if (source.Width() == target.Width() && source.Height() == target.Height())
        DrawRectTo(destination, source, target.left, target.top);
    else
        LumoGfxWorld::DrawRectScaledTo(destination, source, target);
}

void LumoKeyedPixmapWorld::FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect) {
    const LumoPixelLock lock(*this);
    if (!ArePixelsAvailable()) return;
    const LumoPixelBuffer buffer = lock.GetBuffer();
    if (!buffer.pixels || buffer.depth < 8) return LumoGfxWorld::FillRect(color, rect);

    const uint32_t pattern = LumoFillPattern(color ? GetFillValue(*color) : 0, buffer.depth);
    // Clipping to the bounds keeps each span inside the buffer, even for a rectangle that hangs
    // over an edge.
    const LumoRect area = rect ? ToPixels(*rect).Intersection(GetBounds()) : GetBounds();
    if (area.IsEmpty()) return;
    // At 8 bits or more a pixel fills whole bytes: 10 pixels at 16 bits make 10 * 16 / 8 = 20.
    const size_t spanBytes = static_cast<size_t>(area.Width()) * buffer.depth / 8;
    for (int y = area.top; y < area.bottom; ++y) LumoFillSpan(buffer.GetAddress(area.left, y), pattern, spanBytes);
}

bool LumoKeyedPixmapWorld::GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey, uint32_t* value) {
    uint32_t raw = 0;
    if (!LumoGfxWorld::GetPixelColor(x, y, color, nullptr, &raw)) return false;
    // Without a key this is false for any value, because an empty optional equals no number.
    if (isKey) *isKey = raw == keyValue_;
    if (value) *value = raw;
    return true;
}

std::optional<LumoRGBColor> LumoKeyedPixmapWorld::GetKeyColor() {
    // `keyColor_` can be left over from an earlier picture or belong to a depth below 8, so it
    // counts only while there is a key value.
    return keyValue_ ? std::optional(keyColor_) : std::nullopt;
}

bool LumoKeyedPixmapWorld::SetBlend(int mode, int level) {
    LumoGfxWorld::SetBlend(mode, level);
    return true;
}
