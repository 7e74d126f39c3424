/*
 * Keeps the current screen device, made on first use, and implements the one that describes the
 * desktop by asking its display context. A scoped override comes before the installed device, so
 * that code running while a device is taken down still reaches that device. The driver and
 * renderer lists are built in the constructor, but the palette driver waits for its first request,
 * when a virtual call picks its kind.
 */
#include "engine/graphics/screen/LumoWinScreenDevice.h"

#include <utility>

#include "engine/graphics/screen/LumoWinPaletteDriver.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoTextureWorld.h"
#include "platform/drawing/Screen.h"
#include "platform/system/ProcessWide.h"

namespace {

constexpr uint32_t kSoftwareCapabilities = 0x26CB4;

struct LumoScreenDeviceHolder {
    // The screen is made first so that it goes last: a device gives it its colours back.
    LumoScreenDeviceHolder() { platform::Screen::Get(); }

    std::unique_ptr<LumoWinScreenDevice> device;
};

constinit platform::ProcessWide<LumoScreenDeviceHolder> holder;
LumoWinScreenDevice* scopedDevice = nullptr;

}  // namespace

// Scopes may nest, as each puts back the device it found; they must therefore end in the reverse
// order.
LumoWinScreenDevice::ScopedCurrent::ScopedCurrent(LumoWinScreenDevice& device)
    : previous_(std::exchange(scopedDevice, &device)) {}

LumoWinScreenDevice::ScopedCurrent::~ScopedCurrent() { scopedDevice = previous_; }

LumoWinScreenDevice::LumoWinScreenDevice(std::unique_ptr<LumoScreenRetarget> retarget)
    : retarget_(std::move(retarget)) {}

LumoWinScreenDevice::LumoWinScreenDevice() : LumoWinScreenDevice(std::make_unique<LumoScreenRetarget>()) {
    LumoWinScreenDevice::BuildDriverList();
    LumoWinScreenDevice::BuildRendererList();
    LumoGfxWorldFactory::GetFactory().RegisterTextureCreator(LumoTextureWorld::CreateInstance,
                                                             LumoRasterizerKind::Software);
}

LumoWinScreenDevice::~LumoWinScreenDevice() {
    // By now the holder may be empty or hold the successor. The palette driver's destructor asks
    // for the current device, and without this scope it would restore the palette through another
    // one, or have a new one made.
    const ScopedCurrent current(*this);
    paletteDriver_.reset();
}

LumoWinScreenDevice& LumoWinScreenDevice::GetScreenDevice() {
    if (scopedDevice) return *scopedDevice;
    std::unique_ptr<LumoWinScreenDevice>& device = holder->device;
    // The holder is filled only after the constructor returns, so nothing in that constructor may
    // call GetScreenDevice: it would find no device and start building a second.
    if (!device) device = std::make_unique<LumoWinScreenDevice>();
    return *device;
}

void LumoWinScreenDevice::SetScreenDevice(std::unique_ptr<LumoWinScreenDevice> device) {
    // The new device is in place before the old one is deleted. After null, the next
    // GetScreenDevice makes a default device.
    holder->device = std::move(device);
}

int LumoWinScreenDevice::GetWidth() { return GetDisplayContext().GetBitmap().GetWidth(); }

int LumoWinScreenDevice::GetHeight() { return GetDisplayContext().GetBitmap().GetHeight(); }

int LumoWinScreenDevice::GetDepth() { return GetDisplayContext().GetBitmap().GetDepth(); }

LumoPaletteDriver& LumoWinScreenDevice::GetPaletteDriver() {
    if (!paletteDriver_) paletteDriver_ = CreatePaletteDriver();
    return *paletteDriver_;
}

void LumoWinScreenDevice::SetPaletteDriver(std::unique_ptr<LumoPaletteDriver> driver) {
    // After null, the next GetPaletteDriver makes the device's own kind again.
    paletteDriver_ = std::move(driver);
}

std::unique_ptr<LumoPaletteDriver> LumoWinScreenDevice::CreatePaletteDriver() {
    return std::make_unique<LumoWinPaletteDriver>();
}

std::unique_ptr<LumoGfxWorld> LumoWinScreenDevice::CreateOffscreenWorld() {
    return LumoKeyedPixmapWorld::CreateInstance();
}

void LumoWinScreenDevice::BuildDriverList() {
    const int depth = GetDepth();
    platform::ChannelMasks masks;
    // Depth 16 is described as 5-6-5, and each other depth above 8 with the 32-bit masks. At 8
    // bits or fewer the masks keep their defaults.
    if (depth > 8) masks = GetChannelMasks(depth == 16 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb32);
    modeFlags_ = depth >= 8 ? LumoVideoMode::kDrawable : 0;

    // Frees the old drivers with their modes, so pointers taken from the list earlier do not
    // survive a rebuild.
    drivers_.clear();
    LumoScreenDriver& driver = drivers_.emplace_back();
    driver.name = "MS-Windows GUI";
    driver.kind = LumoScreenDriver::kPrimaryDisplay;
    driver.modes = {{modeFlags_, GetWidth(), GetHeight(), depth, masks.red, masks.green, masks.blue, &driver}};
}

void LumoWinScreenDevice::BuildRendererList() {
    renderers_ = {
        {0, LumoRasterizerKind::Software, "Lumora Software", kSoftwareCapabilities, LumoRendererInfo::kZDepth16}};
}
