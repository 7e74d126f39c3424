/*
 * Reads and writes a compiled image with its size, depth and key colour, and registers the kind
 * that does so with the world factory. Write must put out the fields in the order and widths that
 * Read expects.
 */
#include "framework/data/QxBlitterWorld.h"

#include "engine/core/LumoError.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/stream/LumoStream.h"

std::unique_ptr<LumoGfxWorld> QxBlitterWorld::CreateInstance() { return std::make_unique<QxBlitterWorld>(); }

void QxBlitterWorld::Register() {
    constexpr int kPriority = -65;
    LumoGfxWorldFactory::GetFactory().RegisterKind(CreateInstance, kCompBlitterWorldFlags, kPriority);
}

void QxBlitterWorld::Read(LumoStream& stream) {
    // Everything goes into locals first and reaches the members only after the last check, so a
    // throw on the way changes nothing. A size of 0 means no image.
    std::optional<LumoCompiledImage> image;
    if (const uint32_t size = stream.ReadULong(); size != 0) image = LumoCompiledImage::Load(stream.ReadBytes(size));
    const int width = stream.ReadShort();
    const int height = stream.ReadShort();
    const int depth = stream.ReadShort();
    // Braces make the three reads run from left to right; function arguments would give no such
    // order.
    const platform::Color key{stream.ReadByte(), stream.ReadByte(), stream.ReadByte()};
    const bool hasKey = stream.ReadUShort() != 0;
    // The pixel format follows this depth, so an image of another could never be drawn.
    if (image && image->GetDepth() != NormalizeDepth(depth)) throw LumoError(LumoErrorCode::BadFormat);

    image_ = std::move(image);
    width_ = width;
    height_ = height;
    depth_ = depth;
    keyColor_ = LumoRGBColor::From(key);
    hasKey_ = hasKey;
    if (depth <= 8 || depth == 16 || depth == 32) SetPixelDepth(depth);
}

void QxBlitterWorld::Write(LumoStream& stream) {
    const std::span<const uint8_t> image = image_ ? image_->GetBytes() : std::span<const uint8_t>();
    stream.WriteULong(image.size()).WriteBytes(image);
    stream.WriteUShort(width_).WriteUShort(height_).WriteUShort(depth_);
    stream.WriteByte(keyColor_.Red()).WriteByte(keyColor_.Green()).WriteByte(keyColor_.Blue()).WriteUShort(hasKey_);
}
