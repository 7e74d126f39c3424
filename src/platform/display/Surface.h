#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/display/DisplayError.h"
#include "platform/display/SurfacePalette.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Screen.h"

namespace platform {

struct VideoCard;

enum class SurfaceKind {
    Primary,          ///< The frame buffer itself.
    FlippingPrimary,  ///< The same with one back buffer. Only the exclusive holder of the display can have one.
    Offscreen,        ///< In the screen's pixel format.
    ZBuffer,
};

enum class SurfaceMemory { Video, System };

struct SurfaceDescription {
    SurfaceKind kind = SurfaceKind::Offscreen;
    SurfaceMemory memory = SurfaceMemory::Video;  ///< Of a flipping primary, that of its back buffer.
    int width = 0;                                ///< A primary surface has the screen's size.
    int height = 0;
    int zDepth = 0;
};

/// Pixels that belong to the display, made by a `DisplayDevice`.
///
/// A surface in video memory is lost when the mode changes or the display is taken away: everything that touches its
/// pixels answers `SurfaceLost` until `Restore` succeeds. While it is locked, or its context is out, they answer
/// `SurfaceBusy`.
class Surface {
public:
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    SurfaceMemory GetMemory() const { return description_.memory; }
    const SurfaceDescription& GetDescription() const { return description_; }

    /// Of a flipping primary; null for any other surface.
    Surface* GetBackBuffer() const { return backBuffer_.get(); }

    /// Takes a z-buffer of the surface's size; any other is `BadSize`, and is released.
    std::error_code AttachZBuffer(std::unique_ptr<Surface> zBuffer);
    Surface* GetZBuffer() const { return zBuffer_.get(); }

    /// Without a palette, an 8-bit surface has the screen's colours.
    void SetPalette(std::shared_ptr<SurfacePalette> palette);

    /// The pixel value that a keyed copy from this surface leaves out.
    void SetColorKey(std::uint32_t value) { colorKey_ = value; }

    /// Hands out the pixels until `Unlock`; null on failure.
    [[nodiscard]] std::error_code Lock(Bitmap*& pixels);

    /// `written` says whether the holder may have changed the pixels.
    void Unlock(bool written = true);

    /// Hands out a context on the pixels until `ReleaseContext`; null on failure.
    [[nodiscard]] std::error_code GetContext(DeviceContext*& context);
    void ReleaseContext();

    /// Copies `from` of a surface of the same format (which may be this one) to `to`, without clipping: a rectangle
    /// that leaves either surface is `BadSize`.
    std::error_code Copy(Point to, Surface& source, const Rect& from, bool keyed = false);

    /// The same between rectangles of any sizes, without a key. `to` may leave the surface, and is clipped.
    std::error_code Stretch(const Rect& to, Surface& source, const Rect& from);

    /// Stores a pixel value in the part of `area` that lies inside the surface.
    std::error_code Fill(const Rect& area, std::uint32_t value);

    /// Waits for the flip before, then exchanges pixels with the back buffer.
    std::error_code Flip();

    /// `FlipPending` until the last flip is done.
    std::error_code GetFlipStatus() const;

    /// Makes a lost surface, and its back buffer, usable again, with all pixels 0. Fails while the display is away, and
    /// for good once the screen has another format.
    std::error_code Restore();

private:
    friend class DisplayDevice;

    Surface(std::shared_ptr<VideoCard> card, const SurfaceDescription& description);

    std::error_code Allocate();
    bool IsPrimary() const;
    bool IsLost() const;
    std::error_code CheckUsable() const;
    std::error_code CheckSource(Surface& source, const Rect& from) const;
    Bitmap& GetPixels();

    std::shared_ptr<VideoCard> card_;
    SurfaceDescription description_;
    ScreenMode mode_;  ///< The screen's when the surface was made.
    std::uint64_t generation_;
    std::size_t bytes_ = 0;  ///< Taken from the card's memory.
    Bitmap pixels_;          ///< Empty for a primary surface, and for a z-buffer, on which nothing here draws.
    std::unique_ptr<Surface> backBuffer_;
    std::unique_ptr<Surface> zBuffer_;
    std::shared_ptr<SurfacePalette> palette_;
    std::optional<std::uint32_t> colorKey_;
    std::optional<DeviceContext> context_;
    bool locked_ = false;
    std::optional<std::uint32_t> flippedAt_;
};

}  // namespace platform
