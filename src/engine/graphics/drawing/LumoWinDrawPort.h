#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/LumoRect.h"
#include "engine/core/LumoRetarget.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "platform/drawing/DeviceContext.h"

class LumoGfxWorld;

/// What a draw port holds of the platform's.
struct LumoDrawPortRetarget : LumoRetarget {
    LumoDrawPortRetarget() : LumoRetarget(LumoRetargetType::DrawPort) {}

    platform::Ink ink = platform::kBlack;  ///< Of both pen and brush.
    platform::Pen previousPen;
    platform::Brush previousBrush;
    platform::DeviceContext* context = nullptr;  ///< While the port is locked.
};

/// Draws rectangles, ellipses, lines, pixels, text and bevels into one gfx world, in one colour at a time. A world that
/// has no device context to offer is drawn through a copy, from which the last `Unlock` rebuilds it.
///
/// Only the port whose lock is innermost may draw; on any other, drawing throws. Rectangles exclude their right and
/// bottom edges.
class LumoWinDrawPort {
public:
    LumoWinDrawPort();
    explicit LumoWinDrawPort(LumoGfxWorld& world);
    LumoWinDrawPort(const LumoWinDrawPort&) = delete;
    LumoWinDrawPort& operator=(const LumoWinDrawPort&) = delete;

    /// Drops any locks still held, without writing a copy back: an error leaves the world unlocked and as it was.
    ~LumoWinDrawPort();

    /// Binds the port to a world, or to the surface world behind it. The port must not be locked.
    void SetWorld(LumoGfxWorld& world);

    /// The world that the port draws into: while it draws through a copy, that copy.
    LumoGfxWorld* GetWorld() const { return copy_ ? copy_.get() : world_; }

    /// Lets the port draw straight into a surface world, rather than through a copy.
    void SetDirectSurface(bool direct) { directSurface_ = direct; }

    void Lock();
    void Unlock();

    void SetColor(const LumoRGBColor& color);
    void MoveTo(int x, int y);

    /// The origin is added to every coordinate.
    void SetOrigin(int x, int y);

    void PaintRect(const LumoRect& rect);
    void FrameRect(const LumoRect& rect);
    void PaintOval(const LumoRect& rect);
    void FrameOval(const LumoRect& rect);

    /// Both draw from the pen to a point, ends included. `LineTo` takes the pen along.
    void LineTo(int x, int y);
    void Line(int x, int y);

    /// Draws in the device context's own font and text colour, with the text's top-left at the point.
    void DrawText(std::string_view text, int x, int y);

    /// White outside the world.
    LumoRGBColor GetPixel(int x, int y);
    void SetPixel(int x, int y, const LumoRGBColor& color);

    /// A frame whose top and left are `first` and whose bottom and right are `second`, or with `swap` the other way
    /// round. Both leave the port's colour black.
    void DrawBevelFrame(const LumoRect& rect, bool swap, const LumoRGBColor& first, const LumoRGBColor& second);
    void DrawBevelBox(const LumoRect& rect, bool swap, const LumoRGBColor& first, const LumoRGBColor& second,
                      const LumoRGBColor& fill);

private:
    enum class Shape { Rectangle, Oval };
    enum class Style { Painted, Framed };

    void BeginDrawing();
    void EndDrawing();

    /// The context to draw with, if the world gave one. Throws unless this is the current port.
    platform::DeviceContext* RequireCurrent() const;

    platform::Point ToDevice(int x, int y) const;
    void DrawShape(Shape shape, Style style, const LumoRect& rect);

    LumoGfxWorld* world_ = nullptr;
    std::unique_ptr<LumoGfxWorld> copy_;
    std::vector<const LumoWinDrawPort*> lockStack_;  ///< For each lock, the port that was current before it.
    platform::Point pen_;
    platform::Point origin_;
    platform::Point worldOrigin_;
    LumoDrawPortRetarget retarget_;
    bool directSurface_ = false;
};
