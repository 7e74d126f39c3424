/*
 * Runs the screen through a DirectDraw display device: it opens a driver, switches modes, owns the
 * screen world and the 8-bit surface palette, and lists drivers and 3D renderers. Surfaces,
 * palette and attachments depend on the open display device, so a mode change releases them, opens
 * a device again, reads back the mode actually in force and only then recreates the screen world.
 * Broadcasts mark the start of the change and the new mode. The screen world and the surface
 * palette are made on first demand, and callers must expect null when there is no display device.
 */
#include "engine/graphics/screen/LumoDXScreenDevice.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoDXPaletteDriver.h"
#include "engine/graphics/screen/LumoDisplaySize.h"
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"
#include "engine/graphics/worlds/LumoDXTextureWorld.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "platform/system/Clock.h"

namespace {

using platform::ColorModel;
using platform::Device3DKind;

/// How long a monitor is given to settle in a new mode.
constexpr uint32_t kSettleMs = 1000;

// Green tells the two 16-bit layouts apart, having six bits in 565 and five in 555.
constexpr uint32_t kGreen565 = platform::GetChannelMasks(platform::PixelFormat::Rgb565).green;
constexpr uint32_t kGreen555 = platform::GetChannelMasks(platform::PixelFormat::Rgb555).green;

/// The capability bits that every Direct3D renderer reports.
constexpr uint32_t kDirect3DCapabilities = 0xC0020;

struct Direct3DRenderer {
    Device3DKind kind;
    const char* name;
};

/// By renderer index, which is also the order of preference.
constexpr std::array<Direct3DRenderer, 3> kDirect3DRenderers{{
    {Device3DKind::Hardware, "Direct3D HAL"},
    {Device3DKind::Mmx, "Direct3D MMX"},
    {Device3DKind::RgbEmulation, "Direct3D RGB Emulation"},
}};

constexpr uint32_t BitsIf(bool condition, uint32_t bits) { return condition ? bits : 0; }

// Allows 8 and 32 bits, and 16 bits only in one of the two known layouts. A 24-bit mode is still
// listed, but without the drawable flag.
bool IsDrawable(const platform::DisplayMode& mode) {
    if (mode.depth == 16) return mode.masks.green == kGreen565 || mode.masks.green == kGreen555;
    return mode.depth == 8 || mode.depth == 32;
}

// A driver without an identity is the one for the primary display.
uint16_t KindOf(const platform::DisplayDriver& driver) {
    const bool hardware3D = std::any_of(driver.devices3D.begin(), driver.devices3D.end(),
                                        [](const auto& device) { return device.kind == Device3DKind::Hardware; });
    return LumoScreenDriver::kDirectDraw | BitsIf(!driver.identity, LumoScreenDriver::kPrimaryDisplay) |
           BitsIf(driver.hardwareBlitter, LumoScreenDriver::kHardwareBlitter) |
           BitsIf(hardware3D, LumoScreenDriver::kHardware3D);
}

LumoVideoMode DescribeMode(const platform::DisplayMode& mode, const LumoScreenDriver& driver) {
    const uint16_t flags = LumoVideoMode::kSwitchable | BitsIf(IsDrawable(mode), LumoVideoMode::kDrawable) |
                           BitsIf(mode.depth <= 8, LumoVideoMode::kPalettized);
    return {flags, mode.width, mode.height, mode.depth, mode.masks.red, mode.masks.green, mode.masks.blue, &driver};
}

LumoRendererInfo DescribeRenderer(int index, const platform::Device3DDescription& device) {
    using Info = LumoRendererInfo;
    // A hardware colour model of none means that the device runs in emulation, so the capabilities
    // are taken from that description instead.
    const bool hardware = device.hardware.colorModel != ColorModel::None;
    const platform::Capabilities3D& can = hardware ? device.hardware : device.emulation;
    const bool mono = can.colorModel == ColorModel::Mono;

    Info info{index, LumoRasterizerKind::Direct3D, kDirect3DRenderers[index].name};
    info.capabilities = kDirect3DCapabilities | BitsIf(hardware, Info::kHardware) |
                        BitsIf(can.sourceBlendInverseAlpha && can.destinationBlendAlpha, Info::kAlphaBlending) |
                        BitsIf(can.dithering || can.antialiasing, Info::kSmoothing) |
                        BitsIf(can.textureTransparency, Info::kTextureTransparency) |
                        BitsIf(can.textureFiltering, Info::kTextureFiltering) |
                        BitsIf(can.textureModulation, Info::kTextureModulation) |
                        BitsIf(can.flatFog, mono ? Info::kMonoFog : Info::kColorFog) |
                        BitsIf(can.powerOfTwoTextures, Info::kPowerOfTwoTextures) |
                        BitsIf(mono, Info::kMonoColorModel) |
                        BitsIf(mono ? can.gouraudMono : can.gouraudRgb, Info::kGouraudShading);
    // Collects one bit for each supported depth: 16 and 24 set two bits, while a depth other than
    // these four adds nothing.
    for (const int depth : can.zBufferDepths)
        info.zDepths |= BitsIf(depth == 8, Info::kZDepth8) | BitsIf(depth == 16, Info::kZDepth16) |
                        BitsIf(depth == 24, Info::kZDepth24) | BitsIf(depth == 32, Info::kZDepth32);
    return info;
}

// Caps sizes that do not fit in 32 bits instead of letting them wrap: 6 GiB is reported as
// 4294967295, not as 2 GiB.
uint32_t Saturate(size_t bytes) {
    return static_cast<uint32_t>(std::min<size_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// The order matters: the mode can be read only from an open display device, and the renderer probe
// needs a screen world created at that mode's size. An error from `OpenDirectDraw` makes
// construction fail.
LumoDXScreenDevice::LumoDXScreenDevice()
    : LumoWinScreenDevice(std::make_unique<LumoDXScreenRetarget>()), use565_(LumoUse565, LumoUse565) {
    LumoGfxWorldFactory& factory = LumoGfxWorldFactory::GetFactory();
    factory.RegisterTextureCreator(LumoDXTextureWorld::CreateInstance, LumoRasterizerKind::Direct3D);
    factory.RegisterTextureCreator(LumoTextureWorld::CreateInstance, LumoRasterizerKind::Software);
    OpenDirectDraw(nullptr);
    ReadDisplayMode();
    LumoDXScreenDevice::BuildDriverList();
    // Probing makes the screen world, which asks the current device for its surfaces.
    const ScopedCurrent current(*this);
    LumoDXScreenDevice::BuildRendererList();
}

LumoDXScreenDevice::~LumoDXScreenDevice() { LumoDXScreenDevice::Close(); }

// Null if the current screen device is of another kind.
LumoDXScreenDevice* LumoDXScreenDevice::GetCurrent() { return dynamic_cast<LumoDXScreenDevice*>(&GetScreenDevice()); }

LumoVideoMemory LumoDXScreenDevice::GetVideoMemory() {
    if (!GetDirectDraw()) return {};
    return {Saturate(GetDirectDraw()->GetDriver().videoMemory), Saturate(GetDirectDraw()->GetFreeVideoMemory())};
}

bool LumoDXScreenDevice::SetVideoMode(const LumoVideoMode* mode, uint32_t options) {
    // Kept from before the change, to detect a move into 8-bit mode further down.
    const int oldDepth = GetDepth();
    SetUsesSystemMemory(options & kUseSystemMemory);
    // Sent while the old display device still exists, so listeners can react before its surfaces
    // go.
    Broadcast(kDisplayModeLeaving);

    ReleaseDirectDraw();
    OpenDirectDraw(mode ? mode->driver : nullptr);
    GetDirectDraw()->SetExclusive(mode != nullptr);
    // `SetMode` returns a true value on failure. A refusal does not end the method: the mode
    // really in force is read and everything is rebuilt for it, and only the result reports the
    // failure.
    const bool refused = mode && GetDirectDraw()->SetMode(mode->width, mode->height, mode->depth);
    ReadDisplayMode();
    // The same world object is given new surfaces, so pointers to it stay valid across a mode
    // change.
    if (screenWorld_) {
        screenWorld_->SetDoubleBuffered(true);
        screenWorld_->Create(GetWidth(), GetHeight());
    }

    if (deviceKind_ & LumoScreenDriver::kPrimaryDisplay) {
        Broadcast(kDisplayModeSet);
    } else {
        // On a secondary display, listeners also get the desktop's size along with the message.
        const platform::Bitmap& desktop = GetDisplayContext().GetBitmap();
        LumoDisplaySize size{static_cast<int16_t>(desktop.GetWidth()), static_cast<int16_t>(desktop.GetHeight())};
        Broadcast(kDisplayModeSetWithSize, &size);
    }
    // Only entering 8-bit mode calls for this, since the screen translator serves 8-bit worlds.
    if (GetDepth() == 8 && oldDepth != 8) LumoRebuildScreenTables();
    BuildRendererList();

    // Spends the settling time running periodical tasks instead of blocking. Each pass waits until
    // the next task is due or the second is up, whichever comes first.
    for (const LumoPeriodical::Due settled = LumoPeriodical::Due::In(kSettleMs); !settled.IsReached();)
        LumoPeriodical::WaitFor(Earliest(LumoPeriodical::RunAll(), settled));
    return !refused;
}

void LumoDXScreenDevice::SetFlipMode(int mode) {
    LumoWinScreenDevice::SetFlipMode(mode);
    if (screenWorld_) screenWorld_->RaiseSurfaceState();
}

void LumoDXScreenDevice::RestorePalette() {
    if (palette_) palette_->SetEntries(0, platform::Screen::Get().GetPalette());
}

std::unique_ptr<LumoGfxWorld> LumoDXScreenDevice::CreateOffscreenWorld() {
    return LumoDXSurfaceWorld::CreateInstance();
}

LumoGfxWorld* LumoDXScreenDevice::GetScreenWorld() {
    // Stored in `screenWorld_` only once `Create` has succeeded, so an error there leaves no
    // half-made world behind and a later call tries again.
    if (!screenWorld_ && GetDirectDraw()) {
        auto world = std::make_unique<LumoDXSurfaceWorld>(true);
        world->SetDoubleBuffered(true);
        world->Create(GetWidth(), GetHeight());
        screenWorld_ = std::move(world);
    }
    return screenWorld_.get();
}

void LumoDXScreenDevice::Close() {
    // The check makes a second close harmless. The world's surfaces are freed here with the
    // display device, and the world object itself is destroyed after that.
    if (GetDirectDraw()) ReleaseDirectDraw();
    screenWorld_.reset();
}

std::shared_ptr<platform::SurfacePalette> LumoDXScreenDevice::CreateDDPalette() {
    // Made once per display device, starting from the colours that the screen has now, and shared
    // by later callers. In modes other than 8-bit there is none, and the result is null.
    if (!palette_ && GetDirectDraw() && GetDepth() == 8)
        palette_ = std::make_shared<platform::SurfacePalette>(platform::Screen::Get().GetPalette());
    return palette_;
}

std::unique_ptr<platform::Device3D> LumoDXScreenDevice::Select3DDevice(const LumoRendererInfo& renderer,
                                                                       LumoDXSurfaceWorld* target) {
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends of
    // the range.
    if (renderer.kind != LumoRasterizerKind::Direct3D ||
        static_cast<size_t>(renderer.index) >= kDirect3DRenderers.size())
        return nullptr;
    const platform::Surface* surface = target ? target->GetDrawingSurface() : nullptr;
    if (!surface || !GetDirectDraw()) return nullptr;
    // Tries the requested kind first, then falls back to RGB emulation and finally to ramp. Index
    // 0 thus tries hardware, RGB emulation and ramp in turn, and null means that all of them
    // failed.
    for (const Device3DKind kind :
         {kDirect3DRenderers[renderer.index].kind, Device3DKind::RgbEmulation, Device3DKind::Ramp})
        if (auto device = GetDirectDraw()->Create3DDevice(kind, *surface)) return device;
    return nullptr;
}

std::unique_ptr<LumoPaletteDriver> LumoDXScreenDevice::CreatePaletteDriver() {
    return std::make_unique<LumoDXPaletteDriver>(*this);
}

void LumoDXScreenDevice::BuildDriverList() {
    // Modes handed out earlier point at the entries dropped here, so they must not be used after a
    // rebuild.
    drivers_.clear();
    for (const platform::DisplayDriver& found : platform::DisplayDrivers()) {
        std::unique_ptr<platform::DisplayDevice> trial;
        // Opening returns a true value on failure, and a driver that cannot be opened is not
        // listed. The trial device is closed at the end of each pass.
        if (platform::DisplayDevice::Open(found.identity, trial)) continue;
        LumoScreenDriver& driver =
            drivers_.emplace_back(LumoScreenDriver{found.description, KindOf(found), {}, found.identity});
        // Each mode keeps the address of its driver, so the entry must be in the list before its
        // modes are described.
        for (const platform::DisplayMode& mode : found.modes) driver.modes.push_back(DescribeMode(mode, driver));
    }
}

void LumoDXScreenDevice::BuildRendererList() {
    LumoWinScreenDevice::BuildRendererList();
    if (!LumoDXScreenDevice::GetScreenWorld()) return;
    // Adds at most one Direct3D renderer, the first in order of preference that can be created on
    // the screen's surface. The probe lasts only long enough to be described.
    for (int index = 0; index < std::ssize(kDirect3DRenderers); ++index) {
        const auto probe =
            GetDirectDraw()->Create3DDevice(kDirect3DRenderers[index].kind, *screenWorld_->GetDrawingSurface());
        if (!probe) continue;
        renderers_.push_back(DescribeRenderer(index, probe->description));
        break;
    }
}

/// Opens the driver of that name if it is still there, and else the primary one.
void LumoDXScreenDevice::OpenDirectDraw(const LumoScreenDriver* driver) {
    std::unique_ptr<platform::DisplayDevice> opened;
    for (const platform::DisplayDriver& found : platform::DisplayDrivers())
        if (driver && driver->name.str() == found.description && !platform::DisplayDevice::Open(found.identity, opened))
            break;
    // Reached without a driver, with one that is no longer found, or with one that failed to open.
    // Failing to open the primary display as well is an error.
    if (!opened) LumoCheck(platform::DisplayDevice::Open(std::nullopt, opened), LumoErrorCode::CantOpen);
    if (!opened->GetDriver().offers3D || !LumoMainWindow) throw LumoError(LumoErrorCode::CantBuild);
    // Takes ownership only after the checks for 3D support and a main window, so a device that
    // fails them is closed again.
    attachment_.directDraw = std::move(opened);
}

// Everything that depends on the display device goes first, and the device last. The screen world
// only loses its surfaces here; the object stays for `SetVideoMode` to create again.
void LumoDXScreenDevice::ReleaseDirectDraw() {
    LumoDeleteAllPaletteAttachments();
    if (screenWorld_) screenWorld_->Free();
    palette_.reset();
    attachment_.directDraw.reset();
}

void LumoDXScreenDevice::ReadDisplayMode() {
    deviceKind_ = KindOf(GetDirectDraw()->GetDriver());
    mode_ = GetDirectDraw()->GetMode();
    modeFlags_ = LumoVideoMode::kSwitchable | BitsIf(IsDrawable(mode_), LumoVideoMode::kDrawable);
    // True only for the 565 layout, so 8-bit, 555 and 32-bit modes clear it. This has to be
    // settled before worlds are created for the new mode.
    LumoUse565 = mode_.masks.green == kGreen565;
}
