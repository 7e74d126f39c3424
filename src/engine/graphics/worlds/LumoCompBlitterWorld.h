#pragma once

#include <memory>
#include <optional>

#include "engine/blit/LumoCompiledImage.h"
#include "engine/graphics/worlds/LumoGfxWorld.h"

/// The world for pictures that are drawn often and never drawn into. In place of pixels it holds a compiled image,
/// whose transparent parts cost nothing. It draws, with its blend settings and a mask, only into pixels of its own
/// format; any other destination is an error.
class LumoCompBlitterWorld : public LumoGfxWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// Compiles the source, converted to `depth`, at the source's own size. Without one the world is empty: it reports
    /// the size and depth given here and draws nothing.
    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override;
    void Free() override;

    /// Replaces the image with the source's pixels, 8 bits deep or more, as they are. Those of the key colour are
    /// transparent, which takes a source with a device context; without a key, those that are clear in the mask, which
    /// must be 1 bit deep and of the source's size. An error leaves the image as it was.
    virtual void Compile(LumoGfxWorld& source, std::optional<LumoRGBColor> key, LumoGfxWorld* mask = nullptr);

    /// None while the world is empty.
    const LumoCompiledImage* GetImage() const { return image_ ? &*image_ : nullptr; }

    void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr) override;
    void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                    LumoGfxWorld* mask = nullptr) override;

    /// Draws unscaled, at the target's top-left.
    void DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) override;

    int GetWidth() override { return image_ ? image_->GetWidth() : width_; }
    int GetHeight() override { return image_ ? image_->GetHeight() : height_; }
    int GetDepth() override { return image_ ? image_->GetDepth() : depth_; }
    int NormalizeDepth(int depth) override;
    size_t GetMemorySize() override;
    LumoWorldFlags GetWorldFlags() override { return kCompBlitterWorldFlags; }

    /// A transparent pixel is the key, whether or not the world has a key colour. `value` is never written.
    bool GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey = nullptr, uint32_t* value = nullptr) override;
    std::optional<LumoRGBColor> GetKeyColor() override;
    bool SetBlend(int mode, int level) override;

    /// Locks count only while there is an image.
    void Lock() override;
    void Unlock() override;

    /// Stores the picture as plain pixels; reading compiles them again.
    void Write(LumoStream& stream) override;

protected:
    std::optional<LumoCompiledImage> image_;

    // What `Create` was given.
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;

    LumoRGBColor keyColor_ = kLumoWhite;
    bool hasKey_ = false;

private:
    void SetKey(const std::optional<LumoRGBColor>& key);
};
