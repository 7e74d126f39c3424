/*
 * Tests a palette as a list of at most 256 colours on which other objects depend: subscribers hear
 * of changes, attachments are updated and cloned, and worlds may outlive the palette they use.
 * Destroying a palette hands its worlds a copy. The last tests cover the stored forms: one carries
 * the inverse cube, the older one leaves the palette stale, and damaged data must not alter the
 * palette being read into.
 */
#include "engine/graphics/colour/LumoPalette.h"

#include "engine/graphics/Pictures.h"
#include "engine/graphics/worlds/LumoWinPixmapWorld.h"
#include "engine/stream/LumoMemoryStream.h"
#include "platform/system/ProcessWide.h"
#include "support/Errors.h"
#include "support/Files.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Recorder : LumoSubscriber {
    explicit Recorder(LumoPalette& palette) { palette.AddSubscriber(this); }
    void ListenToMessage(LumoMessage message, void*) override { heard.push_back(message); }

    std::vector<LumoMessage> heard;
};

// Notes the palette's size at each update. A clone starts again at -1, so a count of 3 in a copied
// palette can only come from an update after the cloning.
struct CountingAttachment : LumoTypedHandle {
    CountingAttachment() : LumoTypedHandle(1) {}
    std::unique_ptr<LumoTypedHandle> CloneFor(const LumoPalette&) const override {
        return std::make_unique<CountingAttachment>();
    }
    void Update(const LumoPalette& palette) override { seenCount = palette.GetCount(); }

    int seenCount = -1;
};

TEST(LumoPalette, GrowsWithBlackAndWhiteUpTo256) {
    const auto palette = MakePalette({kRed, kGreen});
    palette->SetCount(5);
    // The sixth slot lies past the palette's five entries and must keep its blue. Of the added
    // entries, even indices are black and odd ones white.
    std::vector<LumoRGBColor> colors(6, kBlue);
    palette->GetEntries(colors);
    EXPECT_THAT(colors, ElementsAre(kRed, kGreen, kLumoBlack, kLumoWhite, kLumoBlack, kBlue));
    palette->SetCount(300);
    EXPECT_EQ(palette->GetCount(), 256);
    EXPECT_EQ(palette->GetMemorySize(), 37996u + 4 * 256);
}

TEST(LumoPalette, OnlyChangesAreAnnouncedAndStamped) {
    const auto palette = MakePalette({kRed, kGreen});
    const LumoPalette copy(*palette);
    Recorder recorder(*palette);

    // None of these three calls is a change: the count stays the same, and indices 2 and -1 lie
    // outside the two entries and are ignored without an error.
    palette->SetCount(2);
    palette->SetEntry(kBlue, 2);
    palette->SetEntry(kBlue, -1);
    EXPECT_THAT(recorder.heard, IsEmpty());
    EXPECT_EQ(palette->GetStamp(), copy.GetStamp());

    palette->SetEntry(kBlue, 1);
    EXPECT_THAT(recorder.heard, ElementsAre(kPaletteWillChange, kPaletteChangeDone, kPaletteChanged));
    EXPECT_NE(palette->GetStamp(), copy.GetStamp());
}

TEST(LumoPalette, FindsColoursByTheLargestChannelDifference) {
    // By straight-line distance, entry 0 would be the nearest to black.
    const auto palette = MakePalette({LumoRGBColor::FromBytes(50, 0, 0), LumoRGBColor::FromBytes(40, 40, 40),
                                      LumoRGBColor::FromBytes(40, 0, 0), kRed, kRed});
    // The largest channel differences from black are 50, 40, 40, 255 and 255. Entries 1 and 2 tie,
    // and the lower index wins.
    EXPECT_EQ(palette->FindClosest(kLumoBlack), 1);
    EXPECT_EQ(palette->FindExact(kRed), 3);
    EXPECT_EQ(palette->FindExact({0xFFFE, 0, 0}), -1);
    // An empty palette answers 0 here, not the -1 that FindExact gives when nothing matches.
    EXPECT_EQ(LumoPalette().FindClosest(kRed), 0);
}

TEST(LumoPalette, FindsTheOldestPublicPaletteWithItsColours) {
    const auto hidden = MakePalette({kRed, kGreen});
    hidden->SetPrivate(true);
    const auto larger = MakePalette({kRed, kGreen, kBlue});
    const auto palette = MakePalette({kRed, kGreen});
    // The older palettes are private or have a colour more, so the palette finds no other and
    // returns itself.
    EXPECT_EQ(&palette->FindIdenticalRegistered(), palette.get());

    auto reordered = MakePalette({kGreen, kRed});
    const auto equal = MakePalette({kRed, kGreen});
    // The order of the colours does not count, and another match is preferred to the palette that
    // asks, even though that one is older.
    EXPECT_EQ(&palette->FindIdenticalRegistered(), reordered.get());
    reordered.reset();
    EXPECT_EQ(&palette->FindIdenticalRegistered(), equal.get());
}

TEST(LumoPalette, AttachmentsFollowChangesAndCopies) {
    const auto palette = MakePalette({kRed});
    palette->SetAttachment(std::make_unique<CountingAttachment>());
    palette->SetCount(3);
    const LumoPalette copy(*palette);
    EXPECT_NE(copy.GetAttachment(1), palette->GetAttachment(1));
    for (const LumoPalette* each : {&std::as_const(*palette), &copy})
        EXPECT_EQ(static_cast<CountingAttachment*>(each->GetAttachment(1))->seenCount, 3);
    EXPECT_EQ(palette->GetAttachment(0), nullptr);

    // Reaches the copy's attachment as well, without being given either palette.
    LumoDeleteAllPaletteAttachments();
    EXPECT_EQ(copy.GetAttachment(1), nullptr);
}

TEST(LumoPalette, ItsWorldsMoveToACopyWhenItGoesAndToNoneAtShutdown) {
    auto palette = MakePalette({kRed, kGreen});
    LumoWinPixmapWorld world;
    world.SetPalette(palette.get());
    world.Create(1, 1, nullptr, std::nullopt, 8);
    Recorder recorder(*palette);

    palette.reset();
    EXPECT_THAT(recorder.heard, ElementsAre(kPaletteWillChange, kPaletteReplaced, kPaletteChangeDone));
    // The pixel follows a change made to the copy, so the world is tied to it as it was to the
    // original.
    world.GetPalette()->SetEntry(kBlue, 0);
    EXPECT_EQ(world.GetHandle()->GetPixel({0, 0}), kBlue.ToPlatform());

    platform::ShutDown();
    EXPECT_EQ(world.GetPalette(), nullptr);
}

TEST(LumoPalette, AWorldThatWasHandedOffIsNoLongerItsConcern) {
    auto palette = MakePalette({kRed});
    const auto later = MakePalette({kGreen});
    LumoWinPixmapWorld world;
    world.SetPalette(palette.get());
    palette->HandOffToSubscribers();
    EXPECT_NE(world.GetPalette(), palette.get());

    // If the old palette still counted the world among its own, the reset below would replace this
    // new palette.
    world.SetPalette(later.get());
    palette.reset();
    EXPECT_EQ(world.GetPalette(), later.get());
}

TEST(LumoPalette, IsStoredWithItsNameAndCube) {
    const auto palette = MakePalette({kLumoBlack, LumoRGBColor::FromBytes(0xFF, 0xEE, 0xDD)});
    palette->SetName("sky");
    LumoMemoryStream stream;
    stream.WriteObject(*palette);

    // Tag, name length and name, count, then 6 bytes for each colour: 4 + 4 + 4 + 12 = 24 bytes.
    // The 4096 bytes after them are the cube, whose last cell is white and so holds entry 1.
    const Bytes head = Hex("'LPa2' 03'sky' 00000002 000000000000 FFFFEEEEDDDD");
    Bytes bytes(stream.GetBytes().begin(), stream.GetBytes().end());
    ASSERT_EQ(bytes.size(), head.size() + 4096);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes.back(), 1);

    bytes[head.size()] = 1;  // The stored cube is believed, not built again.
    LumoPalette read;
    LumoMemoryStream(bytes).ReadObject(read);
    EXPECT_TRUE(read.Equals(*palette));
    EXPECT_EQ(read.GetName(), "sky");
    EXPECT_FALSE(read.IsStale());
    // A cube built again would give cell 0 the black entry 0. The 1 shows that the table of 5-bit
    // channels was filled from the altered cube.
    EXPECT_EQ(read.GetColorTable555()[0], 1);
}

TEST(LumoPalette, ReadsTheOlderFormAndSkipsColoursPast256) {
    LumoMemoryStream stream;
    stream.WriteBytes(Hex("'LmPa' 00 0000012C"));
    // 0x12C is 300. Colour 255 is full red and the last one kept; the 44 after it must still be
    // read, so that the stream stands just past the palette.
    for (int i = 0; i < 300; ++i) LumoRGBColor::FromBytes(i, i / 256, 0).WriteTo(stream);
    stream.Seek(0, LumoSeek::Start);

    LumoPalette palette;
    stream.ReadObject(palette);
    EXPECT_EQ(palette.GetCount(), 256);
    EXPECT_EQ(palette.GetEntry(255), kRed);
    EXPECT_EQ(palette.GetEntry(0), kLumoBlack);
    EXPECT_TRUE(palette.IsStale());
    EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST(LumoPalette, DamageLeavesItAsItWas) {
    // In turn: an unknown tag, a count far beyond the data, a count of 2 with one colour, a cube
    // of one byte, and a name of 9 characters with one present. The second body has a readable
    // name, which must not reach the palette either.
    for (const char* body : {"'LPa3' 00 00000000", "'LmPa' 01'x' FFFFFFFF 000000000000",
                             "'LmPa' 00 00000002 000000000000", "'LPa2' 00 00000001 000000000000 00", "'LmPa' 09'x'"}) {
        SCOPED_TRACE(body);
        const auto palette = MakePalette({kRed});
        EXPECT_LUMO_ERROR(BadFormat, LumoMemoryStream(Hex(body)).ReadObject(*palette));
        EXPECT_TRUE(palette->Equals(*MakePalette({kRed})));
        EXPECT_TRUE(palette->GetName().empty());
    }
}

}  // namespace
