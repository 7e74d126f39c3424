#pragma once

#include <memory>

#include "engine/graphics/worlds/LumoGfxWorld.h"
#include "platform/drawing/DeviceContext.h"

/// A pixmap's bitmap, and the two ways to reach it.
struct LumoPixmapRetarget : LumoBufferRetarget {
    LumoPixmapRetarget() : LumoBufferRetarget(LumoRetargetType::Pixmap) {}

    platform::Bitmap bitmap;
    platform::DeviceContext context{bitmap};
    LumoPixelBuffer buffer;
};

/// A picture in memory, which both a device context and the engine's own code can draw on. Rows are padded to 4 bytes
/// below 8 bits a pixel, else to 8. At 1 bit, 0 is white and 1 black.
class LumoWinPixmapWorld : public LumoGfxWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// New pixels are 0. With a source the world takes the source's size. The key is ignored.
    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override;
    void Free() override;

    LumoWorldFlags GetWorldFlags() override { return kPixmapWorldFlags; }
    LumoBufferRetarget* GetRetarget() override { return &retarget_; }

protected:
    /// Replaces the pixels by zeros.
    void Allocate(int width, int height, int depth);

    /// Brings a world of any kind and format into the top-left corner, with its key colour where it is transparent.
    void CopyIn(LumoGfxWorld& source);

private:
    void ChooseColors();

    /// Gives every pixel the value that drawing makes of a colour, which is also the value it has as a key.
    void Paint(const LumoRGBColor& color);

    LumoPixmapRetarget retarget_;
};
