#pragma once

#include "engine/graphics/worlds/LumoWinPixmapWorld.h"

/// A pixmap that can have a transparent key colour (at 8 bits or more). Into worlds of its own format it draws by
/// software, with its key, its blend settings and a mask; into any other it draws as a plain pixmap does.
class LumoKeyedPixmapWorld : public LumoWinPixmapWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// The software copy, for any source whose pixels can be reached. A mask is addressed at the source's coordinates:
    /// at 4 bits it holds a blend level for each pixel, else one bit that lets the pixel through. A mask that does not
    /// cover the source rectangle is an error.
    static void CopyTo(LumoGfxWorld& source, LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask,
                       std::optional<uint32_t> keyValue, int blendMode, int blendLevel);
    static void CopyRectTo(LumoGfxWorld& source, LumoGfxWorld& destination, const LumoRect& sourceRect, int x, int y,
                           LumoGfxWorld* mask, std::optional<uint32_t> keyValue, int blendMode, int blendLevel);

    /// Unlike a plain pixmap, keeps the size that is asked for when there is a source.
    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override;

    void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr) override;
    void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                    LumoGfxWorld* mask = nullptr) override;
    void DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) override;
    void FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect = std::nullopt) override;

    LumoWorldFlags GetWorldFlags() override { return kKeyedPixmapWorldFlags; }
    bool GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey = nullptr, uint32_t* value = nullptr) override;
    std::optional<LumoRGBColor> GetKeyColor() override;
    bool SetBlend(int mode, int level) override;

    /// The raw pixel value of the key colour.
    std::optional<uint32_t> GetKeyValue() const { return keyValue_; }

private:
    std::optional<uint32_t> keyValue_;
    LumoRGBColor keyColor_;
};

/// A keyed pixmap that lives for one conversion.
using LumoTempPixmapWorld = LumoKeyedPixmapWorld;
