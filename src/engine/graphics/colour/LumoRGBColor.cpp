/*
 * Stores a colour as three unsigned shorts; the braces make the reads run left to right, matching
 * the write order.
 */
#include "engine/graphics/colour/LumoRGBColor.h"

#include "engine/stream/LumoStream.h"

LumoRGBColor LumoRGBColor::ReadFrom(LumoStream& stream) {
    return {stream.ReadUShort(), stream.ReadUShort(), stream.ReadUShort()};
}

void LumoRGBColor::WriteTo(LumoStream& stream) const { stream.WriteUShort(red).WriteUShort(green).WriteUShort(blue); }
