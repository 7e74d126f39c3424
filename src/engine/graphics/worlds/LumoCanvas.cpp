/*
 * Holds a pixel world, owned or borrowed, as a database object and forwards drawing to it.
 * Whenever the canvas changes its world or the world's pixels, it refreshes its cached size and
 * reports a change of memory. Without a world it draws and writes nothing and measures 0 by 0. A
 * record holds the base object's data, a tag, the world's flags and then the world.
 */
#include "engine/graphics/worlds/LumoCanvas.h"

#include "engine/core/LumoError.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/stream/LumoMemoryStream.h"

namespace {

constexpr uint32_t kTag = LumoFourCC("LmCv");
constexpr uint32_t kOlderTag = LumoFourCC("LmMC");

/// What a canvas counts for in the database's budget, beside its world.
constexpr uint32_t kOwnMemorySize = 52;

}  // namespace

// Called here because in a base destructor the world and this class's Write would already be gone.
LumoCanvas::~LumoCanvas() { SaveOnDestruction(); }

std::unique_ptr<LumoDBObject> LumoCanvas::Create() { return std::make_unique<LumoCanvas>(); }

bool LumoCanvas::CreateWorld(LumoWorldFlags flags) {
    // Lets the old world go before the new one is made, so the two never take memory together; if
    // the factory makes none, the canvas stays empty.
    SetWorld(nullptr);
    SetWorld(LumoGfxWorldFactory::GetFactory().CreateWorld(flags));
    return world_ != nullptr;
}

void LumoCanvas::CreatePixels(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor> key, int depth) {
    if (!world_) return;
    world_->Create(width, height, source, key, depth);
    UpdateSize();
}

void LumoCanvas::SetWorld(std::unique_ptr<LumoGfxWorld> world) {
    world_ = world.get();
    ownedWorld_ = std::move(world);
    UpdateSize();
}

void LumoCanvas::SetBorrowedWorld(LumoGfxWorld* world) {
    world_ = world;
    // The caller keeps the borrowed world alive while the canvas uses it. It must not be the world
    // that the canvas owns, which is deleted here.
    ownedWorld_.reset();
    UpdateSize();
}

void LumoCanvas::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask) {
    if (world_) world_->DrawTo(destination, x, y, mask);
}

void LumoCanvas::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y, LumoGfxWorld* mask) {
    if (world_) world_->DrawRectTo(destination, source, x, y, mask);
}

void LumoCanvas::UpdateSize() {
    // The size is a copy: a world resized directly, and not through the canvas, leaves it stale
    // until the next update.
    width_ = world_ ? world_->GetWidth() : 0;
    height_ = world_ ? world_->GetHeight() : 0;
    MemoryChanged();
}

bool LumoCanvas::IsBlended() { return world_ && world_->GetBlendMode() != 0; }

uint32_t LumoCanvas::GetMemorySize() const {
    return kOwnMemorySize + (world_ ? static_cast<uint32_t>(world_->GetMemorySize()) : 0);
}

void LumoCanvas::Read(LumoStream& stream) {
    LumoDBObject::Read(stream);
    const uint32_t tag = stream.ReadULong();
    // Both tags introduce the same layout, but Write stores only the newer one.
    if (tag != kTag && tag != kOlderTag) throw LumoError(LumoErrorCode::BadFormat);
    const LumoWorldFlags flags = stream.ReadULong();
    // A world that is already there is filled in place, and the stored flags are then ignored.
    if (!world_) CreateWorld(flags);
    if (world_) stream.ReadObject(*world_);
    UpdateSize();
}

void LumoCanvas::Write(LumoStream& stream) {
    if (!world_) return;
    // The record is made first, so that a world that cannot be stored does not cost the chunk what it holds.
    LumoMemoryStream record;
    record.WriteObject(*world_);
    LumoDBObject::Write(stream);
    stream.WriteULong(kTag).WriteULong(world_->GetWorldFlags()).WriteBytes(record.GetBytes());
}
