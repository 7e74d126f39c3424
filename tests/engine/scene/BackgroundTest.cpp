/*
 * Draws colour, canvas and tile map backgrounds through the fixture's viewport and compares the
 * pixels as rows of letters. Install hands a background to the world and returns a reference for
 * the test to change between frames. Tile maps are checked through their scrolling cache, both
 * against a plain model of the whole map and by recording which cells are asked for. The remaining
 * tests cover canvases fetched through a database and the header that describes a stored canvas.
 */
#include <cmath>
#include <random>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/database/LumoDataBase.h"
#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCanvasHeader.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoTilemapBackground.h"
#include "engine/scene/SceneFixture.h"
#include "engine/stream/LumoMemoryStream.h"
#include "support/Errors.h"
#include "support/Files.h"

namespace {

class BackgroundTest : public SceneFixture {
protected:
    template <class Background>
    Background& Install() {
        // The world owns the background from here on, so the reference returned below holds until
        // another background replaces it. The cast is sound because the object was created as a
        // Background just now.
        world.SetBackground(std::make_unique<Background>());
        return static_cast<Background&>(*world.GetBackground());
    }

    LumoTile* AddTile(LumoTilemapBackground& map, const Art& art) {
        auto* tile = new LumoTile(Picture(art));
        tile->LinkToList(map);
        return tile;
    }
};

TEST_F(BackgroundTest, AColourIsShownAndReported) {
    ShowIn(2, 1);
    auto& background = Install<LumoColorBackground>();
    EXPECT_EQ(background.GetColor(), 0xFFFFFF);
    Frame();
    // Channels have 16 bits, and the reported colour keeps the high byte of each: 0x1201 gives
    // 0x12. The low byte of the result, 0x78, is the letter x that the frame shows.
    background.SetColor({0x1201, 0x3402, 0x7803});
    EXPECT_EQ(background.GetColor(), 0x123478);
    EXPECT_EQ(Frame(), Art{"xx"});
}

TEST_F(BackgroundTest, ACanvasRepeatsAndLimitsTheViewport) {
    viewport.SetTarget(Picture({"#####", "#####", "#####"}));
    viewport.SetRect({1, 0, 5, 3});
    auto& background = Install<LumoCanvasBackground>();
    LumoCanvas empty;
    background.SetCanvas(&empty);
    // A canvas without pixels paints nothing, so the target keeps its old content.
    EXPECT_EQ(Frame(), (Art{"#####", "#####", "#####"}));

    background.SetCanvas(Picture({"abc", "def"}));
    // The view is 4 by 3 but the canvas 3 by 2, so the fourth column and third row stay untouched.
    // Origins are truncated and then wrapped: 7.9 becomes 7 and starts at column 1, while -1
    // starts at the last column and row. The result for NAN and INFINITY is that of -2147483648,
    // which wraps to column 1 and row 0.
    const std::pair<Lumo3DPoint, Art> cases[] = {{{0, 0}, {"#abc#", "#def#", "#####"}},
                                                 {{7.9F, 0}, {"#bca#", "#efd#", "#####"}},
                                                 {{-1, -1}, {"#fde#", "#cab#", "#####"}},
                                                 {{-6, 4}, {"#abc#", "#def#", "#####"}},
                                                 {{NAN, INFINITY}, {"#bca#", "#efd#", "#####"}}};
    for (const auto& [origin, expected] : cases) {
        viewport.SetOrigin(origin.x, origin.y, 0);
        EXPECT_EQ(Frame(), expected) << origin.x;
    }
}

// Keeps the whole map as one 35 by 15 picture and compares both viewports with it, pixel by pixel,
// after each of 500 frames. The fixed seed and the plain remainder make a failing frame come back
// at the same number; the standard's distributions may differ between libraries.
TEST_F(BackgroundTest, ATileMapScrolledAtRandomShowsTheTilesUnderEachViewport) {
    constexpr int kColumns = 7, kRows = 5, kWidth = 5, kHeight = 3;
    std::mt19937 random(3);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    auto& map = Install<LumoTilemapBackground>();
    map.SetMapSize(kColumns, kRows, kWidth, kHeight);
    Art whole(kRows * kHeight, std::string(kColumns * kWidth, ' '));
    const auto newTile = [&](int column, int row) {
        Art art(kHeight, std::string(kWidth, ' '));
        // Writes each random letter, 'A' to 'z', to the tile and to its place in the model at
        // once, so the two cannot drift apart.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                whole[row * kHeight + y][column * kWidth + x] = art[y][x] = 'A' + below(58);
        map.SetTile(column, row, AddTile(map, art));
    };
    for (int cell = 0; cell < kColumns * kRows; ++cell) newTile(cell % kColumns, cell / kColumns);

    ShowIn(13, 7);
    LumoViewport& second = world.AddViewport();
    second.SetTarget(Blank(kColumns * kWidth, 6));  // Whole tiles, and as wide as the map.
    for (int frame = 0; frame < 500; ++frame) {
        // Now and then a cell gets a new tile, which must show even if the cache already holds the
        // old one.
        if (below(20) == 0) newTile(frame % kColumns, frame % kRows);
        // Moves of up to 4 pixels overlap the previous view, while those of up to 40 can pass the
        // whole map, leaving nothing to reuse.
        const int reach = below(4) == 0 ? 40 : 4;
        for (LumoViewport* view : {&viewport, &second}) {
            // One draw has a statement of its own because the order in which arguments are
            // evaluated is unspecified, and two draws in one call could change places.
            const int dx = below(2 * reach + 1) - reach;
            view->MoveOrigin(dx, below(2 * reach + 1) - reach, 0);
        }
        world.RenderFrame(false);

        for (const LumoViewport* view : {&viewport, &second}) {
            const Art shown = ArtOf(*view->GetTarget());
            // The remainder keeps the sign of the dividend, hence the second one: -1 in a size of
            // 35 becomes 34.
            const auto wrap = [](float value, int size) { return (static_cast<int>(value) % size + size) % size; };
            Art expected = shown;
            for (size_t y = 0; y < shown.size(); ++y)
                for (size_t x = 0; x < shown[y].size(); ++x)
                    expected[y][x] = whole[wrap(view->GetOrigin().y + y, kRows * kHeight)]
                                          [wrap(view->GetOrigin().x + x, kColumns * kWidth)];
            ASSERT_EQ(shown, expected) << "frame " << frame;
        }
    }
    // The cache is the view of 13 by 7 rounded up to whole tiles of 5 by 3. A view starting at
    // pixel 4 touches four columns, 4 to 16, yet three must do, so the first and last share a
    // slot.
    EXPECT_EQ(viewport.GetRenderer()->GetBackBuffer().canvas->GetWorld()->GetBounds(), (LumoRect{0, 0, 15, 9}));
}

TEST_F(BackgroundTest, ScrollingAsksOnlyForTheCellsThatEnter) {
    struct Map : LumoTilemapBackground {
        LumoTile* GetMissingTile(int column, int) override {
            asked.push_back(column);
            return column == 3 ? nullptr : GetFirst();
        }
        std::vector<int> asked;
    };
    auto& map = Install<Map>();
    map.SetMapSize(9, 1, 2, 1);
    AddTile(map, {"ab"});
    ShowIn(6, 1);
    EXPECT_EQ(Frame(), Art{"ababab"});
    // Pixel 6 now enters at the right. It belongs to column 3, which has no tile, and falls on the
    // slot of column 0, so the old 'a' shows.
    viewport.MoveOrigin(1, 0, 0);
    EXPECT_EQ(Frame(), Art{"bababa"}) << "a missing tile leaves what the cache held";
    // One more frame without a move: the list below proves that neither drawn nor missing cells
    // are asked for again.
    Frame();
    EXPECT_EQ(map.asked, (std::vector{0, 1, 2, 3}));

    map.SetMapSize(9, 1, 2, 1);
    // The length is given because the expected text ends in a zero character, the content of a
    // fresh cache where the tile is missing.
    EXPECT_EQ(Frame(), Art{std::string("babab\0", 6)}) << "a new map starts with a new cache";
}

TEST_F(BackgroundTest, ATileMapWithoutExtentDrawsNothing) {
    viewport.SetTarget(Picture({"##"}));
    auto& map = Install<LumoTilemapBackground>();
    // The last pair multiplies to a positive 4, so looking at the product alone would let it
    // through.
    for (const auto& [columns, tileWidth] : {std::pair{2, 0}, {0, 2}, {-2, -2}}) {
        map.SetMapSize(columns, 1, tileWidth, 1);
        EXPECT_EQ(Frame(), Art{"##"});
    }
    // The first size asks for 2^40 cells. The second has a modest 2^20 cells but is 2^34 pixels
    // wide, more than 32 bits hold.
    EXPECT_LUMO_ERROR(OutOfMemory, map.SetMapSize(1 << 20, 1 << 20, 1, 1));
    EXPECT_LUMO_ERROR(OutOfMemory, map.SetMapSize(1 << 20, 1, 1 << 14, 1));
}

TEST_F(BackgroundTest, AnAttachedCanvasStaysLoadedAndAReferencedOneComesBack) {
    constexpr uint32_t kType = LumoFourCC("Canv");
    LumoRegisterChunkType(kType, LumoCanvas::Create, 0);
    LumoMemoryStream file;
    LumoDataBase database(file);
    auto stored = std::make_unique<LumoCanvas>();
    stored->CreateWorld(kKeyedPixmapWorldFlags);
    stored->CreatePixels(2, 1, Picture({"ab"})->GetWorld());
    database.ReplaceObject(std::move(stored), kType, 1);

    ShowIn(2, 1);
    auto& element = AddTo(world, {1, 0, 0}, database.GetObject<LumoCanvas>(kType, 1));
    // The element holds the canvas itself, so nothing can be purged. A reference merely names it
    // by database and ID, and the next purge frees it.
    EXPECT_EQ(database.Purge(0), 0);
    element.SetCanvasRef({&database, 1});
    Install<LumoCanvasBackground>().SetCanvasRef({&database, 1});
    EXPECT_EQ(database.Purge(0), 1);
    // Drawing loads the canvas again: the background gives "ab" and the element at column 1 covers
    // the 'b' with its 'a'. Afterwards it can be purged once more.
    EXPECT_EQ(Frame(), Art{"aa"});
    EXPECT_EQ(database.Purge(0), 1);
}

TEST_F(BackgroundTest, AHeaderIsReadWithoutMovingTheStream) {
    const struct {
        const char* afterShape;
        bool use565;
        std::optional<LumoRGBColor> key;
    } cases[] = {{"01 000E 0001 000003E0 0000", true, kGreen},
                 {"01 000E 0001 000003E0 0000", false, kGreen},
                 {"01 000E 0000 0000", true, std::nullopt},
                 {"00 000E 0001 0102 0304 0506 0000", true, LumoRGBColor{0x102, 0x304, 0x506}}};
    for (const auto& test : cases) {
        const LumoScopedValue layout(LumoUse565, test.use565);
        LumoMemoryStream stream;
        stream.WriteBytes(Hex(std::string("FF 00000000 0000022F 00000000 0007 0003 0010 01") + test.afterShape));
        // Starting behind an extra byte shows that Read returns to where it began and not to the
        // start of the stream.
        stream.Seek(1, LumoSeek::Start);

        LumoCanvasHeader header;
        header.Read(stream);
        EXPECT_EQ(stream.GetPosition(), 1);
        EXPECT_EQ(std::tie(header.worldFlags, header.width, header.height, header.depth), std::tuple(0x22FU, 7, 3, 16));
        // The first two cases hold the same bytes and must give the same green, whatever
        // LumoUse565 says.
        EXPECT_EQ(header.keyColor, test.key) << test.afterShape;
    }
}

TEST_F(BackgroundTest, AHeaderFindsTheKeyInTheStoredPalette) {
    const auto palette = MakePalette({kRed, kGreen, kBlue});
    LumoCanvas canvas;
    canvas.CreateWorld(kKeyedPixmapWorldFlags);
    canvas.GetWorld()->SetPalette(palette.get());
    canvas.CreatePixels(2, 2, nullptr, kBlue, 8);
    LumoMemoryStream stream;
    canvas.Write(stream);
    stream.Seek(0, LumoSeek::Start);

    LumoCanvasHeader header;
    header.Read(stream);
    EXPECT_TRUE(header.palette->Equals(*palette));
    EXPECT_EQ(header.keyColor, kBlue);

    // The depth stands 16 bytes into the header, after three 4-byte and two 2-byte values. Any
    // error will do here, so the code is not compared.
    stream.Seek(16, LumoSeek::Start);
    stream.WriteShort(-7).Seek(0, LumoSeek::Start);
    EXPECT_NE(ErrorOf([&] { header.Read(stream); }), std::nullopt) << "no key has a colour at such a depth";
}

}  // namespace
