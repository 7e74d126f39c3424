/*
 * Opens a display driver as a device, and switches screen modes, creates surfaces and looks up 3-D
 * devices for it. The device shares its `VideoCard` with the surfaces that it creates, and the
 * card holds the driver and the exclusive flag. A mode can be set only while that flag is on;
 * destroying the device clears it and returns to the desktop's mode if the device had set another.
 */
#include "platform/display/DisplayDevice.h"

#include "platform/display/Desktop.h"
#include "platform/display/Refresh.h"
#include "platform/display/VideoCard.h"
#include "platform/system/Clock.h"

namespace platform {
namespace {

// Green is 5 bits wide in Rgb555 and 6 in Rgb565, so its mask tells the two apart where the depth
// may not.
std::optional<PixelFormat> FormatOf(const DisplayMode& mode) {
    for (const PixelFormat format :
         {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Rgb565, PixelFormat::Rgb32})
        if (BitsPerPixel(format) == mode.depth && GetChannelMasks(format).green == mode.masks.green) return format;
    return std::nullopt;
}

std::error_code SwitchScreen(const ScreenMode& mode) {
    if (const std::error_code error = Screen::Get().SetMode(mode)) return error;
    // Counted only after a switch that succeeded; a failed one leaves the generation alone.
    ++DisplayTenure::Get().generation;
    return {};
}

}  // namespace

std::error_code DisplayDevice::Open(std::optional<int> identity, std::unique_ptr<DisplayDevice>& device) {
    // A device that the caller still holds is closed first, which may switch the screen back, and
    // after a failure the caller holds none.
    device.reset();
    for (const DisplayDriver& driver : DisplayDrivers()) {
        // An empty identity matches only a driver that has none itself; it does not mean any
        // driver.
        if (driver.identity != identity || !driver.opens) continue;
        device.reset(new DisplayDevice(driver));
        return {};
    }
    return DisplayError::NoSuchDriver;
}

DisplayDevice::DisplayDevice(const DisplayDriver& driver) : card_(std::make_shared<VideoCard>(VideoCard{driver})) {}

DisplayDevice::~DisplayDevice() {
    SetExclusive(false);
    if (modeSet_) SwitchScreen(Screen::Get().GetDesktop());
}

const DisplayDriver& DisplayDevice::GetDriver() const { return card_->driver; }

std::size_t DisplayDevice::GetFreeVideoMemory() const { return card_->BytesFree(SurfaceMemory::Video); }

void DisplayDevice::SetExclusive(bool exclusive) {
    if (exclusive == card_->exclusive) return;
    card_->exclusive = exclusive;
    Screen::Get().SetPaletteExclusive(exclusive);
}

std::error_code DisplayDevice::SetMode(int width, int height, int depth) {
    if (!card_->exclusive) return DisplayError::NotExclusive;
    for (const DisplayMode& mode : card_->driver.modes) {
        const std::optional<PixelFormat> format = FormatOf(mode);
        // A mode whose masks fit no known format is passed over, so a later entry of the same size
        // and depth can still match.
        if (mode.width != width || mode.height != height || mode.depth != depth || !format) continue;
        if (const std::error_code error = SwitchScreen({width, height, *format})) return error;
        modeSet_ = true;
        return {};
    }
    return DisplayError::UnsupportedMode;
}

std::error_code DisplayDevice::CreateSurface(const SurfaceDescription& description, std::unique_ptr<Surface>& surface) {
    surface.reset(new Surface(card_, description));
    const std::error_code error = surface->Allocate();
    // The caller gets either a surface whose allocation succeeded or null, never one in between.
    if (error) surface.reset();
    return error;
}

std::unique_ptr<Device3D> DisplayDevice::Create3DDevice(Device3DKind kind, const Surface& target) const {
    if (kind == Device3DKind::Hardware && target.GetMemory() != SurfaceMemory::Video) return nullptr;
    for (const Device3DDescription& description : card_->driver.devices3D)
        if (description.kind == kind) return std::make_unique<Device3D>(Device3D{description, {}});
    return nullptr;
}

void DisplayDevice::WaitForVerticalBlank() const {
    const std::uint64_t now = Ticks();
    // Waits for the start of the next refresh, even if the present one has only just begun: with
    // the next due at tick 1010 and now at 1000, it waits 10.
    Wait(static_cast<std::uint32_t>(StartOfRefresh(RefreshAt(now) + 1) - now));
}

void DisplayDevice::FlipToDesktop() const { Desktop::Get().PresentNow(); }

}  // namespace platform
