/*
 * Implements the drawing, palette, format and lock behaviour that a kind of world gets unless it
 * overrides it. Size, depth and buffer are derived from `GetDrawInfo`, so a world without a
 * retarget reports zero size and an empty buffer. Copies lock both worlds before they ask for the
 * device contexts, while fills go through a draw port. A changed palette reaches the world as a
 * message, and `RemapPalette` then reloads the context's colour table.
 */
#include "engine/graphics/worlds/LumoGfxWorld.h"

#include <algorithm>
#include <array>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/drawing/LumoWinDrawPort.h"
#include "engine/graphics/screen/LumoPixelValue.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoPlatformRect.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "platform/drawing/DeviceContext.h"

namespace {

/// What a world counts for in the database's budget, beside its pixels.
constexpr size_t kOwnMemorySize = 68;

/// The two ends of a copy through device contexts, locked for as long as it lives. While either is a lost surface,
/// nothing is drawn.
class ContextCopy {
public:
    ContextCopy(LumoGfxWorld& source, LumoGfxWorld& destination)
        : sourceLock_(source),
          destinationLock_(destination),
          from_(source.GetDrawInfo().context),
          to_(destination.GetDrawInfo().context) {
        // Availability is asked first, so a lost surface turns the copy into a silent no-op, while
        // a missing context in an available world is an error.
        if (!source.ArePixelsAvailable() || !destination.ArePixelsAvailable())
            to_ = nullptr;
        else if (!from_ || !to_)
            throw LumoError(LumoErrorCode::GfxWorldDraw);
        if (destination.GetDepth() == 1 && source.GetDepth() >= 16) mode_ = platform::CopyMode::Invert;
    }

    void Copy(const LumoRect& source, int x, int y) const {
        if (to_) to_->Copy({x, y}, *from_, ToPlatform(source), mode_);
    }

    void Stretch(const LumoRect& source, const LumoRect& target) const {
        if (to_) to_->Stretch(ToPlatform(target), *from_, ToPlatform(source), mode_);
    }

private:
    // Members are initialized in the order of declaration, so the locks must stay above the
    // contexts, which are to be fetched with both worlds locked.
    LumoContextLock sourceLock_;
    LumoContextLock destinationLock_;
    platform::DeviceContext* from_;
    platform::DeviceContext* to_;
    platform::CopyMode mode_ = platform::CopyMode::Copy;
};

}  // namespace

void LumoGfxWorld::Create(int, int, LumoGfxWorld*, std::optional<LumoRGBColor>, int) {}

void LumoGfxWorld::Free() { pixelFormat_ = LumoPixelFormat::None; }

int LumoGfxWorld::GetWidth() {
    const LumoPixelBuffer* buffer = GetDrawInfo().buffer;
    return buffer ? buffer->width : 0;
}

int LumoGfxWorld::GetHeight() {
    const LumoPixelBuffer* buffer = GetDrawInfo().buffer;
    return buffer ? buffer->height : 0;
}

int LumoGfxWorld::GetDepth() {
    const LumoPixelBuffer* buffer = GetDrawInfo().buffer;
    return buffer ? buffer->depth : 0;
}

size_t LumoGfxWorld::GetMemorySize() {
    const LumoWorldLock lock(*this);
    // The lock has to be held while the buffer is asked for. A world of 480 rows of 640 bytes
    // counts 68 + 307200 = 307268; one whose pixels cannot be reached counts 68.
    const LumoPixelBuffer buffer = GetBuffer();
    return kOwnMemorySize + (buffer.pixels ? static_cast<size_t>(buffer.rowBytes) * buffer.height : 0);
}

LumoPixelBuffer LumoGfxWorld::GetBuffer() {
    const LumoDrawInfo info = GetDrawInfo();
    // A buffer without a context counts as unreachable, so this can be empty while `GetWidth` and
    // `GetHeight`, which look at the buffer alone, are not zero.
    return info.context && info.buffer ? *info.buffer : LumoPixelBuffer{};
}

bool LumoGfxWorld::GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey, uint32_t* value) {
    const LumoPixelLock lock(*this, LumoPixelAccess::ReadOnly);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    if (!buffer.pixels || !buffer.Contains(x, y)) return false;

    const uint32_t raw = buffer.GetValue(x, y);
    if (value) *value = raw;
    if (!color && !isKey) return true;

    // The 16-bit layout is a shared setting, so it is matched to this world's format for as long
    // as the value is being converted.
    const LumoScopedValue layout(LumoUse565, Is565());
    const int depth = buffer.depth;
    LumoRGBColor shown;
    // Indices of fewer than 8 bits are moved to the top of a byte for the conversion: 5 at 4 bits
    // becomes 0x50. The caller's `value` keeps the unshifted 5.
    LumoConvertPixelValue(depth < 8 ? raw << (8 - depth) : raw, palette_, palette_, depth, depth, &shown);
    if (color) *color = shown;
    if (isKey) *isKey = GetKeyColor() == shown;
    return true;
}

void LumoGfxWorld::BuildKeyMaskRow(int pixelCount, std::span<uint8_t> mask, const uint8_t* pixels,
                                   const LumoRGBColor& key, int unitBytes, int y, std::optional<uint32_t>& keyValue) {
    const platform::DeviceContext* context = GetHandle();
    if (!context) return;

    std::fill(mask.begin(), mask.end(), uint8_t{0});
    for (int x = 0; x < pixelCount; ++x) {
        const uint32_t value = LumoReadPixelValue(pixels, x, unitBytes * 8);
        // Asks the context for the colour only until the key's raw value is known, and compares
        // plain numbers from then on.
        if (!keyValue && context->GetPixel({x, y}) == key.ToPlatform()) keyValue = value;
        // While no key has been found the optional is empty and differs from any value, so the
        // pixel counts as opaque. Pixel 10 sets 0x80 >> 2 = 0x20 in byte 1.
        if (value != keyValue) mask[x / 8] |= 0x80 >> x % 8;
    }
}

void LumoGfxWorld::SetPixelDepth(int depth) {
    if (depth <= 8)
        pixelFormat_ = LumoPixelFormat::Indexed;
    else if (depth == 16)
        pixelFormat_ = LumoUse565 ? LumoPixelFormat::Rgb565 : LumoPixelFormat::Rgb555;
    else
        pixelFormat_ = LumoPixelFormat::Rgb32;
}

int LumoGfxWorld::NormalizeDepth(int depth) {
    switch (depth) {
        case 2: return 4;
        case 24: return 32;
        default: return depth;
    }
}

// Answers through the virtual `NormalizeDepth`: a kind that turns every depth into 4 supports none
// of these formats here. Of the two 16-bit layouts, at most the one that `LumoUse565` selects is
// supported.
bool LumoGfxWorld::SupportsFormat(LumoPixelFormat format) {
    switch (format) {
        case LumoPixelFormat::Indexed: return NormalizeDepth(8) == 8;
        case LumoPixelFormat::Rgb555: return !LumoUse565 && NormalizeDepth(16) == 16;
        case LumoPixelFormat::Rgb565: return LumoUse565 && NormalizeDepth(16) == 16;
        case LumoPixelFormat::Rgb32: return NormalizeDepth(32) == 32;
        default: return false;
    }
}

bool LumoGfxWorld::SameFormat(LumoGfxWorld& other) {
    if (GetDepth() != other.GetDepth() || pixelFormat_ != other.pixelFormat_) return false;
    if (pixelFormat_ != LumoPixelFormat::Indexed) return true;
    // A missing palette matches only another missing one; the screen's colours are not looked up.
    // Two separate palette objects match when their stamps are equal.
    if (!palette_ || !other.palette_) return palette_ == other.palette_;
    return palette_->GetStamp() == other.palette_->GetStamp();
}

void LumoGfxWorld::SetPalette(LumoPalette* palette) {
    if (palette == palette_) return;
    // The old palette must stop notifying this world before the pointer to it is overwritten.
    if (palette_) palette_->RemoveSubscriber(this);
    palette_ = palette;
    if (palette_) palette_->AddSubscriber(this);
    // Takes the same path as a later change of the palette, so the colour table is loaded at once.
    ListenToMessage(kPaletteChanged, palette_);
}

void LumoGfxWorld::RemapToPalette(LumoPalette& palette) {
    LumoPalette screenColors;
    if (!palette_) GetScreenDevice().GetPaletteDriver().GetPalette(screenColors);
    const LumoPalette& oldColors = palette_ ? *palette_ : screenColors;
    {
        // The block ends the pixel lock before `SetPalette`, which locks the world again to load
        // the colours. A wrong depth throws before any pixel or the palette has changed.
        const LumoPixelLock lock(*this);
        const LumoPixelBuffer buffer = lock.GetBuffer();
        if (!buffer.pixels || buffer.depth != 8) throw LumoError(LumoErrorCode::BadFormat);

        std::array<uint8_t, LumoPalette::kMaxEntries> newIndex;
        // Looks up the closest colour once for each palette entry instead of once for each pixel;
        // the rows then need only a table access.
        for (int i = 0; i < LumoPalette::kMaxEntries; ++i)
            newIndex[i] = static_cast<uint8_t>(palette.FindClosest(oldColors.GetEntry(i)));
        for (int y = 0; y < buffer.height; ++y)
            for (uint8_t& pixel : std::span(buffer.GetRow(y), buffer.width)) pixel = newIndex[pixel];
    }
    SetPalette(&palette);
}

void LumoGfxWorld::RemapPalette() {
    if (!palette_ || palette_->GetCount() == 0) return;
    const LumoWorldLock lock(*this);
    // A context without a buffer is a window's, whose colours are the palette driver's business.
    const LumoDrawInfo info = GetDrawInfo();
    if (info.context && info.buffer && GetDepth() <= 8)
        info.context->GetBitmap().SetColorTable(palette_->GetColorTable());
}

void LumoGfxWorld::ListenToMessage(LumoMessage message, void* parameter) {
    if (message == kPaletteChanged) {
        RemapPalette();
    } else if (message == kPaletteReplaced) {
        // Here the parameter is the replacement palette, and null leaves the world with the
        // screen's colours.
        palette_ = static_cast<LumoPalette*>(parameter);
        if (palette_) palette_->AddSubscriber(this);
    }
}

void LumoGfxWorld::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld*) {
    const ContextCopy copy(*this, destination);
    // The whole picture can be copied only if its size is known. A context without a buffer has no
    // bounds here, though `DrawRectTo` accepts it because the caller supplies the rectangle.
    if (!GetDrawInfo().buffer) throw LumoError(LumoErrorCode::GfxWorldDraw);
    copy.Copy(GetBounds(), destination.ToPixelX(x), destination.ToPixelY(y));
}

void LumoGfxWorld::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y, LumoGfxWorld*) {
    // The temporary lives until the end of the full expression, so both locks are held during the
    // copy.
    ContextCopy(*this, destination).Copy(source, destination.ToPixelX(x), destination.ToPixelY(y));
}

void LumoGfxWorld::DrawScaledTo(LumoGfxWorld& destination, const LumoRect& target) {
    DrawRectScaledTo(destination, GetBounds(), target);
}

void LumoGfxWorld::DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) {
    // Only the target is reduced by an origin, the destination's; the source rectangle is already
    // in pixels of this world.
    ContextCopy(*this, destination).Stretch(source, destination.ToPixels(target));
}

void LumoGfxWorld::FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect) {
    if (!color) return;
    LumoWinDrawPort port(*this);
    // A port reduces its coordinates by the world's origin, which the world's own bounds must not be.
    if (!rect) port.SetOrigin(originX_, originY_);
    port.Lock();
    port.SetColor(*color);
    port.PaintRect(rect ? *rect : GetBounds());
    port.Unlock();
}

uint32_t LumoGfxWorld::GetFillValue(const LumoRGBColor& color) {
    // Colour channels have 16 bits and the packers take 8, so 0x1234 is passed on as 0x12.
    const auto highByte = [](uint16_t channel) { return static_cast<uint8_t>(channel >> 8); };
    const platform::Color bytes{highByte(color.red), highByte(color.green), highByte(color.blue)};
    switch (pixelFormat_) {
        case LumoPixelFormat::Indexed: return LumoSelectRasterBuffers(palette_).Translate(color);
        case LumoPixelFormat::Rgb555: return PackColor(platform::PixelFormat::Rgb555, bytes);
        case LumoPixelFormat::Rgb565: return PackColor(platform::PixelFormat::Rgb565, bytes);
        // Also reached with the format `None`, so a freed world yields a 32-bit value.
        default: return PackColor(platform::PixelFormat::Rgb32, bytes);
    }
}

void LumoGfxWorld::SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}

bool LumoGfxWorld::SetBlend(int mode, int level) {
    blendMode_ = mode;
    blendLevel_ = level;
    // The settings are kept although the copies in this class ignore them; false tells the caller
    // so.
    return false;
}

void LumoGfxWorld::ForceUnlock() {
    if (lockCount_ == 0) return;
    // With the count at 1, the virtual `Unlock` sees the last of the nested locks: a count of 3
    // becomes 1, then 0. The caller has to save the 3 beforehand if it means to restore it.
    lockCount_ = 1;
    Unlock();
}

void LumoGfxWorld::RestoreLockCount(int count) {
    if (count == 0) return;
    // A real `Lock` comes first, so that an override can do its work for the outermost lock. Only
    // then is the count raised, as from 1 to 3, without locking again.
    Lock();
    lockCount_ = count;
}

LumoDrawInfo LumoGfxWorld::GetDrawInfo() {
    const LumoBufferRetarget* retarget = GetRetarget();
    return retarget ? retarget->drawInfo : LumoDrawInfo{};
}

platform::DeviceContext* LumoGfxWorld::GetHandle() {
    const LumoBufferRetarget* retarget = GetRetarget();
    return retarget ? retarget->drawInfo.context : nullptr;
}
