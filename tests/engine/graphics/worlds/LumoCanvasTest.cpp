/*
 * Sends pictures through the stored canvas format and back, and checks the bytes, the pixels, the
 * key colour and the palette. Most tests build a picture with MakePicture, turn it into bytes with
 * Store, read them into a second object with Load and compare the two with ExpectSamePicture.
 * Others feed handwritten hex records, to pin down the layout, the older forms and the refusal of
 * damaged data. The result of a load depends on globals for the palette mode, the screen depth and
 * the 16-bit layout, so tests set these through scoped values before they load.
 */
#include "engine/graphics/worlds/LumoCanvas.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/database/LumoDataBase.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoLoadOptions.h"
#include "engine/stream/LumoMemoryStream.h"
#include "platform/system/ProcessWide.h"
#include "support/Errors.h"
#include "support/Files.h"

namespace {

using platform::PixelFormat;

// At 37 pixels a row ends inside a byte at 1 and 4 bits, and at 8 bits it is not a multiple of
// four bytes, so partial bytes and row padding get exercised.
constexpr int kWidth = 37;
constexpr int kHeight = 5;

Bytes Store(LumoStreamable& object) {
    LumoMemoryStream stream;
    stream.WriteObject(object);
    // Copied out, because the stream and its buffer end with this function.
    return {stream.GetBytes().begin(), stream.GetBytes().end()};
}

void Load(LumoStreamable& object, const Bytes& bytes) {
    LumoMemoryStream stream(bytes);
    stream.ReadObject(object);
    // A reader that stops early would leave the next object in a stream misaligned, so leftover
    // bytes count as a failure.
    EXPECT_EQ(stream.GetRemaining(), 0u);
}

/// The load options that leave a picture as it was stored.
struct AsStored {
    // Both settings last as long as the struct, so a test must hold it in a named local; a
    // temporary would restore them at once.
    LumoScopedValue<LumoPaletteMode> mode{LumoLoadPaletteMode, LumoPaletteMode::KeepStored};
    LumoScopedValue<bool> atScreenDepth{LumoLoadAtScreenDepth, false};
};

/// Colours that every format holds exactly. The last is the key.
const std::vector<LumoRGBColor> kColors{kLumoWhite, kLumoBlack, kRed, kGreen, kBlue, kMagenta};

/// Runs of those colours, or of the first two at 1 bit.
std::unique_ptr<LumoCanvas> MakePicture(int depth, LumoPalette* palette,
                                        LumoWorldFlags flags = kKeyedPixmapWorldFlags) {
    auto canvas = std::make_unique<LumoCanvas>();
    canvas->CreateWorld(flags);
    // The palette goes in before the pixels are created and before colours are drawn, so that
    // SetPixel matches them against it. Deeper pictures ignore the argument.
    if (palette && depth <= 8) canvas->GetWorld()->SetPalette(palette);
    canvas->CreatePixels(kWidth, kHeight, nullptr, kMagenta, depth);
    // Seeded with the depth, so two calls with the same arguments draw the same picture. The data
    // file test relies on this when it compares a stored picture with one made separately.
    std::mt19937 random(depth);
    LumoRGBColor color;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // A new colour is picked about one time in three, which gives runs for the packing to find
        // as well as single pixels. The first pixel must pick one, as there is no earlier colour
        // to repeat.
        if (i == 0 || random() % 3 == 0) color = kColors[random() % (depth == 1 ? 2 : kColors.size())];
        canvas->GetWorld()->GetHandle()->SetPixel({i % kWidth, i / kWidth}, color.ToPlatform());
    }
    return canvas;
}

// Pixels in the key must be key in both worlds, but their colours are not compared. The loops use
// kWidth and kHeight rather than the bounds, so both worlds must have that size. A failed ASSERT
// leaves this function only; the calling test goes on.
void ExpectSamePicture(LumoGfxWorld& actual, LumoGfxWorld& expected) {
    ASSERT_EQ(actual.GetBounds(), expected.GetBounds());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool isKey = IsKeyAt(expected, x, y);
            ASSERT_EQ(IsKeyAt(actual, x, y), isKey) << x << ", " << y;
            if (!isKey) {
                ASSERT_EQ(ColorAt(actual, x, y), ColorAt(expected, x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(LumoCanvas, StoresDeepPixelsBigEndianAndAs555) {
    const AsStored asStored;
    // Rows are packed in units of the pixel size. At 16 bits FFFF repeats the next value twice and
    // 0000 announces one literal, so two greens and a magenta take 8 bytes; with the 2-byte row
    // length that makes the 0000000A before it. Values from 565 are stored as 555: 07E0 becomes
    // 03E0 and F81F becomes 7C1F.
    const struct {
        int depth;
        bool use565;
        Values values;
        const char* record;
    } cases[] = {
        {16, true, {0x07E0, 0x07E0, 0xF81F}, "0010 01 01 0006 0001 00007C1F 0000 0000000A 0008 FFFF03E0 00007C1F"},
        {16, false, {0x03E0, 0x03E0, 0x7C1F}, "0010 01 01 0006 0001 00007C1F 0000 0000000A 0008 FFFF03E0 00007C1F"},
        {32,
         true,
         {0x123456, 0xFF00FF, 1},
         "0020 02 01 000C 0001 00FF00FF 0000 00000012 0010 02000000 00123456 00FF00FF 00000001"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Hex(std::string("'LmCv' 0000022F 'LmGW' 0003 0001 ") + c.record);
        LumoCanvas written, read;
        {
            // The layout is in force only while the worlds are created and loaded. Setting,
            // storing and reading values happen after it has been restored, so each world has to
            // remember its own layout.
            const LumoScopedValue layout(LumoUse565, c.use565);
            written.CreateWorld(kWorldDeviceContext);
            written.CreatePixels(3, 1, nullptr, kMagenta, c.depth);
            Load(read, bytes);
        }
        SetValues(*written.GetWorld(), c.values);
        EXPECT_EQ(Store(written), bytes);
        EXPECT_EQ(GetValues(*read.GetWorld()), c.values);
        EXPECT_EQ(read.GetWorld()->GetKeyColor(), kMagenta);
    }
}

TEST(LumoCanvas, KeepsItsPictureAtEveryDepthOnEveryScreenInEveryMode) {
    for (const PixelFormat desktop :
         {PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Rgb565, PixelFormat::Rgb32}) {
        platform::ShutDown();
        SetDesktop(desktop);
        const LumoScopedValue layout(LumoUse565, desktop != PixelFormat::Rgb555);
        const int screenDepth = GetScreenDevice().GetDepth();
        const auto palette = MakePalette(kColors);
        for (const int depth : {1, 4, 8, 16, 32}) {
            const auto original = MakePicture(depth, palette.get());
            const Bytes bytes = Store(*original);
            for (const int options : {0, 1, 2, 3}) {
                // Bit 0 converts to the screen's palette and bit 1 asks for the screen's depth, so
                // the four options cover each pairing.
                const bool convert = options & 1, atScreenDepth = options & 2;
                SCOPED_TRACE(testing::Message() << depth << " bits on " << screenDepth << ", options " << options);
                const LumoScopedValue mode(LumoLoadPaletteMode,
                                           convert ? LumoPaletteMode::ConvertToScreen : LumoPaletteMode::KeepStored);
                const LumoScopedValue depthOption(LumoLoadAtScreenDepth, atScreenDepth);
                LumoCanvas read;
                Load(read, bytes);
                LumoGfxWorld& world = *read.GetWorld();
                ExpectSamePicture(world, *original->GetWorld());
                // Either option alone is enough to bring the picture to the screen's depth.
                EXPECT_EQ(world.GetDepth(), options == 0 ? depth : screenDepth);
                // The palette stays with an indexed picture even if its pixels were deepened: an
                // 8-bit picture with option 2 on a 32-bit screen ends at 32 bits and still has
                // one.
                EXPECT_EQ(world.GetPalette() != nullptr, !convert && depth <= 8);
                EXPECT_EQ(world.GetLockCount(), 0);
                if (options == 0) {
                    EXPECT_EQ(Store(read), bytes);
                }
            }
        }
    }
}

TEST(LumoCanvas, KeepsItsIndicesUnderTheScreensOwnPalette) {
    // With 256 equal colours a match by colour could not tell the entries apart, so 9, 200 and 255
    // survive only if the indices are left alone.
    const auto palette = MakePalette(std::vector(256, kRed));
    GetScreenDevice().GetPaletteDriver().SetPalette(*palette);
    LumoKeyedPixmapWorld written, read;
    written.Create(3, 1);
    SetValues(written, {9, 200, 255});
    read.SetPalette(palette.get());
    Load(read, Store(written));
    EXPECT_EQ(GetValues(read), GetValues(written));
    // The record names no palette, and loading it clears the one set beforehand.
    EXPECT_EQ(read.GetPalette(), nullptr);
}

TEST(LumoCanvas, SharesAPaletteThatHasItsColoursInAnotherOrder) {
    const AsStored asStored;
    // White is entry 0 in palette and entry 5 here. The loaded picture takes this palette, so its
    // indices have to be translated for the colours to stay the same.
    const auto reversed = MakePalette({kColors.rbegin(), kColors.rend()});
    const auto palette = MakePalette(kColors);
    const auto original = MakePicture(8, palette.get());
    LumoCanvas read;
    Load(read, Store(*original));
    EXPECT_EQ(read.GetWorld()->GetPalette(), reversed.get());
    ExpectSamePicture(*read.GetWorld(), *original->GetWorld());
}

TEST(LumoCanvas, MasksAndCompiledPicturesKeepTheirKind) {
    for (const auto& [flags, depth] : {std::pair{kMaskWorldFlags, 1}, {kDeepMaskWorldFlags, 4}}) {
        const auto mask = MakePicture(depth, nullptr, flags);
        LumoCanvas read;
        Load(read, Store(*mask));
        EXPECT_EQ(read.GetWorld()->GetWorldFlags(), flags);
        EXPECT_EQ(GetValues(*read.GetWorld()), GetValues(*mask->GetWorld()));
    }

    const auto palette = MakePalette(kColors);
    for (const auto& original : {MakePicture(8, nullptr), MakePicture(8, palette.get()), MakePicture(32, nullptr)}) {
        LumoCanvas compiled, again;
        // The first canvas is given a compiled world to load into. The second starts with no
        // world, so its kind has to come from the record.
        compiled.CreateWorld(kWorldCompiled);
        Load(compiled, Store(*original));
        Load(again, Store(compiled));
        EXPECT_EQ(again.GetWorld()->GetWorldFlags(), kCompBlitterWorldFlags);
        ExpectSamePicture(*again.GetWorld(), *original->GetWorld());
    }
}

TEST(LumoCanvas, ReadsTheOlderTagAndKeyForms) {
    // The first byte selects the form of the key. After 00 it is three 16-bit channels, so 0000
    // 0000 FFFF is blue, and a flag of 0000 means no key although the channels are still there to
    // be skipped. After 7F it is one 32-bit value. After 80 no key bytes follow, even with the
    // flag set.
    const std::pair<const char*, std::optional<LumoRGBColor>> cases[] = {
        {"00 0004 0001 00000000FFFF", kBlue},
        {"00 0004 0000 00000000FFFF", std::nullopt},
        {"7F 0004 0001 000000FF", kBlue},
        {"80 0004 0001", std::nullopt},
    };
    for (const auto& [fields, key] : cases) {
        LumoCanvas canvas;
        Load(canvas,
             Hex(std::string("'LmMC' 00000001 'LmGW' 0001 0001 0020 00 ") + fields + " 0000 00000007 0005 03000000FF"));
        EXPECT_EQ(canvas.GetWorld()->GetKeyColor(), key) << fields;
        EXPECT_EQ(ColorAt(*canvas.GetWorld(), 0, 0), kBlue);
    }
}

TEST(LumoCanvas, AMaskConvertsRowsThatAreLongerThanItsOwn) {
    LumoCanvas mask;
    // The packed row 81 00 repeats a zero byte 257 - 0x81 = 128 times. The mask's own row needs
    // 128 / 8 = 16 bytes, so the row cannot be unpacked straight into it.
    Load(mask, Hex("'LmCv' 0000032D 'LmGW' 0080 0001 0008 00 01 0080 0000 0000 00000004 0002 8100"));
    EXPECT_EQ(GetValues(*mask.GetWorld()), Values(128, 1));
}

TEST(LumoCanvas, RefusesDamagedRecords) {
    // An undamaged row here is FF05, which repeats 05 twice to fill two pixels. FE05 repeats it
    // three times and overfills the row; a row length of 0003 runs past the 4 packed bytes; and 9
    // packed bytes hold one row of 2 + 7 where the height asks for two.
    const std::pair<const char*, const char*> cases[] = {
        {"tag", "'LmGX' 0002 0001 0008 00 01 0002 0000 0000 00000004 0002 FF05"},
        {"unit", "'LmGW' 0002 0001 0008 03 01 0002 0000 0000 00000004 0002 FF05"},
        {"depth", "'LmGW' 0001 0001 0018 00 01 0003 0000 0000 00000004 0002 FE05"},
        {"no width", "'LmGW' 0000 0001 0008 00 01 0000 0000 0000 00000002 0000"},
        {"negative height", "'LmGW' 0002 FFFF 0008 00 01 0002 0000 0000 00000004 0002 FF05"},
        {"row length", "'LmGW' 0002 0001 0008 00 01 0080 0000 0000 00000004 0002 8105"},
        {"too few bytes for the size", "'LmGW' 7FFF 7FFF 0008 00 01 7FFF 0000 0000 00000004 0002 8105"},
        {"packed length", "'LmGW' 0002 0001 0008 00 01 0002 0000 0000 FFFFFFFF 0002 FF05"},
        {"row past the data", "'LmGW' 0002 0001 0008 00 01 0002 0000 0000 00000004 0003 0105"},
        {"row missing", "'LmGW' 0006 0002 0008 00 01 0006 0000 0000 00000009 0007 05010203040506"},
        {"row overfilled", "'LmGW' 0002 0001 0008 00 01 0002 0000 0000 00000004 0002 FE05"},
        {"row short, converting", "'LmGW' 0002 0001 0010 00 01 0004 0000 0000 00000004 0002 FF05"},
    };
    for (const auto& [damage, record] : cases) {
        SCOPED_TRACE(damage);
        LumoKeyedPixmapWorld world;
        EXPECT_LUMO_ERROR(BadFormat, LumoMemoryStream(Hex(record)).ReadObject(world));
        EXPECT_EQ(world.GetLockCount(), 0);
        // The widest size a record may leave behind is 6. The claimed width of 7FFF must be
        // refused before the world takes it on.
        EXPECT_LE(world.GetWidth(), 6);
    }
    LumoCanvas canvas;
    EXPECT_LUMO_ERROR(BadFormat, LumoMemoryStream(Hex("'LmGW' 00000001")).ReadObject(canvas));
    // A canvas record that fails at its tag must not leave a half-made world.
    EXPECT_EQ(canvas.GetWorld(), nullptr);
}

TEST(LumoCanvas, LivesInADataFileBesideItsPalette) {
    constexpr uint32_t kCanvas = LumoFourCC("Canv"), kPalette = LumoFourCC("Pale");
    LumoRegisterChunkType(kCanvas, LumoCanvas::Create, -900);
    LumoRegisterChunkType(kPalette, LumoPalette::Create, -1000);
    const auto palette = MakePalette(kColors);
    const auto original = MakePicture(8, palette.get());

    LumoMemoryStream file;
    {
        // The inner scope ends this database before the next one opens the same stream, so what is
        // read later has really been written.
        LumoDataBase database(file);
        database.ReplaceObject(MakePalette(kColors), kPalette, 1);
        database.ReplaceObject(MakePicture(8, palette.get()), kCanvas, 1);
    }
    {
        // A picture that no record can describe must not cost the chunk what it holds.
        LumoDataBase database(file);
        auto& canvas = *database.GetObject<LumoCanvas>(kCanvas, 1);
        // A row of 8192 pixels at 4 bytes each is 32768 bytes, one more than a signed 16-bit
        // number can hold.
        canvas.CreatePixels(8192, 1, nullptr, std::nullopt, 32);
        EXPECT_LUMO_ERROR(BadFormat, canvas.Write(database));
        // A world without pixels is refused as well. The scope then ends with the canvas in this
        // state, and the reopened file must still give the first picture.
        canvas.GetWorld()->Free();
        EXPECT_LUMO_ERROR(BadFormat, canvas.Write(database));
        EXPECT_EQ(canvas.GetWorld()->GetLockCount(), 0);
    }
    LumoDataBase database(file);
    EXPECT_TRUE(database.GetObject<LumoPalette>(kPalette, 1)->Equals(*palette));
    auto& canvas = *database.GetObject<LumoCanvas>(kCanvas, 1);
    ExpectSamePicture(*canvas.GetWorld(), *original->GetWorld());
    EXPECT_EQ(std::pair(canvas.GetWidth(), canvas.GetHeight()), std::pair(kWidth, kHeight));
    // The last term is the pixels: rows of 37 bytes are padded to 40, the next multiple of four.
    EXPECT_EQ(canvas.GetMemorySize(), 52u + 68 + 40 * kHeight);
}

}  // namespace
