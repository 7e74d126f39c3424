/*
 * Loads and stores pictures whose pixels sit in a compiled blitter world. Registration makes the
 * chunk type and the world kind known and records the screen's depth, which Read later uses to
 * decide whether a new world needs a palette.
 */
#include "framework/data/QxBlitPicture.h"

#include "engine/core/LumoError.h"
#include "engine/database/LumoChunkTypeRegistry.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/stream/LumoStream.h"
#include "framework/data/QxBlitterWorld.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/scene/QxNode.h"
#include "platform/system/ProcessWide.h"

namespace {

constexpr uint32_t kTag = LumoFourCC("POSH");
constexpr int32_t kUnloadPriority = -900;

constinit platform::ProcessWide<int> pictureDepth;

}  // namespace

// Called here because a virtual call from a base destructor would no longer reach this class's
// Write.
QxBlitPicture::~QxBlitPicture() { SaveOnDestruction(); }

std::unique_ptr<LumoDBObject> QxBlitPicture::Create() { return std::make_unique<QxBlitPicture>(); }

void QxBlitPicture::Read(LumoStream& stream) {
    LumoDBObject::Read(stream);  // NOLINT(bugprone-parent-virtual-call): the canvas's own body is another.
    if (stream.ReadULong() != kTag) throw LumoError(LumoErrorCode::BadFormat);
    // Read only to get past them, as a world made here has one fixed kind.
    stream.ReadULong();  // The world flags.
    if (!GetWorld()) {
        SetWorld(std::make_unique<QxBlitterWorld>());
        if (*pictureDepth > 8) GetWorld()->SetPalette(QxNode::GetCurrentPalette());
    }
    stream.ReadObject(*GetWorld());
    UpdateSize();
}

void QxBlitPicture::Write(LumoStream& stream) {
    // Without a world nothing is written, not even the tag.
    if (!GetWorld()) return;
    LumoDBObject::Write(stream);  // NOLINT(bugprone-parent-virtual-call)
    stream.WriteULong(kTag).WriteULong(kCompBlitterWorldFlags).WriteObject(*GetWorld());
}

void QxRegisterPictureTypes() {
    LumoRegisterChunkType(kQxBlitType, QxBlitPicture::Create, kUnloadPriority);
    QxBlitterWorld::Register();
    *pictureDepth = GetScreenDevice().GetDepth();
}
