/*
 * Checks how pictures stored as compiled images are read, written and chosen for drawing. The
 * first tests pass bytes through memory streams: Read() fills an object and Write() gives back its
 * bytes, so a stored form can be compared in both directions or damaged at a known offset. The
 * last one runs on each screen mode and shows when such a picture is drawn in place of a canvas of
 * the same name.
 */
#include "framework/data/QxBlitPicture.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/FrameworkFixture.h"
#include "framework/anim/TestAnims.h"
#include "framework/data/QxBlitterWorld.h"
#include "framework/data/QxResourceTypes.h"
#include "support/Errors.h"

namespace {

void Read(LumoStreamable& object, const Bytes& bytes) { LumoMemoryStream(bytes).ReadObject(object); }

Bytes Write(LumoStreamable& object) {
    LumoMemoryStream stream;
    object.Write(stream);
    return sample::BytesOf(stream);
}

TEST(QxBlitPicture, IsStoredAsItsCompiledImageBetweenAHeadAndATail) {
    const Bytes stored = sample::WriteBlit(Cards({30})[0]);
    QxBlitPicture picture;
    // A picture that has not been read has no image, and writes nothing at all.
    EXPECT_EQ(Write(picture), Bytes());
    Read(picture, stored);

    LumoMemoryStream expected;
    const auto image = dynamic_cast<QxBlitterWorld&>(*picture.GetWorld()).GetImage()->GetBytes();
    // The head is a tag, the world flags and the image's size, 4 bytes each. The tail is 11 bytes:
    // width 20, height 12, depth 8, three bytes of key colour and a last word.
    expected.WriteBytes(Hex("'POSH' 0000001A")).WriteULong(image.size()).WriteBytes(image);
    expected.WriteBytes(Hex("0014 000C 0008 FF00FF 0001"));
    EXPECT_EQ(stored, sample::BytesOf(expected));
    EXPECT_EQ(Write(picture), stored);
    EXPECT_EQ(picture.GetWidth(), 20);
    EXPECT_EQ(picture.GetWorld()->GetKeyColor(), (LumoRGBColor{0xFFFF, 0, 0xFFFF}));
}

TEST(QxBlitPicture, AWrongTagOrAnUnsoundImageIsABadFormat) {
    const Bytes stored = sample::WriteBlit(Cards({30})[0]);
    const auto readWith = [&](size_t offset, size_t count, uint8_t value = 0x7F) {
        Bytes damaged = stored;
        std::fill_n(damaged.begin() + offset, count, value);
        QxBlitPicture picture;
        Read(picture, damaged);
    };
    EXPECT_LUMO_ERROR(BadFormat, readWith(0, 1)) << "the tag";
    EXPECT_LUMO_ERROR(BadFormat, readWith(8, 4)) << "the size of the image";
    // Stepping back over the 11 bytes of the tail and 40 more reaches the end of the image, two
    // rows of 20 pixels.
    EXPECT_LUMO_ERROR(BadFormat, readWith(stored.size() - 11 - 40, 40)) << "the last rows of the image";
    // Five bytes follow the depth, so the sixth from the end is its low byte, and 8 becomes 32.
    EXPECT_LUMO_ERROR(BadFormat, readWith(stored.size() - 6, 1, 32)) << "a depth that is not the image's";
    EXPECT_NO_THROW(readWith(4, 4)) << "the world flags";
}

TEST(QxBlitterWorld, TakesItsPixelFormatFromTheStoredDepthAndKeepsEightBitsOfTheKey) {
    QxBlitterWorld world;
    const auto formatAt = [&](const char* depth, bool use565) {
        // The setting is global, so it is changed for this one read and put back when the scope
        // ends.
        const LumoScopedValue layout(LumoUse565, use565);
        Read(world, Hex(std::string("00000000 0001 0001") + depth + "000000 0000"));
        return world.GetPixelFormat();
    };
    EXPECT_EQ(formatAt("0004", true), LumoPixelFormat::Indexed);
    EXPECT_EQ(formatAt("0020", true), LumoPixelFormat::Rgb32);
    EXPECT_EQ(formatAt("0010", true), LumoPixelFormat::Rgb565);
    EXPECT_EQ(formatAt("0010", false), LumoPixelFormat::Rgb555);
    // A depth of 24 gives Rgb555 even with the 565 layout on, which counts for a depth of 16 only.
    EXPECT_EQ(formatAt("0018", true), LumoPixelFormat::Rgb555);

    world.Create(1, 1, nullptr, LumoRGBColor{0x1234, 0, 0xFFFF}, 8);
    Read(world, Write(world));
    // One byte of each part is stored and doubled on reading: 0x1234 is kept as 0x12 and comes
    // back as 0x1212.
    EXPECT_EQ(world.GetKeyColor(), (LumoRGBColor{0x1212, 0, 0xFFFF}));
}

using BlitPictures = FrameworkScreenTest;

TEST_P(BlitPictures, TakeThePlaceOfCanvasesOnEightBitScreensOnly) {
    // The canvas of "card" has index 30 and the blit "card_1" has 50, so the pixel drawn tells
    // which was used. The background's blit has 40 in the same way.
    SceneFile("yard")
        .AddBlit("yard background", sample::Picture(640, 480, 40))
        .AddPictureAnim("card", Still(), Cards({30}))
        .AddBlit("card_1", Cards({50})[0])
        .Save("hd/yard.lmr");
    Enter();
    QxNode::CreateAnim("card");
    Scene().draw(true);

    const bool eightBits = platform::BitsPerPixel(GetParam().mode.format) == 8;
    EXPECT_EQ(IndexAt(10, 10), eightBits ? 50 : 30);
    EXPECT_EQ(IndexAt(3, 3), eightBits ? 40 : kBackgroundIndex);
    // Asking for a canvas by name gives the canvas on each screen, even where the blit is the one
    // drawn.
    EXPECT_EQ(App().LoadCanvas("card_1", false)->GetChunkType(), kQxCanvasType);

    auto& blit = dynamic_cast<LumoCanvas&>(*App().LoadResource(kQxBlitType, "card_1"));
    EXPECT_EQ(blit.GetWorld()->GetPalette(), eightBits ? nullptr : QxNode::GetCurrentPalette());
}

RUN_ON_EVERY_SCREEN(BlitPictures);

}  // namespace
