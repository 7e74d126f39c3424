/*
 * Checks drawing surfaces on a display device: copying, locking, loss of memory, modes, flips and
 * palettes. A test opens the device at some depth, makes surfaces from it and compares raw pixel
 * values or what the screen holds. Device, screen and clock act together: the device sets the
 * screen's mode, its primary surface feeds the frame buffer, and flips and blanks take time on the
 * clock.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayDevice.h"
#include "platform/system/Clock.h"

namespace platform {
namespace {

const std::error_code kFine;

class SurfaceTest : public testing::Test {
protected:
    // Lets go of the old device before opening the next, since the mode ends with its device.
    // Surfaces made earlier may outlive it, which the test of lost memory uses.
    void Open(int depth) {
        device_.reset();
        ASSERT_FALSE(DisplayDevice::Open(std::nullopt, device_));
        device_->SetExclusive(true);
        ASSERT_FALSE(device_->SetMode(640, 480, depth));
    }

    std::unique_ptr<Surface> Make(const SurfaceDescription& description) {
        std::unique_ptr<Surface> surface;
        EXPECT_EQ(device_->CreateSurface(description, surface), kFine);
        return surface;
    }

    // For descriptions expected to fail: a surface that is created after all is freed on return.
    std::error_code ErrorOf(const SurfaceDescription& description) {
        std::unique_ptr<Surface> surface;
        return device_->CreateSurface(description, surface);
    }

    /// A surface of one row.
    std::unique_ptr<Surface> Row(const std::vector<std::uint32_t>& values,
                                 SurfaceMemory memory = SurfaceMemory::Video) {
        auto surface = Make({SurfaceKind::Offscreen, memory, static_cast<int>(values.size()), 1});
        for (int x = 0; x < std::ssize(values); ++x) surface->Fill({x, 0, x + 1, 1}, values[x]);
        return surface;
    }

    using Values = std::vector<std::uint32_t>;

    // Reads the first row. If the surface cannot be locked the result is empty, which no
    // comparison here expects, so the test fails instead of reading a null bitmap.
    static Values ValuesOf(Surface& surface) {
        Bitmap* pixels = nullptr;
        if (surface.Lock(pixels)) return {};
        Values values;
        for (int x = 0; x < pixels->GetWidth(); ++x) values.push_back(pixels->GetValue(x, 0));
        surface.Unlock(false);
        return values;
    }

    std::unique_ptr<DisplayDevice> device_;
};

TEST_F(SurfaceTest, BlitsMoveRawValuesAtEveryDepth) {
    for (const int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        Open(depth);
        // Wide pixels that agree with the key in their low byte are not the key.
        const std::uint32_t a = depth == 8 ? 1 : 0x0107, b = 2, key = 7;
        const auto source = Row({a, key, b});
        source->SetColorKey(key);
        const auto target = Row({9, 9, 9, 9, 9, 9});
        // Both have one colour many times over: going through colours would change the indices.
        source->SetPalette(std::make_shared<SurfacePalette>());
        DeviceContext* context = nullptr;
        ASSERT_FALSE(source->GetContext(context));
        source->ReleaseContext();

        EXPECT_EQ(target->Copy({0, 0}, *source, {0, 0, 3, 1}), kFine);
        // With the key in use, the middle pixel is skipped and the 9 beneath it stays.
        EXPECT_EQ(target->Copy({3, 0}, *source, {0, 0, 3, 1}, true), kFine);
        EXPECT_EQ(ValuesOf(*target), (Values{a, key, b, a, 9, b}));

        // Source and target overlap by four pixels. Copying from left to right without care would
        // repeat the first value all along the row.
        EXPECT_EQ(target->Copy({1, 0}, *target, {0, 0, 5, 1}), kFine);
        EXPECT_EQ(ValuesOf(*target), (Values{a, a, key, b, a, 9}));

        // Three pixels become six, a a key key b b, starting one pixel left of the surface. The
        // first falls away, and the sixth pixel of the target keeps its 9.
        EXPECT_EQ(target->Stretch({-1, 0, 5, 1}, *source, {0, 0, 3, 1}), kFine);
        EXPECT_EQ(ValuesOf(*target), (Values{a, key, key, b, b, 9}));

        // Unlike Stretch, Copy does not clip: three pixels from 4 would need a width of 7.
        EXPECT_EQ(target->Copy({4, 0}, *source, {0, 0, 3, 1}), DisplayError::BadSize);
        EXPECT_EQ(target->Copy({0, 0}, *source, {1, 0, 4, 1}), DisplayError::BadSize);
    }
}

TEST_F(SurfaceTest, ALockedSurfaceIsBusy) {
    Open(8);
    const auto locked = Row({1}), other = Row({2});
    Bitmap* pixels = nullptr;
    DeviceContext* context = nullptr;
    ASSERT_FALSE(locked->Lock(pixels));
    EXPECT_EQ(locked->GetContext(context), DisplayError::SurfaceBusy);
    EXPECT_EQ(other->Copy({}, *locked, {0, 0, 1, 1}), DisplayError::SurfaceBusy);
}

TEST_F(SurfaceTest, OnlyVideoMemoryIsLostAndItComesBackEmpty) {
    Open(8);
    const auto video = Row({1, 2}), system = Row({1, 2}, SurfaceMemory::System);
    TakeDisplayAway();
    // Nothing can be restored while the display is away. Once it is back, drawing still fails
    // until the surface has been restored.
    EXPECT_EQ(video->Restore(), DisplayError::SurfaceLost);
    GiveDisplayBack();
    EXPECT_EQ(video->Fill({0, 0, 1, 1}, 5), DisplayError::SurfaceLost);
    EXPECT_EQ(video->Restore(), kFine);
    EXPECT_EQ(ValuesOf(*video), (Values{0, 0}));
    EXPECT_EQ(ValuesOf(*system), (Values{1, 2}));

    Open(32);
    // The surface was made at 8 bits and the mode now has 32, so it cannot come back in its old
    // format.
    EXPECT_EQ(video->Restore(), DisplayError::WrongFormat);
    EXPECT_EQ(Row({1, 2})->Copy({}, *system, {0, 0, 2, 1}), DisplayError::WrongFormat);
}

TEST_F(SurfaceTest, MemoryIsTakenAndGivenBack) {
    // Room for the screen itself at 16 bits, 614,400 bytes, and 200 more: exactly one surface of
    // 10 by 10 at 2 bytes a pixel. The size is set before the device opens.
    DisplayDrivers()[0].videoMemory = 640 * 480 * 2 + 200;
    Open(16);
    auto surface = Make({SurfaceKind::Offscreen, SurfaceMemory::Video, 10, 10});
    EXPECT_EQ(device_->GetFreeVideoMemory(), 0u);
    EXPECT_EQ(ErrorOf({SurfaceKind::Offscreen, SurfaceMemory::Video, 1, 1}), DisplayError::OutOfMemory);
    // System memory is not taken from the same store, so this works while video memory is full.
    EXPECT_EQ(ErrorOf({SurfaceKind::Offscreen, SurfaceMemory::System, 1, 1}), kFine);
    EXPECT_EQ(ErrorOf({SurfaceKind::Offscreen, SurfaceMemory::System, 0, 1}), DisplayError::BadSize);
    surface.reset();
    EXPECT_EQ(device_->GetFreeVideoMemory(), 200u);
}

TEST_F(SurfaceTest, AModeNeedsTheWholeDisplayAndEndsWithItsDevice) {
    ASSERT_FALSE(DisplayDevice::Open(std::nullopt, device_));
    EXPECT_EQ(device_->SetMode(800, 600, 32), DisplayError::NotExclusive);
    EXPECT_EQ(ErrorOf({SurfaceKind::FlippingPrimary}), DisplayError::NotExclusive);
    device_->SetExclusive(true);
    EXPECT_EQ(device_->SetMode(800, 601, 32), DisplayError::UnsupportedMode);
    EXPECT_EQ(device_->SetMode(800, 600, 32), kFine);
    EXPECT_EQ(Screen::Get().GetMode(), (ScreenMode{800, 600, PixelFormat::Rgb32}));
    device_.reset();
    // Nobody resets the mode by hand: the end of the device brings the desktop's mode back.
    EXPECT_EQ(Screen::Get().GetMode(), Screen::Get().GetDesktop());
}

TEST_F(SurfaceTest, AFlipExchangesThePicturesAndWaitsForTheOneBefore) {
    // A flip takes 10 ms to complete, and this is set before the device is opened.
    DisplayDrivers()[0].flipMs = 10;
    Open(8);
    const auto primary = Make({SurfaceKind::FlippingPrimary});
    const Bitmap& frame = Screen::Get().GetFrameBuffer();
    primary->Fill(frame.GetBounds(), 1);
    primary->GetBackBuffer()->Fill(frame.GetBounds(), 2);

    const std::uint32_t start = Ticks();
    EXPECT_EQ(primary->Flip(), kFine);
    EXPECT_EQ(frame.GetValue(639, 479), 2u);
    EXPECT_EQ(primary->GetFlipStatus(), DisplayError::FlipPending);
    // The first flip returned at once with its picture already in the frame buffer. The second has
    // to wait for it, so the total is 10 ms and not 20.
    EXPECT_EQ(primary->Flip(), kFine);
    EXPECT_EQ(frame.GetValue(639, 479), 1u);
    EXPECT_EQ(TicksSince(start), 10u);
}

TEST_F(SurfaceTest, APaletteShowsOnlyWhileThePrimarySurfaceHasIt) {
    Open(8);
    const Color red{255, 0, 0}, green{0, 255, 0};
    const auto palette = std::make_shared<SurfacePalette>(std::span(&red, 1));
    // An offscreen surface with a palette leaves the screen's colours alone.
    Row({0})->SetPalette(palette);
    EXPECT_EQ(Screen::Get().GetPalette()[0], kBlack);

    auto primary = Make({SurfaceKind::Primary});
    primary->SetPalette(palette);
    EXPECT_EQ(Screen::Get().GetPalette()[0], red);
    // With the primary surface gone, the palette is cut off from the screen: red stays, and the
    // later change to green does not arrive.
    primary.reset();
    palette->SetEntries(0, {&green, 1});
    EXPECT_EQ(Screen::Get().GetPalette()[0], red);
}

TEST_F(SurfaceTest, VerticalBlanksComeSixtyTimesASecond) {
    Open(8);
    // 5,000 ms is exactly the start of a refresh. Sixty blanks must end at 6,000, though one lasts
    // 16 2/3 ms: steps of 16 would end at 5,960 and steps of 17 at 6,020.
    RunClockByHand(5000);
    for (int i = 0; i < 60; ++i) device_->WaitForVerticalBlank();
    EXPECT_EQ(Ticks(), 6000u);
}

}  // namespace
}  // namespace platform
