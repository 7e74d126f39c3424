/*
 * Moves the header of a stored gfx world between a stream and the struct, field by field in a
 * fixed order. `ReadShape` must run before `ReadKeyAndPalette`, which goes by the key form and
 * depth read there.
 */
#include "engine/graphics/worlds/LumoWorldRecordHeader.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/stream/LumoStream.h"

void LumoWorldRecordHeader::ReadShape(LumoStream& stream) {
    tag = stream.ReadULong();
    width = stream.ReadShort();
    height = stream.ReadShort();
    depth = stream.ReadShort();
    unit = stream.ReadByte();
    keyForm = static_cast<int8_t>(stream.ReadByte());
    rowLength = stream.ReadShort();
}

void LumoWorldRecordHeader::ReadKeyAndPalette(LumoStream& stream) {
    // The flag is read first, so a negative key form still takes it off the stream.
    hasKey = stream.ReadUShort() != 0 && keyForm >= 0;
    if (keyForm == 0) {
        keyColor = LumoRGBColor::ReadFrom(stream);
    } else if (hasKey) {
        keyValue = stream.ReadULong();
        // The stored key is 5-5-5: a full green of 0x03E0 becomes 0x07E0 here.
        if (depth == 16 && LumoUse565) keyValue = LumoWiden555(static_cast<uint16_t>(keyValue));
    }

    palette.reset();
    if (stream.ReadUShort() == 0) return;
    palette = std::make_unique<LumoPalette>();
    stream.ReadObject(*palette);
}

void LumoWorldRecordHeader::Write(LumoStream& stream) const {
    stream.WriteULong(tag).WriteShort(width).WriteShort(height).WriteShort(depth);
    stream.WriteByte(unit).WriteByte(kKeyAsValue).WriteShort(rowLength).WriteUShort(hasKey);
    if (hasKey)
        stream.WriteULong(depth == 16 && LumoUse565 ? LumoNarrow565(static_cast<uint16_t>(keyValue)) : keyValue);
    stream.WriteUShort(palette != nullptr);
    if (palette) stream.WriteObject(*palette);
}
