#pragma once

#include <memory>
#include <optional>

#include "engine/database/LumoDBObject.h"
#include "engine/graphics/worlds/LumoGfxWorld.h"

/// A picture: a database object with one gfx world, stored as a 'Canv' chunk. Without a world it draws nothing.
class LumoCanvas : public LumoDBObject {
public:
    LumoCanvas() = default;
    ~LumoCanvas() override;

    /// The database's creator for 'Canv' chunks.
    static std::unique_ptr<LumoDBObject> Create();

    /// Replaces the world by an empty one from the factory. Returns whether it has a kind for these flags.
    virtual bool CreateWorld(LumoWorldFlags flags);

    /// The world's `Create`.
    virtual void CreatePixels(int width, int height, LumoGfxWorld* source = nullptr,
                              std::optional<LumoRGBColor> key = std::nullopt, int depth = LumoGfxWorld::kScreenDepth);

    /// Replaces the world by one that the canvas owns from now on, or by none.
    void SetWorld(std::unique_ptr<LumoGfxWorld> world);

    /// Replaces the world by one that belongs to someone else, as the display's does.
    void SetBorrowedWorld(LumoGfxWorld* world);

    /// The world to draw into.
    virtual LumoGfxWorld* GetWorld() { return world_; }

    virtual void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr);
    virtual void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                            LumoGfxWorld* mask = nullptr);

    /// The world's size as of the last `UpdateSize`.
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    virtual void UpdateSize();

    virtual bool IsBlended();

    /// Whether the canvas stands for the display, and whether it then draws straight into a flipping screen.
    virtual bool IsLive() { return false; }
    virtual bool IsScreenBacked() { return false; }

    uint32_t GetMemorySize() const override;
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

private:
    LumoGfxWorld* world_ = nullptr;
    std::unique_ptr<LumoGfxWorld> ownedWorld_;  ///< `world_`, unless that is borrowed.
    int width_ = 0;
    int height_ = 0;
};
