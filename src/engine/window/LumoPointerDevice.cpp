/*
 * Keeps the process-wide pointer device and answers where the pointer is. While a relative mouse
 * exists, it gives and takes the positions; otherwise the raw virtuals do. The relative mouse
 * itself reads and writes through those same virtuals, so an override of them must not call
 * GetPosition or SetPosition, which could lead straight back to it.
 */
#include "engine/window/LumoPointerDevice.h"

#include <utility>

#include "engine/window/LumoRelativeMouse.h"
#include "engine/window/LumoWinPointerDevice.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoPointerDevice> current;

}  // namespace

LumoPointerDevice::LumoPointerDevice() = default;

LumoPointerDevice::~LumoPointerDevice() = default;

LumoPointerDevice& LumoPointerDevice::GetCurrent() {
    if (!current.Find()) SetCurrent(std::make_unique<LumoWinPointerDevice>());
    return *current;
}

void LumoPointerDevice::SetCurrent(std::unique_ptr<LumoPointerDevice> device) { current.Reset(std::move(device)); }

LumoPoint LumoPointerDevice::GetPosition() {
    const LumoPoint position = relativeMouse_ ? relativeMouse_->GetPosition() : ReadRawPosition();
    // The offset is added here only: a raw x of 100 with an offset of 10 reads as 110.
    return {position.x + offset_.x, position.y + offset_.y};
}

void LumoPointerDevice::SetPosition(LumoPoint position) {
    if (relativeMouse_)
        relativeMouse_->SetPosition(position);
    else
        WriteRawPosition(position);
}

void LumoPointerDevice::StartRelative(const LumoRect& bounds) {
    // The old one goes first, to leave its position to the new one.
    relativeMouse_.reset();
    relativeMouse_ = std::make_unique<LumoRelativeMouse>(*this, bounds);
}

void LumoPointerDevice::StopRelative() { relativeMouse_.reset(); }

void LumoPointerDevice::SetRelativeBounds(const LumoRect& bounds) {
    // Without a relative mouse the bounds are dropped, as StartRelative brings its own.
    if (relativeMouse_) relativeMouse_->SetBounds(bounds);
}
