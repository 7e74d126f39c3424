#pragma once

#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/graphics/screen/LumoRendererInfo.h"
#include "engine/graphics/worlds/LumoGfxWorld.h"
#include "platform/display/Device3D.h"
#include "platform/display/Surface.h"

class LumoDXScreenDevice;

/// While set, new surfaces are made in system memory.
inline bool LumoDXUseSystemMemory = false;

/// A world whose pixels live in the display's surfaces, always at the screen's depth: the screen itself, with a back
/// buffer where one can be had, or an off-screen picture.
///
/// Surfaces in video memory can be lost. Whatever meets a lost surface restores it, and an off-screen world then takes
/// its pixels back from a shadow in system memory, which it also draws into for as long as restoring fails.
class LumoDXSurfaceWorld : public LumoGfxWorld {
public:
    explicit LumoDXSurfaceWorld(bool isScreen = false) : isScreen_(isScreen) {}

    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// `depth` is not used, nor is the size for the screen. Throws CantBuild without an open DirectDraw screen device,
    /// and OsError when no kind of memory has room.
    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override;
    void Free() override;

    /// Asks the next `Create` of the screen for a back buffer.
    virtual void SetDoubleBuffered(bool doubleBuffered) { doubleBuffered_ = isScreen_ && doubleBuffered; }

    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    int GetDepth() override { return depth_; }
    int NormalizeDepth(int depth) override;
    LumoWorldFlags GetWorldFlags() override { return kDXSurfaceWorldFlags; }
    virtual size_t GetSurfaceMemorySize();

    LumoPixelBuffer GetBuffer() override;
    LumoDrawInfo GetDrawInfo() override { return {context_, nullptr}; }
    bool GetPixelColor(int x, int y, LumoRGBColor* color, bool* isKey = nullptr, uint32_t* value = nullptr) override;
    std::optional<LumoRGBColor> GetKeyColor() override;
    bool SetBlend(int mode, int level) override;

    // Between surface worlds the display blits, from the front surface. A mask, blending or another kind of destination
    // takes the software copy.

    void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr) override;
    void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                    LumoGfxWorld* mask = nullptr) override;
    void DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) override;
    void FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect = std::nullopt) override;

    // Pixel and context locks nest in any order, but only the innermost kind is held: going from one kind to the other,
    // and every blit, fill and flip, may move the pixels. A plain `Lock` holds nothing.

    void Lock() override {}
    void Unlock() override {}
    void LockPixels(LumoPixelAccess access = LumoPixelAccess::ReadWrite) override;
    void UnlockPixels() override { PopLock(); }
    void LockDC() override { PushLock(LockKind::Context); }
    void UnlockDC() override { PopLock(); }
    void ForceUnlock() override;

    LumoGfxWorld* GetDXSurfaceWorld() override { return this; }
    bool IsPrimary() override { return isScreen_; }
    bool IsInVideoMemory() override { return inVideoMemory_; }
    bool HasBackBuffer() override { return GetDrawingSurface() != GetFrontSurface(); }

    // While the program is inactive the screen does not fill, flip or present.

    void Flip(bool wait) override;
    bool IsFlipDone() override;
    void PresentRegion(const LumoUpdateRegion* region) override;

    /// Raised by a change of flip mode, and lowered by the next `PresentRegion`.
    bool GetSurfaceState() override { return surfaceState_; }
    void RaiseSurfaceState() { surfaceState_ = true; }

    /// Answers whether there is something to draw into afterwards, if only the shadow.
    bool RestoreIfLost();

    /// Where drawing goes, and where blits read; none before `Create`.
    platform::Surface* GetDrawingSurface() const;
    platform::Surface* GetFrontSurface() const { return inShadow_ ? shadow_.get() : front_.get(); }

    /// Gives the drawing surface a z-buffer of a depth that the renderer has. Answers whether it has one now.
    virtual bool CreateZBuffer(const LumoRendererInfo& renderer);

    /// The world's 3-D device, made and set up on first request; none when the screen device has none to give.
    virtual platform::Device3D* AttachD3DDevice(const LumoRendererInfo& renderer, bool withZBuffer);

private:
    enum class LockKind { ReadPixels, WritePixels, Context };

    void CreateSurfaces(LumoDXScreenDevice& screen, int width, int height);
    void CopyFrom(LumoGfxWorld& source);
    platform::Surface* GetOwnDrawingSurface() const;
    bool IsSuspended() const;

    void PushLock(LockKind kind);
    void PopLock();
    void TakeInnermostLock();
    void GiveUpLock();
    void UpdateShadow();

    /// Runs a blit from this world into `target`, which may be this one, with the locks of both given up; after a lost
    /// surface, again.
    template <class Blit>
    void BlitInto(LumoDXSurfaceWorld& target, Blit blit);

    /// Runs a flip or a copy to the front with the lock given up. A lost surface is restored, and its picture is gone.
    template <class Show>
    bool ShowBackBuffer(Show show);

    const bool isScreen_;
    bool doubleBuffered_ = false;
    bool surfaceState_ = false;
    bool inVideoMemory_ = false;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    int rowBytes_ = 0;
    std::optional<uint32_t> keyValue_;
    LumoRGBColor keyColor_;

    std::unique_ptr<platform::Surface> front_;
    std::unique_ptr<platform::Surface> separateBack_;  ///< Stands in for the back buffer of a screen that cannot flip.
    std::unique_ptr<platform::Surface> shadow_;
    bool inShadow_ = false;
    std::unique_ptr<platform::Device3D> device3D_;

    std::vector<LockKind> locks_;                 ///< The innermost last.
    platform::Bitmap* pixels_ = nullptr;          ///< While a pixel lock is held on the surface.
    platform::DeviceContext* context_ = nullptr;  ///< While a context lock is.
    bool written_ = false;                        ///< Whether what is held may have been drawn on.
};
