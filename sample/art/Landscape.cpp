/*
 * Paints the still backdrops and the title lettering, each as one picture built from the back to
 * the front. One Dice with a fixed seed is handed by reference through the painters of a scene, so
 * each run gives the same picture. The order of calls therefore matters twice: it decides what
 * covers what, and which random numbers each painter gets. One more draw in an early painter
 * changes all the random details after it.
 */
#include "sample/art/Landscape.h"

#include <array>

#include "sample/art/Dice.h"

namespace sample {
namespace {

constexpr Paint kTrim = Rgb(0xF6F0E4);
constexpr Paint kTrimShade = Rgb(0xC9C4BC);
constexpr Paint kIron = Rgb(0x3E3430);
constexpr Paint kShadow = Rgb(0x14381E, 0.3F);

Shape Screen() { return Box(0, 0, kScreenWidth, kScreenHeight); }

/// The land from a skyline down to the bottom of the screen.
Shape Hill(const Shape& skyline) {
    // The skyline has to hold points and run from one side to the other: the outline then goes
    // down from its last point and back under its first without crossing itself.
    Shape hill = Curve(skyline);
    hill.insert(hill.end(), {{hill.back().x, kScreenHeight}, {hill.front().x, kScreenHeight}});
    return hill;
}

void PaintSun(Painting& painting, Vec centre, float radius, Paint glow, Paint disc) {
    // The glow reaches seven radii, 154 for a sun of radius 22, and goes first so that the disc
    // stays crisp on top.
    painting.Fill(Disc(centre, 7 * radius), Glow(centre, 7 * radius, glow));
    painting.Fill(Disc(centre, radius), disc);
}

void PaintCloud(Painting& painting, Vec base, float size, Paint top, Paint underside) {
    const Brush brush = Downwards(base.y - 1.1F * size, top, base.y, underside);
    // Each puff is raised by its own radius, so all of them rest on the same base line: at size 27
    // the largest has its centre 24.3 above it and a radius of 24.3. They share one brush,
    // measured from the base, and so blend into one cloud.
    for (const auto& [x, radius] : {Vec{-1.35F, 0.42F}, {-0.6F, 0.72F}, {0.3F, 0.9F}, {1.2F, 0.55F}})
        painting.Fill(Disc(base + Vec{x, -radius} * size, radius * size), brush);
    // This bar reaches from 0.45 of the size above the base to just below it, and fills the
    // notches between the puffs.
    painting.Stroke({base + Vec{-1.9F, -0.22F} * size, base + Vec{1.8F, -0.22F} * size}, 0.46F * size, brush);
}

/// Dabs of leaves in three layers, each lighter and further towards the sun at the upper left.
void PaintFoliage(Painting& painting, Dice& dice, Vec centre, Vec radius, const std::array<Paint, 3>& greens) {
    const float dab = 1.5F + radius.x / 9;
    // A solid ground in the darkest green, so that gaps between the dabs don't show the sky.
    painting.Fill(Oval(centre, radius.x * 0.9F, radius.y * 0.9F), greens[0]);
    float reach = 1;
    for (const Paint green : greens) {
        // Reach goes 1, 0.8, 0.6, and the number of dabs with it: a radius of 10 gives 24, 19 and
        // 14.
        for (int i = 0; i < static_cast<int>(radius.x * 2.4F * reach); ++i) {
            const float angle = dice.Between(0, 2 * kPi);
            // The square root spreads the dabs evenly over the area; without it they would crowd
            // at the centre. The shift grows as reach shrinks, to a fifth of the radius leftwards
            // and 0.28 of it upwards in the last layer.
            const Vec spot =
                Vec::Polar(angle, reach * std::sqrt(dice.Between(0, 0.9F))) + Vec{-0.5F, -0.7F} * (1 - reach);
            const float size = dab * reach * dice.Between(0.6F, 1.1F);
            painting.Fill(Oval(centre + Vec{spot.x * radius.x, spot.y * radius.y}, size * 1.2F, size), green);
        }
        reach -= 0.2F;
    }
}

void PaintDistance(Painting& painting, Dice& dice) {
    painting.Fill(Screen(), Downwards(0, Rgb(0x4F9BE0), 215, Rgb(0xD4ECF4)));
    PaintSun(painting, {46, 42}, 22, Rgb(0xFFF6C8, 0.85F), Rgb(0xFFF9DC));
    // Only the first entry names its type. The list takes its element type from that one, and the
    // bare braces after it are converted.
    for (const auto& [base, size] : {std::pair{Vec{300, 84}, 27.0F}, {{420, 142}, 17}, {{470, 44}, 13}})
        PaintCloud(painting, base, size, Rgb(0xFCFCFC), Rgb(0xD2E2F2));

    painting.Fill(Hill({{0, 190}, {130, 172}, {280, 196}, {390, 174}, {500, 188}, {640, 168}}),
                  Downwards(170, Rgb(0x8FB8C4), 225, Rgb(0xB0D2C4)));
    painting.Fill(Hill({{0, 214}, {200, 224}, {330, 206}, {470, 220}, {640, 200}}),
                  Downwards(200, Rgb(0x8CBE7C), 255, Rgb(0xB4D488)));
    for (const Vec tree : {Vec{304, 204}, {322, 200}, {338, 204}, {448, 214}, {464, 213}, {396, 228}, {620, 200}})
        PaintFoliage(painting, dice, tree, {10, 8}, {Rgb(0x55906C), Rgb(0x66A274), Rgb(0x7CB47E)});
    painting.Fill(Hill({{0, 250}, {260, 246}, {420, 252}, {640, 238}}),
                  Downwards(240, Rgb(0xA6D064), 480, Rgb(0x4E9A3C)));
}

void PaintPath(Painting& painting, Dice& dice) {
    Shape path = Curve({{88, 316}, {84, 352}, {62, 410}, {70, 484}});
    // The left edge was taken downwards, so the right one is taken upwards to close the outline
    // without a crossing.
    for (const Vec point : Curve({{330, 484}, {250, 420}, {196, 360}, {182, 316}})) path.push_back(point);
    painting.Fill(path, Downwards(316, Rgb(0xD8BC84), 480, Rgb(0xC49C5E)));
    for (int i = 0; i < 70; ++i) {
        const float depth = dice.Between(0.05F, 1);
        // Stones spread and grow towards the viewer: at depth 1 they lie between x 84 and 282 at y
        // 480, with a size of up to 3.8. The braces draw from the dice in a fixed order, which
        // function arguments would not.
        const Vec stone = {dice.Between(96 - 12 * depth, 172 + 110 * depth), 320 + 160 * depth};
        const float size = dice.Between(0.8F, 1.4F + 2.4F * depth);
        painting.Fill(Oval(stone + Vec{1, 1}, size * 1.5F, size * 0.8F), Rgb(0x8E6C3E, 0.5F));
        painting.Fill(Oval(stone, size * 1.4F, size * 0.8F), Rgb(0xE6D4AA));
    }
}

void PaintTree(Painting& painting, Dice& dice) {
    const Brush bark = Gradient({552, 0}, Rgb(0x8A6240), {582, 0}, Rgb(0x4E3522));
    painting.Fill(Oval({590, 292}, 84, 11), kShadow);
    Shape trunk = Curve({{542, 290}, {554, 270}, {557, 215}, {554, 160}});
    for (const Vec point : Curve({{576, 160}, {577, 215}, {581, 270}, {594, 290}})) trunk.push_back(point);
    painting.Fill(trunk, bark);
    // The branches go on before the leaves, which hide their ends.
    painting.Stroke(Curve({{564, 215}, {540, 190}, {518, 160}}), 14, 6, bark);
    painting.Stroke(Curve({{570, 205}, {596, 182}, {612, 150}}), 14, 6, bark);
    for (const auto& [centre, radius] :
         {std::pair{Vec{572, 84}, Vec{58, 42}}, {{618, 136}, {46, 38}}, {{516, 132}, {46, 36}}, {{566, 140}, {44, 32}}})
        PaintFoliage(painting, dice, centre, radius, {Rgb(0x2C6A38), Rgb(0x438C40), Rgb(0x6CB04C)});
    for (const Vec apple :
         {Vec{504, 146}, {536, 116}, {560, 156}, {590, 96}, {552, 76}, {612, 152}, {588, 136}, {628, 118}}) {
        painting.Fill(Disc(apple, 4), Rgb(0xD8352A));
        painting.Fill(Disc(apple - Vec{1.3F, 1.3F}, 1.2F), Rgb(0xF8B0A0));
    }
}

void PaintFence(Painting& painting) {
    // The ground falls gently to the right: the fence stands at y 306 at x 240 and at about 320 at
    // x 650. Rails, posts and shadows all take their height from here, so they stay in line.
    const auto foot = [](float x) { return 306 + (x - 240) * 0.035F; };
    for (const float height : {16.0F, 34.0F}) {
        painting.Stroke({{240, foot(240) + height / 5}, {650, foot(650) + height / 5}}, 2, Rgb(0x14381E, 0.14F));
        // The shaded rail lies 1.5 lower than the light one painted over it, which leaves a thin
        // dark lower edge.
        painting.Stroke({{240, foot(240) - height + 1.5F}, {650, foot(650) - height + 1.5F}}, 6, kTrimShade);
        painting.Stroke({{240, foot(240) - height}, {650, foot(650) - height}}, 5.5F, kTrim);
    }
    for (float x = 282; x < kScreenWidth; x += 56) {
        const float y = foot(x);
        painting.Stroke({{x, y}, {x + 14, y + 8}}, 5, Rgb(0x14381E, 0.18F));
        painting.Fill({{x - 4, y}, {x - 4, y - 44}, {x, y - 48}, {x + 4, y - 44}, {x + 4, y}},
                      Gradient({x, 0}, kTrim, {x + 4, 0}, kTrimShade));
    }
}

void PaintBarnDoor(Painting& painting, float left, float right) {
    constexpr float kTop = 226, kBottom = 316;
    painting.Fill(Box(left, kTop, right, kBottom), Downwards(kTop, Rgb(0x8C261E), kBottom, Rgb(0xA43226)));
    // One line draws both diagonals, the bottom, the top and the left side. A crossed box can't be
    // drawn in a single line without going over a side twice, so the right side is a stroke of its
    // own.
    painting.Stroke({{left, kTop}, {right, kBottom}, {left, kBottom}, {right, kTop}, {left, kTop}, {left, kBottom}}, 4,
                    kTrim);
    painting.Stroke({{right, kTop}, {right, kBottom}}, 4, kTrim);
}

void PaintBarn(Painting& painting, Dice& dice) {
    const Shape roof = {{16, 196}, {56, 124}, {134, 88}, {212, 124}, {252, 196}};
    // The wall takes its gable points from the roof, so the two stay joined when the roof is
    // reshaped.
    const Shape wall = {{26, 318}, {26, 184}, roof[1], roof[2], roof[3], {242, 184}, {242, 318}};
    painting.Fill({{26, 316}, {242, 296}, {296, 312}, {276, 330}, {44, 328}}, kShadow);

    std::array<float, 24> planks{};
    for (float& plank : planks) plank = dice.Between(0, 0.35F);
    // Planks are 12 wide and counted from the wall's left side at 26. At x 50.5 the offset is 24,
    // so plank 2 is used and, as 24 divides by 12, its dark seam is added. The 24 planks reach to
    // x 314, and the index holds only from 26 up to there. The brush refers to the local array and
    // must not outlast this function.
    painting.Fill(wall, Brush([&](Vec p) {
                      const auto x = static_cast<size_t>(p.x - 26);
                      const float weathering = planks[x / 12] + (x % 12 == 0 ? 0.6F : 0) + (p.y - 150) / 700;
                      return Mix(Rgb(0xCC4632), Rgb(0x8C261E), weathering);
                  }));
    for (const float x : {28.0F, 240.0F}) painting.Stroke({{x, 184}, {x, 316}}, 5, kTrim);
    painting.Stroke({{28, 208}, {240, 208}}, 4, kTrim);

    // The weathercock stands behind the ridge.
    painting.Stroke({{134, 86}, {134, 52}}, 2, kIron);
    painting.Stroke({{120, 60}, {146, 60}}, 1.6F, kIron);
    painting.Fill({{144, 56}, {153, 60}, {144, 64}}, kIron);
    painting.Fill({{116, 55}, {124, 60}, {116, 65}}, kIron);
    painting.Stroke(roof, 13, kTrim);
    Shape shingles = roof;
    // Moves each point 4.5 percent away from the middle of the eaves: the ridge rises from 88 to
    // about 83. The shingles thus sit outside the wider trim, which stays visible along the lower
    // side.
    for (Vec& point : shingles) point = point + (point - Vec{134, 196}) * 0.045F;
    painting.Stroke(shingles, 9, Gradient({60, 0}, Rgb(0x6A6674), {220, 0}, Rgb(0x46424E)));

    painting.Fill(Box(108, 136, 160, 190), kTrim);
    painting.Fill(Box(112, 140, 156, 186), Downwards(140, Rgb(0x24160F), 186, Rgb(0x4A2E1C)));
    for (int straw = 0; straw < 90; ++straw) {
        const Vec root = {dice.Between(117, 151), dice.Between(180, 187)};
        // The angles sweep over the top from just below the horizontal on either side. Length
        // falls from 11 in the middle to about 5 at the ends, which heaps the straw.
        const Vec tip = root + Vec::Polar(dice.Between(Degrees(170), Degrees(370)), 11 - std::abs(root.x - 134) / 3);
        painting.Stroke({root, tip}, 1.6F, Mix(Rgb(0xF4D668), Rgb(0xC8982E), dice.Between(0, 1)));
    }
    // The two doors meet at x 134, under the ridge.
    PaintBarnDoor(painting, 86, 134);
    PaintBarnDoor(painting, 134, 182);
    painting.Stroke({{72, 220}, {196, 220}}, 3, kIron);
    for (const float x : {56.0F, 212.0F}) {
        painting.Fill(Box(x - 14, 236, x + 14, 266), kTrim);
        // Four panes of 10 by 11 leave bars of 2 between them and a frame of 3: around x 56 they
        // cover 45 to 55 and 57 to 67. One gradient runs across both rows, so they look like a
        // single window.
        for (const Vec pane : {Vec{x - 11, 239}, {x + 1, 239}, {x - 11, 252}, {x + 1, 252}})
            painting.Fill(Box(pane.x, pane.y, pane.x + 10, pane.y + 11),
                          Downwards(239, Rgb(0xB4DCF0), 263, Rgb(0x4F8CC0)));
    }

    // Worked out from the bell's place, so the bracket follows when the bell is moved; its other
    // end stays at the barn's wall.
    const Vec hook = kBellPlace + Vec{26, 3};
    painting.Stroke({{243, hook.y}, hook + Vec{5, 0}}, 3, kIron);
}

void PaintBale(Painting& painting, Dice& dice, Vec corner) {
    painting.Fill(Box(corner.x, corner.y, corner.x + 50, corner.y + 26),
                  Downwards(corner.y, Rgb(0xF0CE5E), corner.y + 26, Rgb(0xC09030)));
    for (int straw = 0; straw < 70; ++straw) {
        // Straws start up to 2 left of the bale and end up to 2 right of it, which makes its sides
        // ragged.
        const Vec root = corner + Vec{dice.Between(-2, 44), dice.Between(0, 25)};
        const Vec tip = root + Vec{8, dice.Between(-2, 2)};
        painting.Stroke({root, tip}, 1, Mix(Rgb(0xFBE48A), Rgb(0xB08428), dice.Between(0, 1)));
    }
    for (const float x : {13.0F, 37.0F})
        painting.Stroke({corner + Vec{x, 0}, corner + Vec{x, 26}}, 1.5F, Rgb(0x7A5424));
}

void PaintTuft(Painting& painting, Dice& dice, Vec root, float height, Paint green) {
    for (const float lean : {-0.45F, 0.0F, 0.45F}) {
        // One draw for each blade, so a tuft uses up three numbers. Lean moves the tip sideways by
        // 0.45 of the height, or 5.4 for a tuft of 12.
        const Vec tip = root + Vec{lean, -dice.Between(0.6F, 1)} * height;
        painting.Fill({root + Vec{lean * 3 - 1, 0}, tip, root + Vec{lean * 3 + 1, 0}}, green);
    }
}

void PaintFlower(Painting& painting, Vec centre, float size, Paint petals) {
    painting.Stroke({centre, centre + Vec{0.5F, 4} * size}, 1.2F, Rgb(0x2C6A38));
    // Starting at -90 degrees puts the first petal at the top. Neighbours are about 1.18 sizes
    // apart and 1.44 across, so they overlap; the yellow disc then covers the middle.
    for (int petal = 0; petal < 5; ++petal)
        painting.Fill(Disc(centre + Vec::Polar(Degrees(72 * petal - 90), size), size * 0.72F), petals);
    painting.Fill(Disc(centre, size * 0.55F), Rgb(0xFBC638));
}

void PaintMeadow(Painting& painting, Dice& dice) {
    for (int i = 0; i < 900; ++i) {
        const float depth = dice.Between(0, 1);
        const Vec root = {dice.Between(0, kScreenWidth), 262 + 222 * depth};
        // The two parts add up to at most 1. Depth shifts the range: 0 to 0.6 at the back, 0.4 to
        // 1 in front.
        const Paint green = Mix(Rgb(0xB4DC6C, 0.7F), Rgb(0x2C7A34, 0.7F), dice.Between(0, 0.6F) + depth * 0.4F);
        PaintTuft(painting, dice, root, 3 + 9 * depth, green);
    }
}

void PaintFlowerBeds(Painting& painting, Dice& dice) {
    // The first and third colours are the same, so two flowers in five are pale.
    constexpr std::array kPetals = {Rgb(0xFAF6EC), Rgb(0xF48CB0), Rgb(0xFAF6EC), Rgb(0x9C8CE8), Rgb(0xE8503C)};
    for (const auto& [centre, reach] :
         {std::pair{Vec{26, 440}, 30.0F}, {{400, 456}, 56}, {{520, 462}, 30}, {{612, 368}, 26}, {{226, 334}, 20}}) {
        for (size_t i = 0; i < static_cast<size_t>(reach / 3.5F); ++i) {
            const Vec spot = centre + Vec{dice.Between(-reach, reach), dice.Between(-reach, reach) * 0.3F};
            // Size follows from height on the screen, 1.6 at y 334 and about 2.9 at 440. A bed
            // must lie well below y 200, where the size reaches zero.
            PaintFlower(painting, spot, (spot.y - 200) / 84, kPetals[i % kPetals.size()]);
        }
    }
}

}  // namespace

// The meadow comes before the path, which clears the grass from its way, and the fence before the
// barn, whose wall covers the fence's left end. Horse, hen and signpost are not painted here, only
// their shadows, at offsets from their places.
Painting PaintYard() {
    Painting painting(kScreenWidth, kScreenHeight);
    Dice dice(1);
    PaintDistance(painting, dice);
    PaintMeadow(painting, dice);
    PaintPath(painting, dice);
    PaintTree(painting, dice);
    PaintFence(painting);
    PaintBarn(painting, dice);
    painting.Fill(Oval({48, 348}, 52, 6), kShadow);
    // The third bale lies across the other two and overlaps them by one row, so it has to come
    // last.
    for (const Vec corner : {Vec{-20, 322}, {31, 322}, {6, 297}}) PaintBale(painting, dice, corner);
    PaintFlowerBeds(painting, dice);
    painting.Fill(Oval(kHorsePlace + Vec{152, 211}, 92, 9), kShadow);
    painting.Fill(Oval(kHenPlace + Vec{34, 57}, 20, 3.5F), kShadow);
    painting.Fill(Oval(kSignpostPlace + Vec{46, 102}, 22, 3.5F), kShadow);
    return painting;
}

Painting PaintDawn() {
    Painting painting(kScreenWidth, kScreenHeight);
    Dice dice(2);
    painting.Fill(Screen(), Brush([](Vec p) {
                      constexpr Paint kRose = Rgb(0xE08C94);
                      // Both halves meet in kRose at y 210, and the lower one reaches gold at 320.
                      return p.y < 210 ? Mix(Rgb(0x3C4C98), kRose, p.y / 210)
                                       : Mix(kRose, Rgb(0xFCD47C), (p.y - 210) / 110);
                  }));
    // The sun reaches down to y 350, and the hills painted next cover its lower part, so it seems
    // to rise behind them.
    PaintSun(painting, {470, 312}, 38, Rgb(0xFFEEB0, 0.9F), Rgb(0xFFF6D0));
    for (const auto& [base, size] : {std::pair{Vec{96, 250}, 20.0F}, {{570, 212}, 15}})
        PaintCloud(painting, base, size, Rgb(0xE8A8B0), Rgb(0xFCD8A8));
    painting.Fill(Hill({{0, 310}, {130, 292}, {300, 326}, {480, 322}, {640, 298}}),
                  Downwards(295, Rgb(0x9C7498), 370, Rgb(0xD8A090)));
    painting.Fill(Hill({{0, 350}, {180, 362}, {400, 346}, {640, 364}}),
                  Downwards(345, Rgb(0x6C7C68), 410, Rgb(0x98A068)));
    for (const Vec tree : {Vec{44, 342}, {70, 346}, {356, 340}, {590, 352}})
        PaintFoliage(painting, dice, tree, {15, 12}, {Rgb(0x465C54), Rgb(0x546C58), Rgb(0x6C7C5C)});
    painting.Fill(Hill({{0, 398}, {320, 392}, {640, 400}}), Downwards(392, Rgb(0x6C9444), 480, Rgb(0x2C5C34)));
    for (int i = 0; i < 260; ++i) {
        const Vec root = {dice.Between(0, kScreenWidth), dice.Between(404, 484)};
        // Tufts grow from about 4 high at y 404 to about 14 at 484.
        PaintTuft(painting, dice, root, (root.y - 370) / 8, Mix(Rgb(0x9CB050), Rgb(0x24502C), dice.Between(0, 1)));
    }
    return painting;
}

Painting PaintTitle() {
    constexpr float kTop = 14, kMiddle = 66, kBase = 88, kBowl = 22, kAdvance = 66;
    // Letters are kept as centre lines and get their thickness when stroked. The arc around y 36
    // with radius 22 begins at 14 and ends at 58, exactly where the straight pieces join it.
    std::vector<Shape> strokes = {
        {{14, kBase}, {14, kTop}, {34, kTop}}, Arc({34, 36}, kBowl, -kPi / 2, kPi / 2), {{34, 58}, {14, 58}}};
    float x = 92;
    for (const float stemTop : {kMiddle - kBowl, kTop, kTop}) {  // a, d, d
        strokes.push_back(Disc({x, kMiddle}, kBowl));
        // The stem touches the bowl at its right edge; only its top tells the first letter, at 44,
        // from the two after it, at 14.
        strokes.push_back({{x + kBowl, stemTop}, {x + kBowl, kBase}});
        x += kAdvance;
    }
    strokes.push_back(Disc({x, kMiddle}, kBowl));
    // The arc leaves 96 degrees open on the right.
    strokes.push_back(Arc({x + kAdvance - 2, kMiddle}, kBowl, Degrees(48), Degrees(312)));
    x += kAdvance + 36;
    strokes.push_back({{x, kTop}, {x, kBase}});
    strokes.push_back({{x + 30, kMiddle - kBowl}, {x + 4, kMiddle}, {x + 32, kBase}});

    // The last stroke ends at x 424, and half of the 19-wide rim brings that to 433.5, inside the
    // 440. Longer lettering needs a wider picture.
    Painting painting(440, 104);
    // All the rims go first: in a single loop, the rim of a stem would cut through the bowl
    // already filled beside it. The narrower second pass leaves 3.5 of rim on each side.
    for (const Shape& stroke : strokes) painting.Stroke(stroke, 19, Rgb(0x3C2850));
    for (const Shape& stroke : strokes)
        painting.Stroke(stroke, 12, Downwards(kTop, Rgb(0xFFF6D0), kBase, Rgb(0xFBC638)));
    return painting;
}

}  // namespace sample
