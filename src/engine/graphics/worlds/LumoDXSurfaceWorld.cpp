/*
 * Keeps a world's pixels in display surfaces and moves them with the display's own blits, fills
 * and flips. Create makes the surfaces, falling back step by step to what the display can give.
 * Locks form a stack of which only the innermost kind is really held, and each blit or flip gives
 * the held lock up and takes it again afterwards. Writes to an off-screen surface in video memory
 * are copied to the shadow when the lock is given up or the blit is done, and RestoreIfLost
 * depends on that copy. Callers must fetch the buffer or context again after anything that may
 * move the pixels.
 */
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/blit/LumoBlit.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/core/LumoUpdateRegion.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/graphics/screen/LumoPixelValue.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoPlatformRect.h"
#include "platform/system/Clock.h"

namespace {

using platform::DisplayError;
using platform::SurfaceKind;
using platform::SurfaceMemory;

/// What a world counts for in the databases' memory budget, besides its pixels.
constexpr size_t kOverheadBytes = 156;

struct ZDepth {
    uint16_t bit;
    int depth;
};

// In order of preference, as CreateZBuffer takes the first that the renderer has: one with 16 and
// 24 bits gets 16, and 8 is used only when there is nothing else.
constexpr std::array<ZDepth, 4> kPreferredZDepths{{
    {LumoRendererInfo::kZDepth16, 16},
    {LumoRendererInfo::kZDepth24, 24},
    {LumoRendererInfo::kZDepth32, 32},
    {LumoRendererInfo::kZDepth8, 8},
}};

LumoDXSurfaceWorld* SurfaceWorldOf(LumoGfxWorld& world) {
    return static_cast<LumoDXSurfaceWorld*>(world.GetDXSurfaceWorld());
}

/// The current screen device, if it can make surfaces.
LumoDXScreenDevice* FindOpenScreen() {
    LumoDXScreenDevice* screen = LumoDXScreenDevice::GetCurrent();
    return screen && screen->GetDirectDraw() ? screen : nullptr;
}

/// For surfaces that a world can do without: none when it cannot be made.
std::unique_ptr<platform::Surface> TryToCreate(LumoDXScreenDevice& screen,
                                               const platform::SurfaceDescription& description) {
    std::unique_ptr<platform::Surface> surface;
    // The error is tested before the surface is moved out, so a failed call gives null.
    return screen.GetDirectDraw()->CreateSurface(description, surface) ? nullptr : std::move(surface);
}

}  // namespace

std::unique_ptr<LumoGfxWorld> LumoDXSurfaceWorld::CreateInstance() { return std::make_unique<LumoDXSurfaceWorld>(); }

// Making and freeing.

void LumoDXSurfaceWorld::Create(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor> key, int) {
    LumoDXScreenDevice* screen = FindOpenScreen();
    if (!screen) throw LumoError(LumoErrorCode::CantBuild);
    // The screen has first call on the video memory.
    if (!isScreen_) screen->GetScreenWorld();

    // Only now is the old content dropped: without an open screen the world has thrown above and
    // is unchanged. From here on a failure leaves it without its old surfaces.
    Free();
    CreateSurfaces(*screen, width, height);
    depth_ = screen->GetDepth();
    SetPixelDepth(depth_);

    // Free has cleared the old key value, so without a new key the world has none. The value
    // depends on palette and depth, so it is worked out after the depth is set.
    if (key) {
        keyColor_ = *key;
        keyValue_ = LumoColorToPixelValue(keyColor_, GetPalette(), depth_);
    }
    // With a single surface the first two are the same one, which does no harm. The shadow needs
    // palette and key as well, because blits read from it while it stands in.
    for (platform::Surface* surface : {front_.get(), GetOwnDrawingSurface(), shadow_.get()}) {
        if (!surface) continue;
        surface->SetPalette(screen->CreateDDPalette());
        if (key) surface->SetColorKey(*keyValue_);
    }
    if (source) CopyFrom(*source);
}

void LumoDXSurfaceWorld::CreateSurfaces(LumoDXScreenDevice& screen, int width, int height) {
    // Remembered here because the fallbacks below clear doubleBuffered_, while a separate back
    // buffer may still meet the request.
    const bool backBufferWanted = doubleBuffered_;
    SurfaceMemory memory = SurfaceMemory::Video;
    if (LumoDXUseSystemMemory || (isScreen_ && screen.UsesSystemMemory())) {
        memory = SurfaceMemory::System;
        doubleBuffered_ = false;
    }
    // Each failure gives up one thing, first video memory and then the flipping back buffer. A
    // double-buffered screen thus tries flipping in video memory, flipping in system memory and a
    // plain primary surface in system memory before it throws. An off-screen world has no back
    // buffer to give up and throws after the second failure.
    for (;;) {
        const SurfaceKind kind = !isScreen_        ? SurfaceKind::Offscreen
                                 : doubleBuffered_ ? SurfaceKind::FlippingPrimary
                                                   : SurfaceKind::Primary;
        const std::error_code error = screen.GetDirectDraw()->CreateSurface({kind, memory, width, height}, front_);
        if (!error) break;
        if (memory == SurfaceMemory::Video)
            memory = SurfaceMemory::System;
        else if (!std::exchange(doubleBuffered_, false))
            throw LumoError(LumoErrorCode::OsError, error.value());
    }
    // Read back from the surface, as the screen has its own size whatever was asked for.
    width_ = front_->GetDescription().width;
    height_ = front_->GetDescription().height;

    if (backBufferWanted && !doubleBuffered_) {
        separateBack_ = TryToCreate(screen, {SurfaceKind::Offscreen, memory, width_, height_});
        doubleBuffered_ = separateBack_ != nullptr;
    }
    inVideoMemory_ = GetOwnDrawingSurface()->GetMemory() == SurfaceMemory::Video;
    // The screen device remembers this, so the next Create of the screen starts with system memory
    // at once.
    if (isScreen_ && !inVideoMemory_) screen.SetUsesSystemMemory(true);
    // Only an off-screen world in video memory gets a shadow. If that cannot be made the world
    // still works, but lost pixels cannot be brought back.
    if (!isScreen_ && inVideoMemory_)
        shadow_ = TryToCreate(screen, {SurfaceKind::Offscreen, SurfaceMemory::System, width_, height_});
}

void LumoDXSurfaceWorld::CopyFrom(LumoGfxWorld& source) {
    // Drawing the source skips its transparent pixels, so the ground is first filled with its key
    // colour. Those places then hold the key instead of whatever the new surface contained.
    if (const std::optional<LumoRGBColor> key = source.GetKeyColor()) FillRect(key);
    if (SameFormat(source)) return source.DrawTo(*this, 0, 0);

    // The 16-bit layout is global, and the temporary pixmap must be made with this world's layout
    // for its pixels to fit.
    const LumoScopedValue layout(LumoUse565, Is565());
    LumoTempPixmapWorld converted;
    converted.SetPalette(GetPalette());
    converted.Create(source.GetWidth(), source.GetHeight(), &source, std::nullopt, depth_);
    converted.DrawTo(*this, 0, 0);
}

void LumoDXSurfaceWorld::Free() {
    // The 3-D device was made for this world and goes before the surfaces do. doubleBuffered_ is
    // left alone, because Create calls Free and then still needs the request.
    device3D_.reset();
    shadow_.reset();
    separateBack_.reset();
    front_.reset();
    inShadow_ = inVideoMemory_ = written_ = false;
    width_ = height_ = rowBytes_ = 0;
    keyValue_.reset();
    locks_.clear();
    lockCount_ = 0;
    lockFlags_ = {};
    pixels_ = nullptr;
    context_ = nullptr;
    LumoGfxWorld::Free();
}

// Questions.

int LumoDXSurfaceWorld::NormalizeDepth(int) { return GetScreenDevice().GetDepth(); }

size_t LumoDXSurfaceWorld::GetSurfaceMemorySize() { return kOverheadBytes + static_cast<size_t>(height_) * rowBytes_; }

LumoPixelBuffer LumoDXSurfaceWorld::GetBuffer() {
    // Without a pixel lock the row pointer is null, though size and depth are still filled in.
    return {pixels_ ? pixels_->GetRow(0) : nullptr, width_, height_, depth_, rowBytes_};
}

bool LumoDXSurfaceWorld::GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey, uint32_t* value) {
    uint32_t pixel = 0;
    if (!LumoGfxWorld::GetPixelColor(x, y, color, nullptr, &pixel)) return false;
    // Comparing with an empty optional gives false, so without a key no pixel counts as key.
    if (isKey) *isKey = pixel == keyValue_;
    if (value) *value = pixel;
    return true;
}

std::optional<LumoRGBColor> LumoDXSurfaceWorld::GetKeyColor() {
    return keyValue_ ? std::optional(keyColor_) : std::nullopt;
}

bool LumoDXSurfaceWorld::SetBlend(int mode, int level) {
    LumoGfxWorld::SetBlend(mode, level);
    return true;
}

platform::Surface* LumoDXSurfaceWorld::GetDrawingSurface() const {
    return inShadow_ ? shadow_.get() : GetOwnDrawingSurface();
}

platform::Surface* LumoDXSurfaceWorld::GetOwnDrawingSurface() const {
    // A separate back buffer comes first, then the one attached to a flipping front, and then the
    // front itself. Before Create the result is null.
    if (separateBack_) return separateBack_.get();
    return front_ && front_->GetBackBuffer() ? front_->GetBackBuffer() : front_.get();
}

bool LumoDXSurfaceWorld::IsSuspended() const { return isScreen_ && LumoAppInactive; }

// Locks.

void LumoDXSurfaceWorld::LockPixels(LumoPixelAccess access) {
    lockFlags_.readOnly = access == LumoPixelAccess::ReadOnly;
    PushLock(lockFlags_.readOnly ? LockKind::ReadPixels : LockKind::WritePixels);
}

void LumoDXSurfaceWorld::ForceUnlock() {
    while (!locks_.empty()) PopLock();
}

void LumoDXSurfaceWorld::PushLock(LockKind kind) {
    // A surface is held either for its pixels or for a context. A context lock inside a pixel lock
    // therefore gives the pixels up first, while a second pixel lock shares the one already held.
    if (!locks_.empty() && (locks_.back() == LockKind::Context) != (kind == LockKind::Context)) GiveUpLock();
    locks_.push_back(kind);
    try {
        TakeInnermostLock();
    } catch (const LumoError&) {
        // A lock that failed is taken off the list again, so its caller must not unlock it.
        locks_.pop_back();
        throw;
    }
    lockCount_ = static_cast<int>(locks_.size());
}

void LumoDXSurfaceWorld::PopLock() {
    // `Free` ends all locks, and their holders may not know.
    if (!locks_.empty()) {
        const bool context = locks_.back() == LockKind::Context;
        locks_.pop_back();
        // With write and context locks nested, ending the context lock gives up the context and
        // takes the pixels back. With two pixel locks nested, ending the inner one changes nothing
        // on the surface.
        if (locks_.empty() || (locks_.back() == LockKind::Context) != context) {
            GiveUpLock();
            lockFlags_.readOnly = false;
            TakeInnermostLock();
        }
    }
    lockCount_ = static_cast<int>(locks_.size());
}

void LumoDXSurfaceWorld::TakeInnermostLock() {
    if (locks_.empty() || !front_) return;
    // All nested locks count, not just the innermost, so a read lock inside a write lock still
    // leaves the pixels marked as written. This precedes the early return because a write lock may
    // join a read lock that is already held.
    written_ |= std::any_of(locks_.begin(), locks_.end(), [](LockKind kind) { return kind != LockKind::ReadPixels; });
    if (pixels_ || context_) return;

    // The surface is looked up on each call, since restoring between the two tries may switch
    // drawing to the shadow.
    const auto take = [this] {
        platform::Surface& surface = *GetDrawingSurface();
        return locks_.back() == LockKind::Context ? surface.GetContext(context_) : surface.Lock(pixels_);
    };
    std::error_code error = take();
    if (error == DisplayError::SurfaceLost && RestoreIfLost()) error = take();
    // The row length is known only from locked pixels, so a context lock leaves the last one
    // standing.
    if (!context_) rowBytes_ = pixels_ ? pixels_->GetRowBytes() : 0;
    // A surface that stays lost is not an error: the lock remains on the list with nothing held.
    // Other errors go to LumoCheck.
    if (error != DisplayError::SurfaceLost) LumoCheck(error);
}

void LumoDXSurfaceWorld::GiveUpLock() {
    const bool written = std::exchange(written_, false);
    if (!pixels_ && !context_) return;
    if (std::exchange(pixels_, nullptr)) GetDrawingSurface()->Unlock(written);
    if (std::exchange(context_, nullptr)) GetDrawingSurface()->ReleaseContext();
    // The copy comes last, after the surface has been released, because a locked surface cannot be
    // blitted.
    if (written) UpdateShadow();
}

// Lost surfaces.

void LumoDXSurfaceWorld::UpdateShadow() {
    // If the drawing went to the shadow, this is the chance to move it back to the front.
    // Otherwise the front is the newer one and the shadow is brought up to date.
    if (inShadow_)
        RestoreIfLost();
    else if (shadow_)
        shadow_->Copy({}, *front_, ToPlatform(GetBounds()));
}

bool LumoDXSurfaceWorld::RestoreIfLost() {
    if (!front_) return false;
    bool restored = true;
    // A z-buffer can be lost like the others. The first surface that fails ends the attempts, as
    // Restore answers with an error code.
    for (platform::Surface* surface : {front_.get(), separateBack_.get(), GetOwnDrawingSurface()->GetZBuffer()})
        restored = restored && !(surface && surface->Restore());

    if (!shadow_) {
        lockFlags_.unavailable = !restored;
        return restored;
    }
    // The shadow stands in until its pixels are safely back.
    inShadow_ = !restored || front_->Copy({}, *shadow_, ToPlatform(GetBounds()));
    return true;
}

// Drawing.

template <class Blit>
void LumoDXSurfaceWorld::BlitInto(LumoDXSurfaceWorld& target, Blit blit) {
    if (!front_ || !target.front_) return;
    // Both locks go, since a blit needs both surfaces free. When the target is this world, the
    // second call finds nothing held and does nothing, and so does the second TakeInnermostLock at
    // the end.
    GiveUpLock();
    target.GiveUpLock();

    std::error_code error = blit(*target.GetDrawingSurface(), *GetFrontSurface());
    if (error == DisplayError::SurfaceLost) {
        RestoreIfLost();
        target.RestoreIfLost();
        // The surfaces are fetched anew, because restoring may have put a shadow in place of
        // either.
        error = blit(*target.GetDrawingSurface(), *GetFrontSurface());
    }
    if (!error) target.UpdateShadow();

    TakeInnermostLock();
    target.TakeInnermostLock();
}

void LumoDXSurfaceWorld::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask) {
    // The qualified name keeps this call in this class even if a derived class overrides
    // DrawRectTo.
    LumoDXSurfaceWorld::DrawRectTo(destination, GetBounds(), x, y, mask);
}

void LumoDXSurfaceWorld::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                                    LumoGfxWorld* mask) {
    LumoDXSurfaceWorld* target = SurfaceWorldOf(destination);
    if (!target || mask || GetBlendMode() != 0)
        return LumoKeyedPixmapWorld::CopyRectTo(*this, destination, source, x, y, mask, keyValue_, GetBlendMode(),
                                                GetBlendLevel());

    LumoRect from = source;
    // Only the top-left corner is given here, and the size comes from clipping. The source
    // rectangle is then rebuilt with the clipped size, so the copy never scales.
    LumoRect to = destination.ToPixels({x, y, x, y});
    if (!LumoBlit::ClipRects(from, to, target->GetBounds(), width_, height_)) return;
    from = LumoRect::At(from.left, from.top, to.Width(), to.Height());
    BlitInto(*target, [&](platform::Surface& into, platform::Surface& outOf) {
        // The last argument asks for a keyed copy, which uses the colour key that Create set on
        // the surfaces.
        return into.Copy({to.left, to.top}, outOf, ToPlatform(from), keyValue_.has_value());
    });
}

void LumoDXSurfaceWorld::DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) {
    // Equal sizes need no stretching and go through DrawRectTo, which clips and heeds the key and
    // blend mode.
    if (source.Width() == target.Width() && source.Height() == target.Height())
        return DrawRectTo(destination, source, target.left, target.top);
    LumoDXSurfaceWorld* surfaceWorld = SurfaceWorldOf(destination);
    if (!surfaceWorld) return LumoGfxWorld::DrawRectScaledTo(destination, source, target);
    BlitInto(*surfaceWorld, [&](platform::Surface& into, platform::Surface& outOf) {
        return into.Stretch(ToPlatform(destination.ToPixels(target)), outOf, ToPlatform(source));
    });
}

void LumoDXSurfaceWorld::FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect) {
    if (!front_ || IsSuspended()) return;
    // No colour means pixel value 0. A given rectangle is converted to pixels, whereas the bounds
    // already are.
    const uint32_t value = color ? GetFillValue(*color) : 0;
    const LumoRect area = rect ? ToPixels(*rect) : GetBounds();
    BlitInto(*this, [&](platform::Surface& into, platform::Surface&) { return into.Fill(ToPlatform(area), value); });
}

// Showing.

template <class Show>
bool LumoDXSurfaceWorld::ShowBackBuffer(Show show) {
    if (IsSuspended() || !HasBackBuffer()) return false;
    GiveUpLock();
    // Only a lost surface counts as not shown. The restored surface does not have the picture any
    // more, so the caller must draw it again.
    const bool lost = show() == DisplayError::SurfaceLost;
    if (lost) RestoreIfLost();
    TakeInnermostLock();
    return !lost;
}

void LumoDXSurfaceWorld::Flip(bool wait) {
    const bool shown = ShowBackBuffer(
        [this] { return separateBack_ ? front_->Copy({}, *separateBack_, ToPlatform(GetBounds())) : front_->Flip(); });
    while (shown && wait && !IsFlipDone()) platform::Wait(1);
}

bool LumoDXSurfaceWorld::IsFlipDone() {
    if (IsSuspended() || !HasBackBuffer() || separateBack_) return true;
    // After a failed restore the status is still lost, which is not FlipPending, so Flip's waiting
    // loop ends.
    if (front_->GetFlipStatus() == DisplayError::SurfaceLost) RestoreIfLost();
    return front_->GetFlipStatus() != DisplayError::FlipPending;
}

void LumoDXSurfaceWorld::PresentRegion(const LumoUpdateRegion* region) {
    const auto copy = [this](const LumoRect& rect) {
        // Clipped to the world: at a width of 640, a rectangle from 600 to 700 is copied from 600
        // to 640. One that lies wholly outside counts as copied.
        const LumoRect part = rect.Intersection(GetBounds());
        return part.IsEmpty() ? std::error_code()
                              : front_->Copy({part.left, part.top}, *GetDrawingSurface(), ToPlatform(part));
    };
    const bool shown = ShowBackBuffer([&] {
        if (!region) return copy(GetBounds());
        for (const LumoShortRect& rect : *region)
            if (const std::error_code error = copy(rect.ToRect()); error == DisplayError::SurfaceLost) return error;
        return std::error_code();
    });
    // The flag stays raised if nothing was shown, so that the next call can still lower it.
    if (shown) surfaceState_ = false;
}

// 3-D.

bool LumoDXSurfaceWorld::CreateZBuffer(const LumoRendererInfo& renderer) {
    if (!front_) return false;
    platform::Surface& drawing = *GetOwnDrawingSurface();
    // A z-buffer that is already there is kept, whatever depths this renderer has.
    if (drawing.GetZBuffer()) return true;

    const auto chosen = std::find_if(kPreferredZDepths.begin(), kPreferredZDepths.end(),
                                     [&](const ZDepth& candidate) { return renderer.zDepths & candidate.bit; });
    LumoDXScreenDevice* screen = FindOpenScreen();
    if (chosen == kPreferredZDepths.end() || !screen) return false;
    const SurfaceMemory memory =
        renderer.capabilities & LumoRendererInfo::kHardware ? SurfaceMemory::Video : SurfaceMemory::System;
    auto zBuffer = TryToCreate(*screen, {SurfaceKind::ZBuffer, memory, width_, height_, chosen->depth});
    // The drawing surface owns the z-buffer from here on, and RestoreIfLost finds it there.
    return zBuffer && !drawing.AttachZBuffer(std::move(zBuffer));
}

platform::Device3D* LumoDXSurfaceWorld::AttachD3DDevice(const LumoRendererInfo& renderer, bool withZBuffer) {
    LumoDXScreenDevice* screen = FindOpenScreen();
    // A device that exists is returned as it is, and the arguments then have no effect.
    if (device3D_ || !front_ || !screen) return device3D_.get();

    // The z-buffer is attached before the device is made for the surface. Failing to get one does
    // not stop the device, which then runs with z test and z write off.
    const bool zBuffer = withZBuffer && CreateZBuffer(renderer);
    device3D_ = screen->Select3DDevice(renderer, this);
    if (!device3D_) return nullptr;

    platform::RenderStates& states = device3D_->states;
    states.cullMode = platform::CullMode::None;
    if (renderer.capabilities & LumoRendererInfo::kAlphaBlending) {
        // Alpha here means transparency: at a quarter, the result is three quarters of the source
        // and one quarter of the destination, and at 0 the source is opaque.
        states.sourceBlend = platform::BlendFactor::InverseSourceAlpha;
        states.destinationBlend = platform::BlendFactor::SourceAlpha;
    }
    states.specular = states.perspectiveTextures = states.colorKeying = true;
    states.zTest = states.zWrite = zBuffer;
    return device3D_.get();
}
