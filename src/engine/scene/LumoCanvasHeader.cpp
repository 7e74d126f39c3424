#include "engine/scene/LumoCanvasHeader.h"

#include "engine/graphics/screen/LumoPixelValue.h"
#include "engine/graphics/worlds/LumoWorldRecordHeader.h"
#include "engine/stream/LumoStream.h"

void LumoCanvasHeader::Read(LumoStream& stream) {
    const auto start = stream.GetPosition();
    stream.ReadULong();  // The canvas's tag.
    worldFlags = stream.ReadULong();
    LumoWorldRecordHeader record;
    record.ReadShape(stream);
    record.ReadKeyAndPalette(stream);
    stream.Seek(start, LumoSeek::Start);

    width = record.width;
    height = record.height;
    depth = record.depth;
    rowBytes = record.rowLength;
    packingUnit = record.unit;
    keyForm = record.keyForm;
    palette = std::move(record.palette);
    if (record.hasKey && keyForm > 0)
        LumoConvertPixelValue(record.keyValue, palette.get(), palette.get(), depth, depth, &record.keyColor);
    keyColor = record.hasKey ? std::optional(record.keyColor) : std::nullopt;
}
