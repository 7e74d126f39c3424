#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoPixelBuffer.h"
#include "engine/core/LumoRect.h"
#include "engine/core/LumoSubscriber.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "engine/graphics/worlds/LumoBufferRetarget.h"
#include "engine/graphics/worlds/LumoWorldFlags.h"
#include "engine/stream/LumoStreamable.h"

class LumoPalette;
class LumoUpdateRegion;

enum class LumoPixelFormat { None = 0, Indexed = 1, Rgb555 = 2, Rgb565 = 4, Rgb32 = 5 };

/// What a pixel lock is for. After a lock for reading, a surface world need not refresh its shadow.
enum class LumoPixelAccess { ReadWrite = 0, ReadOnly = 1 };

/// Anything the engine draws into or copies from. The base holds what all kinds share (palette, lock count, origin,
/// blend settings, pixel format), the copies and fills that any world with a device context can use, and the stored
/// form of a picture.
///
/// A world starts empty and gets pixels from `Create`. Coordinates in a destination are reduced by its origin. Hold
/// locks with the guards of "LumoWorldLock.h".
class LumoGfxWorld : public LumoSubscriber, public virtual LumoStreamable {
public:
    static constexpr int kScreenDepth = 0;  ///< As a depth for `Create`: whatever the screen has.

    LumoGfxWorld() = default;
    LumoGfxWorld(const LumoGfxWorld&) = delete;
    LumoGfxWorld& operator=(const LumoGfxWorld&) = delete;

    // Pixels.

    /// Replaces the pixels, with the source's picture if there is one. Only some kinds can have a key colour.
    virtual void Create(int width, int height, LumoGfxWorld* source = nullptr,
                        std::optional<LumoRGBColor> key = std::nullopt, int depth = kScreenDepth);
    virtual void Free();

    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetDepth();
    LumoRect GetBounds() { return {0, 0, GetWidth(), GetHeight()}; }
    virtual size_t GetMemorySize();

    /// An empty buffer when the pixels cannot be reached. Ask under a pixel lock.
    virtual LumoPixelBuffer GetBuffer();

    /// Reads a pixel into those outputs that are given; false, with the outputs untouched, when there is none there.
    virtual bool GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey = nullptr, uint32_t* value = nullptr);
    virtual std::optional<LumoRGBColor> GetKeyColor() { return std::nullopt; }

    /// Makes the opacity mask of row `y`, whose raw `pixels` are `unitBytes` wide: a set bit for every pixel that is
    /// not the key, the first pixel in the top bit of the first byte, zeros past the last. Pixels are compared by
    /// colour until one matches; its raw value then goes into `keyValue` and decides for this and later rows. Does
    /// nothing in a world without a device context.
    void BuildKeyMaskRow(int pixelCount, std::span<uint8_t> mask, const uint8_t* pixels, const LumoRGBColor& key,
                         int unitBytes, int y, std::optional<uint32_t>& keyValue);

    // Format.

    virtual LumoWorldFlags GetWorldFlags() { return 0; }
    LumoPixelFormat GetPixelFormat() const { return pixelFormat_; }
    bool Is565() const { return pixelFormat_ == LumoPixelFormat::Rgb565; }

    /// Sets the pixel format of a depth; `LumoUse565` decides at 16 bits.
    void SetPixelDepth(int depth);

    /// The depth that this kind uses when it is asked for `depth`.
    virtual int NormalizeDepth(int depth);
    virtual bool SupportsFormat(LumoPixelFormat format);

    /// Whether raw pixels mean the same in both worlds.
    virtual bool SameFormat(LumoGfxWorld& other);

    // Palette.

    /// The palette of the world's indices; none stands for the screen's. The world follows it but does not own it.
    LumoPalette* GetPalette() const { return palette_; }
    virtual void SetPalette(LumoPalette* palette);

    /// Rewrites an 8-bit world's pixels for another palette, and takes that palette.
    virtual void RemapToPalette(LumoPalette& palette);

    /// Loads the palette's colours into the device context.
    virtual void RemapPalette();

    void ListenToMessage(LumoMessage message, void* parameter) override;

    // Drawing. The base goes through the device contexts, where keys, blending and masks have no effect.

    virtual void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr);
    virtual void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                            LumoGfxWorld* mask = nullptr);
    virtual void DrawScaledTo(LumoGfxWorld& destination, const LumoRect& target);
    virtual void DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target);

    /// Fills a rectangle, or the whole world. Without a colour a keyed pixmap writes the value 0, and others nothing.
    virtual void FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect = std::nullopt);

    /// The raw value that a fill gives a colour at 8 bits or more: through the colour cube, or the channels' top bits.
    uint32_t GetFillValue(const LumoRGBColor& color);

    int GetOriginX() const { return originX_; }
    int GetOriginY() const { return originY_; }
    void SetOrigin(int x, int y);

    /// Drawing coordinates as positions among the world's pixels.
    int ToPixelX(int x) const { return LumoWrap(int64_t{x} - originX_); }
    int ToPixelY(int y) const { return LumoWrap(int64_t{y} - originY_); }
    LumoRect ToPixels(const LumoRect& rect) const { return rect.Moved(-int64_t{originX_}, -int64_t{originY_}); }

    /// Mode 0 turns blending off; the level (0 to 15) is the weight of the destination. Returns whether the kind
    /// blends.
    virtual bool SetBlend(int mode, int level);
    int GetBlendMode() const { return blendMode_; }
    int GetBlendLevel() const { return blendLevel_; }

    // Locks. All of them nest.

    virtual void Lock() { ++lockCount_; }
    virtual void Unlock() { --lockCount_; }
    virtual void LockPixels(LumoPixelAccess = LumoPixelAccess::ReadWrite) { Lock(); }
    virtual void UnlockPixels() { Unlock(); }
    virtual void LockDC() { Lock(); }
    virtual void UnlockDC() { Unlock(); }
    int GetLockCount() const { return lockCount_; }

    /// Ends all locks with one `Unlock`.
    virtual void ForceUnlock();

    /// Undoes `ForceUnlock`, given the count from before it.
    void RestoreLockCount(int count);

    /// False while a surface is lost; software copies and fills then draw nothing. Ask under a pixel lock.
    bool ArePixelsAvailable() const { return !lockFlags_.unavailable; }

    struct LockFlags {
        bool readOnly = false;  ///< The access of the current pixel lock.
        bool unavailable = false;
    };
    LockFlags GetLockFlags() const { return lockFlags_; }

    // The platform's side.

    virtual LumoBufferRetarget* GetRetarget() { return nullptr; }
    /// By default, that of the world's retarget.
    virtual LumoDrawInfo GetDrawInfo();
    /// The device context of a pixmap or a window.
    virtual platform::DeviceContext* GetHandle();

    // Surfaces.

    /// The surface world that holds this world's pixels, if one does.
    virtual LumoGfxWorld* GetDXSurfaceWorld() { return nullptr; }
    virtual bool IsPrimary() { return false; }
    virtual bool IsInVideoMemory() { return false; }
    virtual bool HasBackBuffer() { return false; }
    virtual void Flip(bool /*wait*/) {}
    virtual bool IsFlipDone() { return true; }
    /// Whether the back buffer has to be redrawn in full.
    virtual bool GetSurfaceState() { return false; }
    /// Shows the region's part of the back buffer, or all of it.
    virtual void PresentRegion(const LumoUpdateRegion*) {}

    // The stored form. Reading keeps the world's kind, and heeds "LumoLoadOptions.h".

    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

protected:
    int lockCount_ = 0;
    LockFlags lockFlags_;
    LumoPixelFormat pixelFormat_ = LumoPixelFormat::None;

private:
    LumoPalette* palette_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    int blendMode_ = 0;
    int blendLevel_ = kLumoMaxBlendLevel;
};
