/*
 * Runs the DirectDraw screen device against simulated cards, from listing drivers and modes to
 * changing the mode, closing, and choosing and setting up Direct3D devices. A test describes the
 * cards first, since the first call of Device() builds the device from them. A mode change is the
 * central event: it is announced before and after, replaces the screen world, drops palette
 * attachments and renews the list of renderers. The clock is simulated as well, so waiting times
 * can be compared exactly.
 */
#include "engine/graphics/screen/LumoDXScreenDevice.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/graphics/DirectDrawFixture.h"
#include "engine/graphics/colour/LumoDXPalette.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoDisplaySize.h"
#include "platform/system/Clock.h"
#include "support/Errors.h"
#include "support/MessageRecorder.h"

namespace {

using platform::ColorModel;
using platform::Device3DKind;
using testing::ElementsAre;

using LumoDXScreenDeviceTest = DirectDrawFixture;

// Fills in the emulation capabilities alone, even for the hardware kind, whose hardware
// capabilities keep their defaults.
platform::Device3DDescription Emulated(Device3DKind kind) {
    platform::Device3DDescription device;
    device.kind = kind;
    device.emulation.colorModel = ColorModel::Rgb;
    return device;
}

// Takes away one requirement at a time and puts it back before the next. A failed construction
// leaves no current device, so each call of Device() tries again.
TEST_F(LumoDXScreenDeviceTest, NeedsAWindowADriverAndA3DInterface) {
    Card().opens = false;
    EXPECT_LUMO_ERROR(CantOpen, Device());
    Card().opens = true;
    Card().offers3D = false;
    EXPECT_LUMO_ERROR(CantBuild, Device());
    Card().offers3D = true;
    LumoMainWindow = nullptr;
    EXPECT_LUMO_ERROR(CantBuild, Device());
}

TEST_F(LumoDXScreenDeviceTest, ListsTheDriversThatOpenWithTheirModes) {
    platform::DisplayDriver second;
    second.description = "Second";
    second.identity = 2;
    second.hardwareBlitter = false;
    second.devices3D = {Emulated(Device3DKind::Hardware)};
    // In the flags expected below, the two 320 by 200 modes have the 4. The 1 is set for the 8-bit
    // mode and for the 16-bit mode with 5 bits in each channel; the other 16-bit mode gives blue 6
    // bits and green 5, and goes without it.
    second.modes = {{320, 200, 4, {}},
                    {320, 200, 8, {}},
                    {640, 400, 16, {0x7C00, 0x03E0, 0x1F}},
                    {640, 400, 16, {0xF800, 0x07C0, 0x3F}},
                    {640, 400, 24, {0xFF0000, 0xFF00, 0xFF}}};
    platform::DisplayDriver broken;
    broken.identity = 1;
    broken.opens = false;
    platform::DisplayDrivers().insert(platform::DisplayDrivers().end(), {broken, second});

    const auto& drivers = Device().GetDrivers();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers.front().kind, 14);
    EXPECT_EQ(drivers.back().kind, 9);
    EXPECT_EQ(drivers.back().name, "Second");
    std::vector<int> flags;
    for (const LumoVideoMode& mode : drivers.back().modes) flags.push_back(mode.flags);
    EXPECT_THAT(flags, ElementsAre(6, 7, 3, 2, 2));
    ASSERT_EQ(Device().GetRenderers().size(), 1u);

    // A mode of the second card opens that card, whose size comes with the message.
    MessageRecorder recorder(Device());
    LumoDisplaySize size;
    recorder.onMessage = [&](LumoMessage, void* parameter) {
        // The message sent before the change has no size, so the parameter can be null. The size
        // is copied here for use after the call.
        if (parameter) size = *static_cast<LumoDisplaySize*>(parameter);
    };
    EXPECT_TRUE(Device().SetVideoMode(&drivers.back().modes[2]));
    EXPECT_THAT(recorder.Take(), ElementsAre(kDisplayModeLeaving, kDisplayModeSetWithSize));
    EXPECT_EQ(size.height, 400);
    EXPECT_EQ(Device().GetDeviceKind(), 9);
    EXPECT_EQ(ScreenWorld().GetPixelFormat(), LumoPixelFormat::Rgb555);
    // The second card's 3D device has joined the list, which held one renderer while the first
    // card was open.
    EXPECT_EQ(Device().GetRenderers().size(), 2u);

    // A mode that is refused still goes through every step.
    EXPECT_FALSE(Device().SetVideoMode(&drivers.back().modes[4]));
    EXPECT_EQ(recorder.Take().size(), 2u);
    // The refused mode does not leave the former 16-bit screen in place: the screen world is back
    // at 8 bits.
    EXPECT_EQ(ScreenWorld().GetDepth(), 8);
}

TEST_F(LumoDXScreenDeviceTest, AModeIsAnnouncedAndThenGivenASecondOfPasses) {
    const uint32_t start = platform::Ticks();
    /// Due every 30 ms.
    struct Counter : LumoPeriodical {
        explicit Counter(uint32_t from) : start(from) {}
        Due SpendTime() override {
            // Notes the time of the turn before asking for the next one 30 ms later, so the list
            // shows when each pass came.
            turns.push_back(platform::TicksSince(start));
            return Due::In(30);
        }
        uint32_t start;
        std::vector<uint32_t> turns;
    } counter(start);
    MessageRecorder recorder(Device());
    std::vector<int> depths;
    // The first message comes while the old 8-bit screen world is still there, the second when the
    // 16-bit one has replaced it. Hence the depths 8 and 16 below.
    recorder.onMessage = [&](LumoMessage, void*) { depths.push_back(ScreenWorld().GetDepth()); };

    EXPECT_TRUE(SetMode(16));
    EXPECT_EQ(platform::TicksSince(start), 1000u);
    // The passes come when something is due, at 0, 30, ... 990 ms: 34 of them.
    ASSERT_EQ(counter.turns.size(), 34u);
    for (size_t turn = 0; turn < counter.turns.size(); ++turn) EXPECT_EQ(counter.turns[turn], 30 * turn);
    EXPECT_THAT(recorder.Take(), ElementsAre(kDisplayModeLeaving, kDisplayModeSet));
    EXPECT_THAT(depths, ElementsAre(8, 16));
    EXPECT_TRUE(LumoUse565);
    EXPECT_EQ(Device().CreateDDPalette(), nullptr);
    // Room for two 640 by 480 pictures at 2 bytes a pixel, 1,228,800 bytes in all.
    EXPECT_EQ(Device().GetVideoMemory().total - Device().GetVideoMemory().free, 2u * 640 * 480 * 2);

    // Cleared by hand, so that the flag found set below shows that the return to the desktop
    // rebuilt the tables.
    LumoScreenTablesValid = false;
    EXPECT_TRUE(Device().SetVideoMode(nullptr));
    EXPECT_EQ(platform::Screen::Get().GetMode(), platform::Screen::Get().GetDesktop());
    EXPECT_FALSE(LumoUse565);
    EXPECT_TRUE(LumoScreenTablesValid);
}

TEST_F(LumoDXScreenDeviceTest, ClosingGivesTheDesktopBackForGood) {
    SetMode(32);
    const auto survivor = Device().CreateOffscreenWorld();
    survivor->Create(4, 4);
    Device().Close();
    EXPECT_EQ(platform::Screen::Get().GetMode().GetDepth(), 8);
    EXPECT_EQ(Device().GetScreenWorld(), nullptr);
    // A world may outlive the closing, but it can no longer get new pixels.
    EXPECT_LUMO_ERROR(CantBuild, survivor->Create(4, 4));
}

TEST_F(LumoDXScreenDeviceTest, PaletteAttachmentsFollowTheirPaletteUntilTheModeChanges) {
    SetMode(8);
    const auto palette = MakePalette({kRed, kGreen});
    palette->SetAttachment(std::make_unique<LumoDXPalette>());
    // Changed after attaching and before copying, so that the original shows an update and the
    // copy shows that its own attachment has the new colour.
    palette->SetEntry(kBlue, 1);
    const LumoPalette copy(*palette);
    for (const LumoPalette* owner : {&copy, &std::as_const(*palette)}) {
        const auto* attachment = static_cast<LumoDXPalette*>(owner->GetAttachment(LumoDXPalette::kType));
        EXPECT_EQ(attachment->GetSurfacePalette()->GetEntries()[1], kBlue.ToPlatform());
    }
    // The same depth again is enough: setting a mode removes the attachments even when nothing
    // about it differs.
    SetMode(8);
    EXPECT_EQ(palette->GetAttachment(LumoDXPalette::kType), nullptr);
}

TEST_F(LumoDXScreenDeviceTest, ListsTheBestDirect3DDeviceThatCanDrawOnTheScreen) {
    platform::Device3DDescription hardware = Emulated(Device3DKind::Hardware);
    hardware.hardware = {.colorModel = ColorModel::Rgb,
                         .sourceBlendInverseAlpha = true,
                         .destinationBlendAlpha = true,
                         .antialiasing = true,
                         .textureTransparency = true,
                         .textureFiltering = true,
                         .textureModulation = true,
                         .powerOfTwoTextures = true,
                         .flatFog = true,
                         .gouraudRgb = true,
                         .zBufferDepths = {16, 32}};
    platform::Device3DDescription emulation = Emulated(Device3DKind::RgbEmulation);
    emulation.emulation = {.colorModel = ColorModel::Mono,
                           .destinationBlendAlpha = true,
                           .dithering = true,
                           .flatFog = true,
                           .gouraudRgb = true,
                           .zBufferDepths = {8, 24}};
    // The hardware device comes second, so its choice below is not a matter of position.
    Card().devices3D = {emulation, hardware};

    const auto listed = [] {
        EXPECT_EQ(Device().GetRenderers().size(), 2u);
        const LumoRendererInfo& info = Device().GetRenderers().back();
        return std::tuple(info.index, info.name.str(), info.capabilities, info.zDepths);
    };
    SetMode(16);
    // The last number has one bit for each z-buffer depth: 1 for 8 bits, 2 for 16, 4 for 24 and 8
    // for 32. Depths 16 and 32 make 2 + 8 = 10; for the emulation, 8 and 24 make 1 + 4 = 5.
    EXPECT_EQ(listed(), std::tuple(0, "Direct3D HAL", 0xE4EF1u, 10));
    // With the screen in system memory the hardware device is passed over, and the emulation is
    // listed in its place.
    SetMode(16, LumoWinScreenDevice::kUseSystemMemory);
    EXPECT_EQ(listed(), std::tuple(2, "Direct3D RGB Emulation", 0xC9060u, 5));
}

TEST_F(LumoDXScreenDeviceTest, ARendererGetsItsOwnDeviceOrALesserOne) {
    struct Case {
        std::vector<Device3DKind> present;
        int index;
        std::optional<Device3DKind> chosen;
    };
    using enum Device3DKind;
    // Index 0 asks for hardware and falls back to RGB emulation, even where Mmx is present. Index
    // 1 gets Mmx. Index 2 is RGB emulation, as listed in the test before, and falls back to Ramp
    // but never up to Mmx or hardware. Indices outside 0 to 2 get nothing.
    const Case cases[] = {
        {{Ramp, RgbEmulation, Mmx, Hardware}, 0, Hardware},
        {{Ramp, RgbEmulation, Mmx}, 0, RgbEmulation},
        {{Ramp, RgbEmulation, Mmx, Hardware}, 1, Mmx},
        {{Ramp, Mmx, Hardware}, 2, Ramp},
        {{Mmx, Hardware}, 2, std::nullopt},
        {{Ramp}, 3, std::nullopt},
        {{Ramp}, -1, std::nullopt},
    };
    for (const Case& test : cases) {
        Card().devices3D.clear();
        for (const Device3DKind kind : test.present) Card().devices3D.push_back(Emulated(kind));
        SetMode(16);
        const LumoRendererInfo renderer{test.index, LumoRasterizerKind::Direct3D, "", 0, 0};
        const auto device = Device().Select3DDevice(renderer, &ScreenWorld());
        // The pointer difference prints the number of the case that failed.
        EXPECT_EQ(device ? std::optional(device->description.kind) : std::nullopt, test.chosen) << &test - cases;
        EXPECT_EQ(Device().Select3DDevice(renderer, nullptr), nullptr);
        EXPECT_EQ(Device().Select3DDevice(Device().GetRenderers().front(), &ScreenWorld()), nullptr);
    }
}

TEST_F(LumoDXScreenDeviceTest, AWorldsDeviceIsSetUpForItsRendererAndZBuffer) {
    using Info = LumoRendererInfo;
    struct Case {
        uint32_t capabilities;
        uint16_t zDepths;
        bool withZBuffer;
        int zDepth;  ///< 0 for none.
    };
    // The depth is picked from the bits of zDepths in the order 16, 24, 32, 8. So 15 (all four)
    // gives 16, 13 (8, 24 and 32) gives 24, 9 (8 and 32) gives 32, and 8 bits are taken only when
    // nothing else is offered.
    const Case cases[] = {
        {Info::kAlphaBlending, 15, true, 16},
        {0, 13, true, 24},
        {0, 9, true, 32},
        {0, 1, true, 8},
        {0, 0, true, 0},
        {0, 15, false, 0},
        {Info::kHardware, 15, true, 0},  // Its z-buffer must be in video memory, which is full.
    };
    Card().devices3D = {Emulated(Device3DKind::RgbEmulation)};
    // No video memory at all: the z-buffers that the other cases do get must lie elsewhere. The
    // hardware case still gets its device, but without a z-buffer.
    Card().videoMemory = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        const Info renderer{0, LumoRasterizerKind::Direct3D, "", test.capabilities, test.zDepths};
        // Makes sure that a screen device is current before the world is made.
        Device();
        LumoDXSurfaceWorld world;
        // Before Create the world has no surface to draw on, so there is no device either.
        EXPECT_EQ(world.AttachD3DDevice(renderer, true), nullptr);
        world.Create(8, 8);
        const platform::Device3D* device = world.AttachD3DDevice(renderer, test.withZBuffer);
        ASSERT_NE(device, nullptr);
        // A second request returns the device already attached. It asks for a z-buffer, yet adds
        // none where the first request went without.
        EXPECT_EQ(world.AttachD3DDevice(renderer, true), device);

        const platform::Surface* zBuffer = world.GetDrawingSurface()->GetZBuffer();
        EXPECT_EQ(zBuffer ? zBuffer->GetDescription().zDepth : 0, test.zDepth);
        const platform::RenderStates& states = device->states;
        // Depth testing and writing follow the z-buffer that was really obtained, not the one
        // asked for.
        EXPECT_EQ(states.zTest, test.zDepth != 0);
        EXPECT_EQ(states.zWrite, test.zDepth != 0);
        // The factors count alpha as transparency: at alpha 0 the source replaces what is there,
        // and at full alpha the destination stays. Only the first case, with kAlphaBlending, may
        // have this pair.
        EXPECT_EQ(states.sourceBlend == platform::BlendFactor::InverseSourceAlpha &&
                      states.destinationBlend == platform::BlendFactor::SourceAlpha,
                  test.capabilities == Info::kAlphaBlending);
        EXPECT_TRUE(states.cullMode == platform::CullMode::None && states.specular && states.perspectiveTextures &&
                    states.colorKeying);
    }
}

}  // namespace
