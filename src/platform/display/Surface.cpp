/*
 * Copies, stretches, fills and flips pixels that are either the screen's frame buffer, for a
 * primary surface, or a bitmap of the surface's own. After construction `Allocate` has to succeed;
 * it takes the bytes from the card's account, and the destructor gives them back. Operations on
 * pixels first go through `CheckUsable`, which finds a loss by comparing the mode and generation
 * noted at construction with those of the moment. `Restore` ends a loss by noting the new
 * generation.
 */
#include "platform/display/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/display/VideoCard.h"
#include "platform/system/Clock.h"

namespace platform {
namespace {

// The intersection equals the rectangle only when nothing was cut off. An empty rectangle is
// refused.
bool LiesInside(const Rect& rect, const Bitmap& bitmap) {
    return !rect.IsEmpty() && Intersect(rect, bitmap.GetBounds()) == rect;
}

/// Selects in blocks of one vector register, so that no branch depends on a pixel.
template <class Pixel>
void CopyKeyedRow(std::uint8_t* to, const std::uint8_t* from, int count, std::uint32_t key) {
    using Block [[gnu::vector_size(16)]] = Pixel;
    // The arguments serve only to choose the type, a block or a single pixel; their values are
    // overwritten at once.
    const auto select = [&]<class Unit>(Unit source, Unit target, std::size_t at) {
        std::memcpy(&source, from + at, sizeof source);
        std::memcpy(&target, to + at, sizeof target);
        // On a block, the comparison and the choice are made for each pixel separately. The key is
        // cut to the pixel's size, so at 8 bits 0x1FF matches 0xFF.
        target = source == static_cast<Pixel>(key) ? target : source;
        std::memcpy(to + at, &target, sizeof target);
    };
    const std::size_t length = count * sizeof(Pixel);
    std::size_t at = 0;
    // Whole blocks first, then single pixels: 21 pixels of 16 bits are 42 bytes, which makes two
    // blocks and five pixels.
    for (; at + sizeof(Block) <= length; at += sizeof(Block)) select(Block{}, Block{}, at);
    for (; at < length; at += sizeof(Pixel)) select(Pixel{}, Pixel{}, at);
}

/// Both bitmaps have the same format, of 8 bits or more, and hold the rectangles, which do not overlap.
void CopyPixels(Bitmap& target, Point to, const Bitmap& source, const Rect& from, const std::uint32_t* key) {
    const int size = source.GetDepth() / 8;
    const auto copyKeyedRow = size == 1   ? CopyKeyedRow<std::uint8_t>
                              : size == 2 ? CopyKeyedRow<std::uint16_t>
                                          : CopyKeyedRow<std::uint32_t>;
    for (int y = 0; y < from.GetHeight(); ++y) {
        std::uint8_t* toRow = target.GetRow(to.y + y) + to.x * size;
        const std::uint8_t* fromRow = source.GetRow(from.top + y) + from.left * size;
        if (key)
            copyKeyedRow(toRow, fromRow, from.GetWidth(), *key);
        else
            std::memcpy(toRow, fromRow, from.GetWidth() * size);
    }
}

}  // namespace

Surface::Surface(std::shared_ptr<VideoCard> card, const SurfaceDescription& description)
    : card_(std::move(card)),
      description_(description),
      mode_(Screen::Get().GetMode()),
      generation_(DisplayTenure::Get().generation) {}

Surface::~Surface() {
    // Takes a primary surface out of its palette's count, which would otherwise stay too high.
    SetPalette(nullptr);
    // `bytes_` is still 0 for a primary surface or after a failed `Allocate`, so nothing is given
    // back that was not taken.
    card_->BytesUsed(description_.memory) -= bytes_;
}

std::error_code Surface::Allocate() {
    // Blits work on whole bytes.
    if (mode_.GetDepth() < 8) return DisplayError::WrongFormat;
    if (IsPrimary()) {
        description_.width = mode_.width;
        description_.height = mode_.height;
        // The memory asked for is the back buffer's. The primary itself is noted as video memory,
        // without which `IsLost` would never find it lost.
        const SurfaceMemory memory = std::exchange(description_.memory, SurfaceMemory::Video);
        if (description_.kind == SurfaceKind::Primary) return {};
        if (!card_->exclusive) return DisplayError::NotExclusive;
        if (!card_->driver.flips) return DisplayError::CannotFlip;
        // The back buffer is an off-screen surface like any other, so its own `Allocate` takes its
        // bytes from the card.
        backBuffer_.reset(new Surface(card_, {SurfaceKind::Offscreen, memory, mode_.width, mode_.height}));
        return backBuffer_->Allocate();
    }

    const int width = description_.width, height = description_.height;
    if (width < 1 || height < 1 || width > Bitmap::kMaxExtent || height > Bitmap::kMaxExtent)
        return DisplayError::BadSize;
    const bool zBuffer = description_.kind == SurfaceKind::ZBuffer;
    // The cast comes first so that the whole product is made in `size_t`. 640 by 480 at 16 bits
    // takes 614400 bytes.
    const std::size_t bytes =
        static_cast<std::size_t>(width) * height * (zBuffer ? description_.zDepth : mode_.GetDepth()) / 8;
    if (bytes > card_->BytesFree(description_.memory)) return DisplayError::OutOfMemory;
    // A z-buffer is charged for its memory but gets no bitmap.
    if (!zBuffer && pixels_.Allocate(width, height, mode_.format)) return DisplayError::OutOfMemory;
    bytes_ = bytes;
    card_->BytesUsed(description_.memory) += bytes_;
    return {};
}

std::error_code Surface::AttachZBuffer(std::unique_ptr<Surface> zBuffer) {
    const SurfaceDescription& z = zBuffer->description_;
    if (z.kind != SurfaceKind::ZBuffer) return DisplayError::WrongFormat;
    if (z.width != description_.width || z.height != description_.height) return DisplayError::BadSize;
    zBuffer_ = std::move(zBuffer);
    return {};
}

// Leaves the old palette before joining the new one, so setting the same palette twice keeps its
// count right. On a primary surface the new colours go to the screen at once; a null palette
// leaves the screen's colours as they are.
void Surface::SetPalette(std::shared_ptr<SurfacePalette> palette) {
    if (IsPrimary() && palette_) --palette_->primaries_;
    palette_ = std::move(palette);
    if (IsPrimary() && palette_) {
        ++palette_->primaries_;
        Screen::Get().SetPalette(0, palette_->GetEntries());
    }
}

std::error_code Surface::Lock(Bitmap*& pixels) {
    pixels = nullptr;
    if (const std::error_code error = CheckUsable()) return error;
    locked_ = true;
    pixels = &GetPixels();
    return {};
}

void Surface::Unlock(bool written) {
    // An `Unlock` without a `Lock` does nothing. The whole surface is marked, because the holder
    // could write anywhere in it.
    if (std::exchange(locked_, false) && written) GetPixels().MarkChanged(GetPixels().GetBounds());
}

std::error_code Surface::GetContext(DeviceContext*& context) {
    context = nullptr;
    if (const std::error_code error = CheckUsable()) return error;
    if (IsPrimary()) {
        context_ = DeviceContext::ForScreen();
    } else {
        // The colour table is set each time a context is handed out, so drawing uses the colours
        // of that moment.
        if (IsIndexed(mode_.format))
            pixels_.SetColorTable(palette_ ? palette_->GetEntries() : Screen::Get().GetPalette());
        context_.emplace(pixels_);
    }
    context = &*context_;
    return {};
}

// Until this call the surface counts as busy, even for copies that only read from it.
void Surface::ReleaseContext() { context_.reset(); }

std::error_code Surface::Copy(Point to, Surface& source, const Rect& from, bool keyed) {
    if (const std::error_code error = CheckSource(source, from)) return error;
    Bitmap& target = GetPixels();
    // Tested before the sums below, which a `to` far outside could make overflow.
    if (!target.GetBounds().Contains(to)) return DisplayError::BadSize;
    const Rect area{to.x, to.y, to.x + from.GetWidth(), to.y + from.GetHeight()};
    if (!LiesInside(area, target)) return DisplayError::BadSize;

    // The key is the source's. A keyed copy from a surface without one copies every pixel.
    const std::uint32_t* key = keyed && source.colorKey_ ? &*source.colorKey_ : nullptr;
    // Compares bitmaps and not surfaces, since two primary surfaces share the frame buffer.
    // Overlapping pixels go by way of a second bitmap, or rows would be overwritten before they
    // are read: moving an area down by one row would repeat its first row.
    if (&source.GetPixels() == &target && !Intersect(area, from).IsEmpty()) {
        Bitmap aside;
        if (aside.Allocate(from.GetWidth(), from.GetHeight(), mode_.format)) return DisplayError::OutOfMemory;
        // Without the key, so that the second copy still finds the key's pixels and leaves them
        // out.
        CopyPixels(aside, {}, target, from, nullptr);
        CopyPixels(target, to, aside, aside.GetBounds(), key);
    } else {
        CopyPixels(target, to, source.GetPixels(), from, key);
    }
    target.MarkChanged(area);
    return {};
}

std::error_code Surface::Stretch(const Rect& to, Surface& source, const Rect& from) {
    if (const std::error_code error = CheckSource(source, from)) return error;
    // With equal colour tables a context copies indices as they are, which is what a blit does whatever the palettes.
    for (Surface* surface : {this, &source})
        if (IsIndexed(mode_.format) && !surface->IsPrimary())
            surface->pixels_.SetColorTable(Screen::Get().GetPalette());
    // An off-screen surface keeps the screen's colour table after this; `GetContext` sets the
    // table again before anyone draws by it.
    DeviceContext(GetPixels()).Stretch(to, DeviceContext(source.GetPixels()), from);
    return {};
}

std::error_code Surface::Fill(const Rect& area, std::uint32_t value) {
    if (const std::error_code error = CheckUsable()) return error;
    GetPixels().Fill(area, value);
    return {};
}

std::error_code Surface::Flip() {
    if (!backBuffer_) return DisplayError::CannotFlip;
    // Both surfaces are tested before any waiting, so a locked back buffer is refused at once.
    for (const Surface* surface : {this, backBuffer_.get()})
        if (const std::error_code error = surface->CheckUsable()) return error;
    while (GetFlipStatus() == DisplayError::FlipPending) Wait(1);

    Bitmap& front = GetPixels();
    // Exchanges and does not copy: the back buffer then holds the picture that was showing before.
    front.SwapPixels(backBuffer_->pixels_);
    front.MarkChanged(front.GetBounds());
    flippedAt_ = Ticks();
    return {};
}

std::error_code Surface::GetFlipStatus() const {
    if (IsLost()) return DisplayError::SurfaceLost;
    // With a `flipMs` of 16, a flip at tick 1000 is pending up to tick 1015 and done at 1016. With
    // 0 it is never pending.
    if (flippedAt_ && TicksSince(*flippedAt_) < card_->driver.flipMs) return DisplayError::FlipPending;
    return {};
}

std::error_code Surface::Restore() {
    if (IsLost()) {
        const DisplayTenure& tenure = DisplayTenure::Get();
        if (tenure.takenAway) return DisplayError::SurfaceLost;
        const ScreenMode now = Screen::Get().GetMode();
        // A primary surface needs its old mode back in full, any other only the pixel format.
        // After a change from 640 by 480 to 800 by 600 in one format, an off-screen surface can be
        // restored and the primary cannot.
        if (IsPrimary() ? now != mode_ : now.format != mode_.format) return DisplayError::WrongFormat;
        generation_ = tenure.generation;
        GetPixels().Fill(GetPixels().GetBounds(), 0);
    }
    // Reached also when this surface is not lost, since the back buffer has a state of its own.
    // When the primary fails above, the back buffer is not tried.
    return backBuffer_ ? backBuffer_->Restore() : std::error_code();
}

bool Surface::IsPrimary() const {
    return description_.kind == SurfaceKind::Primary || description_.kind == SurfaceKind::FlippingPrimary;
}

bool Surface::IsLost() const {
    // System memory outlives mode changes and the loss of the display, so such a surface is never
    // lost.
    if (description_.memory == SurfaceMemory::System) return false;
    const DisplayTenure& tenure = DisplayTenure::Get();
    return tenure.takenAway || tenure.generation != generation_ || (IsPrimary() && Screen::Get().GetMode() != mode_);
}

// A loss is reported ahead of a lock or a context still out, so the caller learns that it has to
// restore.
std::error_code Surface::CheckUsable() const {
    if (description_.kind == SurfaceKind::ZBuffer) return DisplayError::WrongFormat;
    if (IsLost()) return DisplayError::SurfaceLost;
    if (locked_ || context_) return DisplayError::SurfaceBusy;
    return {};
}

std::error_code Surface::CheckSource(Surface& source, const Rect& from) const {
    if (const std::error_code error = CheckUsable()) return error;
    if (const std::error_code error = source.CheckUsable()) return error;
    // Formats can differ because a surface in system memory stays usable after the screen has
    // changed its format.
    if (source.mode_.format != mode_.format) return DisplayError::WrongFormat;
    if (!LiesInside(from, source.GetPixels())) return DisplayError::BadSize;
    return {};
}

// Asks the screen on each call, because a primary surface's own `pixels_` stays empty.
Bitmap& Surface::GetPixels() { return IsPrimary() ? Screen::Get().GetFrameBuffer() : pixels_; }

}  // namespace platform
