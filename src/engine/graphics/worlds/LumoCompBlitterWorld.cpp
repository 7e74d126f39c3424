/*
 * Turns a source world into a compiled image and plays that image into destinations of the same
 * pixel format. Create brings a source of another format, or one that is itself compiled, into a
 * temporary pixmap first, and then both paths meet in Compile, which fills image_ and takes over
 * the pixel format and key. Drawing, pixel queries, size and locks all depend on whether image_ is
 * there, and an empty world falls back on the values given to Create. Writing goes the other way,
 * through a draw port that holds plain pixels.
 */
#include "engine/graphics/worlds/LumoCompBlitterWorld.h"

#include "engine/blit/LumoBlit.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/drawing/LumoWinDrawPort.h"
#include "engine/graphics/screen/LumoPixelValue.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoBlitSetup.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/stream/LumoStream.h"

namespace {

/// What the world counts for in the database's budget, beside its image.
constexpr size_t kOwnMemorySize = 88;

LumoCompiledImage CompileKeyed(LumoGfxWorld& source, const LumoPixelBuffer& pixels, const LumoRGBColor& key) {
    if (!source.GetHandle()) throw LumoError(LumoErrorCode::BadCompilerSource);
    std::optional<uint32_t> keyValue;
    return LumoCompiledImage::Compile(pixels, [&](int y, std::span<uint8_t> bits) {
        source.BuildKeyMaskRow(pixels.width, bits, pixels.GetRow(y), key, pixels.depth / 8, y, keyValue);
    });
}

}  // namespace

std::unique_ptr<LumoGfxWorld> LumoCompBlitterWorld::CreateInstance() {
    return std::make_unique<LumoCompBlitterWorld>();
}

void LumoCompBlitterWorld::Create(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor> key,
                                  int depth) {
    // Whoever has the world locked keeps that lock on the new image.
    if (source)
        image_.reset();
    else
        Free();
    width_ = width;
    height_ = height;
    depth_ = depth == kScreenDepth ? GetScreenDevice().GetDepth() : depth;
    SetPixelDepth(depth_);
    // The key is kept even without an image, so GetKeyColor answers for an empty world too.
    if (!source) return SetKey(key);

    // A compiled source has no pixels to lock, so it takes the way through the pixmap below. So
    // does a keyed source without a handle, which CompileKeyed would refuse.
    const bool hasPixels = !(source->GetWorldFlags() & kWorldCompiled);
    if (hasPixels && SameFormat(*source) && (!key || source->GetHandle())) return Compile(*source, key);

    // Made from the source, not merely drawn on by it, the copy has the source's key colour where that draws nothing.
    LumoTempPixmapWorld converted;
    // The palette must be in place before Create, which converts the source's colours to it.
    converted.SetPalette(GetPalette());
    converted.Create(source->GetWidth(), source->GetHeight(), source, std::nullopt, depth_);
    Compile(converted, key);
}

void LumoCompBlitterWorld::Free() {
    image_.reset();
    lockCount_ = 0;
    LumoGfxWorld::Free();
}

void LumoCompBlitterWorld::Compile(LumoGfxWorld& source, std::optional<LumoRGBColor> key, LumoGfxWorld* mask) {
    const LumoPixelLock lock(source, LumoPixelAccess::ReadOnly);
    // A key wins over a mask. The mask's lock is a temporary that lasts to the end of the whole
    // statement, so its pixels stay locked while the image is compiled. image_ is assigned only
    // once compiling has succeeded.
    if (key)
        image_ = CompileKeyed(source, lock.GetBuffer(), *key);
    else if (mask)
        image_ =
            LumoCompiledImage::Compile(lock.GetBuffer(), LumoPixelLock(*mask, LumoPixelAccess::ReadOnly).GetBuffer());
    else
        image_ = LumoCompiledImage::Compile(lock.GetBuffer());
    // DrawRectTo compares formats, so the world must take on that of the pixels just compiled.
    pixelFormat_ = source.GetPixelFormat();
    SetKey(key);
}

void LumoCompBlitterWorld::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask) {
    DrawRectTo(destination, GetBounds(), x, y, mask);
}

void LumoCompBlitterWorld::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                                      LumoGfxWorld* mask) {
    if (!image_ || source.IsEmpty()) return;
    const LumoPixelLock lock(destination);
    // This is asked after locking because the lock itself may find that a surface's pixels are
    // lost. Then nothing is drawn, and it is no error.
    if (!destination.ArePixelsAvailable()) return;
    const LumoPixelBuffer pixels = lock.GetBuffer();
    if (!pixels.pixels || !SameFormat(destination)) throw LumoError(LumoErrorCode::BadCompiledDestination);

    const LumoBlitSetup setup(destination, mask, GetBlendMode(), GetBlendLevel());
    // Set only while the image plays, and 0 for a destination outside video memory.
    const LumoScopedValue videoMemory(LumoVideoMemoryDepth, destination.IsInVideoMemory() ? pixels.depth : 0);
    LumoBlit::Play(*image_, source, pixels, destination.ToPixelX(x), destination.ToPixelY(y), setup.GetOptions());
}

void LumoCompBlitterWorld::DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) {
    DrawRectTo(destination, source, target.left, target.top);
}

// Compiled images have at least 8 bits per pixel and never 24: 1 and 4 become 8, 16 stays 16, and
// 24 and 40 both become 32.
int LumoCompBlitterWorld::NormalizeDepth(int depth) {
    if (depth < 8) return 8;
    return depth == 24 || depth > 32 ? 32 : depth;
}

size_t LumoCompBlitterWorld::GetMemorySize() { return kOwnMemorySize + (image_ ? image_->GetBytes().size() : 0); }

bool LumoCompBlitterWorld::GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey, uint32_t*) {
    if (!image_ || !GetBounds().Contains(LumoPoint{x, y})) return false;
    const std::optional<uint32_t> pixel = LumoCompReadPixel(*image_, x, y);
    if (isKey) *isKey = !pixel;
    // A transparent pixel has no stored value, so the caller gets keyColor_, which is white until
    // a key has been set.
    if (color && pixel) {
        const LumoScopedValue layout(LumoUse565, Is565());
        LumoConvertPixelValue(*pixel, GetPalette(), GetPalette(), GetDepth(), GetDepth(), color);
    } else if (color) {
        *color = keyColor_;
    }
    return true;
}

std::optional<LumoRGBColor> LumoCompBlitterWorld::GetKeyColor() {
    return hasKey_ ? std::optional(keyColor_) : std::nullopt;
}

bool LumoCompBlitterWorld::SetBlend(int mode, int level) {
    LumoGfxWorld::SetBlend(mode, level);
    return true;
}

void LumoCompBlitterWorld::Lock() {
    if (image_) ++lockCount_;
}

void LumoCompBlitterWorld::Unlock() {
    // Free sets the count to zero while holders may still be about to unlock, so it must not go
    // below that.
    if (lockCount_ > 0) --lockCount_;
}

void LumoCompBlitterWorld::Write(LumoStream& stream) {
    // The port's copy is dropped, not written back: compiling it again would lose what only a mask made transparent.
    LumoWinDrawPort port(*this);
    port.Lock();
    stream.WriteObject(*port.GetWorld());
}

void LumoCompBlitterWorld::SetKey(const std::optional<LumoRGBColor>& key) {
    hasKey_ = key.has_value();
    // Without a new key the old colour stays behind, and hasKey_ alone tells whether it counts.
    if (key) keyColor_ = *key;
}
