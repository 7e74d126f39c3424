/*
 * Draws into a gfx world through a platform device context that is held from the first lock to the
 * last unlock. If the world offers no usable context, the first lock makes a copy that does, all
 * drawing goes there, and the last unlock carries the result back. A file-wide pointer names the
 * port that may draw; each lock saves its former value on the port's own stack and each unlock
 * restores it, so locks must be released in reverse order across ports. Coordinates pass through
 * one translation that combines the caller's origin with the world's.
 */
#include "engine/graphics/drawing/LumoWinDrawPort.h"

#include <cassert>
#include <utility>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"

namespace {

/// The port whose lock is innermost.
const LumoWinDrawPort* currentPort = nullptr;

/// Turns a world's blending off for a scope.
class BlendPause {
public:
    explicit BlendPause(LumoGfxWorld& world) : world_(world), mode_(world.GetBlendMode()) { SetMode(0); }
    BlendPause(const BlendPause&) = delete;
    BlendPause& operator=(const BlendPause&) = delete;
    ~BlendPause() { SetMode(mode_); }

private:
    // Passes the level back unchanged, so only the mode differs during the pause.
    void SetMode(int mode) { world_.SetBlend(mode, world_.GetBlendLevel()); }

    LumoGfxWorld& world_;
    int mode_;
};

/// Lifts a world's locks for a scope, so that its pixels can be replaced.
class LockPause {
public:
    // The count is read in the initialiser list, before `ForceUnlock` drops the locks, so that the
    // destructor can restore it.
    explicit LockPause(LumoGfxWorld& world) : world_(world), count_(world.GetLockCount()) { world_.ForceUnlock(); }
    LockPause(const LockPause&) = delete;
    LockPause& operator=(const LockPause&) = delete;
    ~LockPause() { world_.RestoreLockCount(count_); }

private:
    LumoGfxWorld& world_;
    int count_;
};

/// Gives `target` the picture and the 16-bit layout of `source`.
void CreateFrom(LumoGfxWorld& target, LumoGfxWorld& source, std::optional<LumoRGBColor> key) {
    // The 16-bit layout reaches `Create` through a global flag rather than an argument, so the
    // flag is overridden just around this call.
    const LumoScopedValue layout(LumoUse565, source.Is565());
    target.Create(source.GetWidth(), source.GetHeight(), &source, key, source.GetDepth());
}

std::unique_ptr<LumoGfxWorld> MakeCopy(LumoGfxWorld& world) {
    std::unique_ptr<LumoGfxWorld> copy = LumoGfxWorldFactory::GetFactory().CreateWorld(kWorldDeviceContext);
    if (!copy) throw LumoError(LumoErrorCode::BadWorldForDrawPort);
    copy->SetPalette(world.GetPalette());
    // Blended into the blank copy, the picture would come back darker.
    const BlendPause unblended(world);
    CreateFrom(*copy, world, world.GetKeyColor());
    return copy;
}

void WriteBack(LumoGfxWorld& copy, LumoGfxWorld& world) {
    world.SetPalette(copy.GetPalette());
    // A primary world is drawn over at its own origin instead of being created anew. Any other
    // world gets new pixels, for which its locks must be lifted.
    if (world.IsPrimary()) return copy.DrawTo(world, world.GetOriginX(), world.GetOriginY());
    const LockPause unlocked(world);
    CreateFrom(world, copy, world.GetKeyColor());
}

}  // namespace

LumoWinDrawPort::LumoWinDrawPort() = default;

LumoWinDrawPort::LumoWinDrawPort(LumoGfxWorld& world) { SetWorld(world); }

LumoWinDrawPort::~LumoWinDrawPort() {
    if (lockStack_.empty()) return;
    // The bottom of the stack is the port that was current before this one's first lock. If A is
    // locked and then B twice, B's stack holds A and B, and A becomes current again.
    currentPort = lockStack_.front();
    EndDrawing();
}

void LumoWinDrawPort::SetWorld(LumoGfxWorld& world) {
    assert(lockStack_.empty());
    LumoGfxWorld* surface = world.GetDXSurfaceWorld();
    world_ = surface ? surface : &world;
    // `origin_` already has the old world's origin subtracted. Adding that back yields the
    // caller's origin, from which `SetOrigin` subtracts the new one. With a caller's origin of 10
    // and a world origin going from 0 to 100, `origin_` goes from 10 to -90.
    const platform::Point old = std::exchange(worldOrigin_, {world_->GetOriginX(), world_->GetOriginY()});
    SetOrigin(origin_.x + old.x, origin_.y + old.y);
}

void LumoWinDrawPort::Lock() {
    if (!world_) return;
    // Runs before the lock is recorded, so if no copy can be made, the error leaves the stack and
    // the current port unchanged.
    if (lockStack_.empty()) BeginDrawing();
    lockStack_.push_back(std::exchange(currentPort, this));
}

void LumoWinDrawPort::Unlock() {
    if (lockStack_.empty()) return;
    currentPort = lockStack_.back();
    lockStack_.pop_back();
    if (!lockStack_.empty()) return;

    // The context must be released while `copy_` is still set, because `GetWorld` has to name the
    // world that was locked. Moving the copy out afterwards makes `GetWorld` return the real world
    // again, and the copy is destroyed once it has been written back.
    EndDrawing();
    if (const std::unique_ptr<LumoGfxWorld> copy = std::move(copy_)) WriteBack(*copy, *world_);
}

void LumoWinDrawPort::BeginDrawing() {
    const LumoWorldFlags direct = kWorldDeviceContext | (directSurface_ ? kWorldScreenSurface : 0);
    // One shared flag is enough. A world with only the screen surface flag is therefore copied,
    // unless `SetDirectSurface` has added that flag to the mask.
    if (!(world_->GetWorldFlags() & direct)) copy_ = MakeCopy(*world_);

    GetWorld()->LockDC();
    platform::DeviceContext* context = retarget_.context = GetWorld()->GetDrawInfo().context;
    // Without a context the port still counts as locked: drawing calls do nothing and `GetPixel`
    // returns white.
    if (!context) return;
    retarget_.previousPen = context->SelectPen({retarget_.ink});
    retarget_.previousBrush = context->SelectBrush({retarget_.ink});
}

void LumoWinDrawPort::EndDrawing() {
    // Restores the context's own pen and brush before letting it go. `UnlockDC` runs even without
    // a context, because `LockDC` was called in that case too.
    if (platform::DeviceContext* context = std::exchange(retarget_.context, nullptr)) {
        context->SelectPen(retarget_.previousPen);
        context->SelectBrush(retarget_.previousBrush);
    }
    GetWorld()->UnlockDC();
}

// Also works while unlocked: the ink is kept, and the next first lock selects it. For a window
// world the ink becomes an index into the screen's palette, if there is one.
void LumoWinDrawPort::SetColor(const LumoRGBColor& color) {
    retarget_.ink = color.ToPlatform();
    if (world_ && (GetWorld()->GetWorldFlags() & kWorldWindow)) {
        if (const auto screenColors = GetScreenDevice().GetPaletteDriver().GetHPalette())
            retarget_.ink = platform::PaletteIndex{screenColors->GetNearestIndex(color.ToPlatform())};
    }
    if (!retarget_.context) return;
    retarget_.context->SelectPen({retarget_.ink});
    retarget_.context->SelectBrush({retarget_.ink});
}

void LumoWinDrawPort::MoveTo(int x, int y) { pen_ = {x, y}; }

void LumoWinDrawPort::SetOrigin(int x, int y) { origin_ = {x - worldOrigin_.x, y - worldOrigin_.y}; }

void LumoWinDrawPort::PaintRect(const LumoRect& rect) { DrawShape(Shape::Rectangle, Style::Painted, rect); }

void LumoWinDrawPort::FrameRect(const LumoRect& rect) { DrawShape(Shape::Rectangle, Style::Framed, rect); }

void LumoWinDrawPort::PaintOval(const LumoRect& rect) { DrawShape(Shape::Oval, Style::Painted, rect); }

void LumoWinDrawPort::FrameOval(const LumoRect& rect) { DrawShape(Shape::Oval, Style::Framed, rect); }

void LumoWinDrawPort::DrawShape(Shape shape, Style style, const LumoRect& rect) {
    platform::DeviceContext* context = RequireCurrent();
    if (!context) return;
    const platform::Point topLeft = ToDevice(rect.left, rect.top);
    const platform::Point bottomRight = ToDevice(rect.right, rect.bottom);
    const platform::Rect bounds{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};

    // Only the brush changes here. The pen keeps the ink, so a framed shape is an outline around a
    // hollow inside, and a painted one has its outline and inside in the same colour.
    const platform::Brush previous =
        context->SelectBrush(style == Style::Framed ? platform::kHollowBrush : platform::Brush{retarget_.ink});
    if (shape == Shape::Oval)
        context->DrawEllipse(bounds);
    else
        context->DrawRectangle(bounds);
    context->SelectBrush(previous);
}

void LumoWinDrawPort::LineTo(int x, int y) {
    Line(x, y);
    MoveTo(x, y);
}

void LumoWinDrawPort::Line(int x, int y) {
    platform::DeviceContext* context = RequireCurrent();
    if (!context) return;
    context->MoveTo(ToDevice(pen_.x, pen_.y));
    context->LineTo(ToDevice(x, y));
    // Sets the end point explicitly, so that the line includes it whatever the context's `LineTo`
    // does there. A line from a point to itself thus still marks one pixel.
    context->SetPixel(ToDevice(x, y), retarget_.ink);
}

void LumoWinDrawPort::DrawText(std::string_view text, int x, int y) {
    if (platform::DeviceContext* context = RequireCurrent()) context->DrawText(ToDevice(x, y), text);
}

LumoRGBColor LumoWinDrawPort::GetPixel(int x, int y) {
    const platform::DeviceContext* context = RequireCurrent();
    return context ? LumoRGBColor::From(context->GetPixel(ToDevice(x, y)).value_or(platform::kWhite)) : kLumoWhite;
}

void LumoWinDrawPort::SetPixel(int x, int y, const LumoRGBColor& color) {
    if (platform::DeviceContext* context = RequireCurrent()) context->SetPixel(ToDevice(x, y), color.ToPlatform());
}

// The second colour is drawn last and wins the two corners that both strokes touch. For the
// rectangle 0, 0, 10, 5 the first stroke runs (0,4), (0,0), (9,0) and the second (9,0), (9,4),
// (0,4), so (9,0) and (0,4) end up in the second stroke's colour.
void LumoWinDrawPort::DrawBevelFrame(const LumoRect& rect, bool swap, const LumoRGBColor& first,
                                     const LumoRGBColor& second) {
    SetColor(swap ? second : first);
    MoveTo(rect.left, rect.bottom - 1);
    LineTo(rect.left, rect.top);
    LineTo(rect.right - 1, rect.top);
    SetColor(swap ? first : second);
    LineTo(rect.right - 1, rect.bottom - 1);
    LineTo(rect.left, rect.bottom - 1);
    SetColor(kLumoBlack);
}

void LumoWinDrawPort::DrawBevelBox(const LumoRect& rect, bool swap, const LumoRGBColor& first,
                                   const LumoRGBColor& second, const LumoRGBColor& fill) {
    DrawBevelFrame(rect, swap, first, second);
    SetColor(fill);
    // Inset by one pixel on each side to spare the frame: 0, 0, 10, 5 becomes 1, 1, 9, 4, which
    // covers columns 1 to 8 and rows 1 to 3.
    PaintRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
    SetColor(kLumoBlack);
}

platform::DeviceContext* LumoWinDrawPort::RequireCurrent() const {
    // Drawing on a port that is not current is an error, whereas a current port without a context
    // yields null, which callers must check.
    if (currentPort != this) throw LumoError(LumoErrorCode::DrawToUnlockedPort);
    return retarget_.context;
}

platform::Point LumoWinDrawPort::ToDevice(int x, int y) const {
    // Adds in 64 bits, so that a large coordinate plus the origin cannot overflow before
    // `LumoWrap` narrows the sum.
    return {LumoWrap(int64_t{x} + origin_.x), LumoWrap(int64_t{y} + origin_.y)};
}
