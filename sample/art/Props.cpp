/*
 * Paints each figure on a clear painting of its own, from back to front, since later shapes cover
 * earlier ones. The moving figures are drawn in their resting pose, and the parameter becomes an
 * angle or a width that is applied to the points before they are filled. Parts that move together
 * are turned by the same angle about the same pivot, so they stay joined.
 */
#include "sample/art/Props.h"

namespace sample {

Painting PaintHen(float peck, float wing) {
    constexpr Vec kHip = {30, 40};
    constexpr Paint kComb = Rgb(0xD8352A), kHorn = Rgb(0xF0A830);
    const float tilt = Degrees(38 * peck);
    const Brush feathers = Downwards(20, Rgb(0xFAF6EC), 48, Rgb(0xD6CBB8));
    // The head turns with the body and then further: at a peck of 1 that is 38 + 36 = 74 degrees
    // about the hip, which puts it near (56, 48). With the 60 degrees of onHead the beak's tip
    // comes to y 58, level with the feet.
    const Vec head = Vec{45, 17}.Turned(tilt + Degrees(36 * peck), kHip);
    const auto onHead = [&](float x, float y) { return head + Vec{x, y}.Turned(Degrees(60 * peck), {}); };

    Painting painting(68, 60);
    // The legs are not tilted, and they come first so that the body hides their upper ends.
    for (const float x : {27.0F, 34.0F}) painting.Stroke({{x, 44}, {x - 1, 56}, {x + 5, 57}}, 2, kHorn);
    for (const Vec tip : {Vec{8, 15}, Vec{5, 21}, Vec{6, 28}})
        painting.Stroke(Turned({{20, 34}, tip}, tilt, kHip), 10, 4, feathers);
    painting.Fill(Turned(Oval({29, 36}, 17, 12.5F), tilt, kHip), feathers);
    for (const float x : {-3.5F, 0.0F, 3.2F}) painting.Fill(Disc(onHead(x, -6.5F + x * x / 12), 2.4F), kComb);
    painting.Fill(Disc(onHead(4, 6), 2.4F), kComb);
    // The neck's lower end follows the body and its upper end the head, so it joins them in every
    // pose. It also covers the inner parts of the comb and the wattle.
    painting.Fill(Capsule(Vec{38, 33}.Turned(tilt, kHip), 8.5F, head, 5.6F), feathers);
    painting.Fill({onHead(4, -2), onHead(11, 1), onHead(4, 3)}, kHorn);
    painting.Fill(Disc(onHead(1.8F, -1.2F), 1.2F), Rgb(0x1E1410));
    const Shape wingShape = Blob({{37, 33}, {28, 29}, {15, 32}, {22, 40}, {32, 41}});
    // The wing is raised about its shoulder while that is still at its resting place, and only
    // then tilted with the body. In the other order the shoulder would have moved away from the
    // pivot.
    painting.Fill(Turned(Turned(wingShape, Degrees(70 * wing), {36, 33}), tilt, kHip), Rgb(0xB4602C));
    return painting;
}

Painting PaintBell(float swing) {
    constexpr Vec kHook = {26, 3};
    const float angle = Degrees(28 * swing);
    const Brush brass =
        Gradient(Vec{20, 20}.Turned(angle, kHook), Rgb(0xFBE07A), Vec{38, 22}.Turned(angle, kHook), Rgb(0xB07A1C));

    Painting painting(52, 42);
    // The clapper lags behind, at 11.2 degrees when the cup is at 28, and the cup painted next
    // hides its upper part.
    painting.Fill(Disc(Vec{26, 34}.Turned(angle * 0.4F, kHook), 3.2F), Rgb(0x3E3430));
    painting.Stroke(Turned({kHook, {26, 9}}, angle, kHook), 4, Rgb(0x8A5E18));
    Shape cup = Curve({{12, 31}, {17, 24}, {19, 12}, {26, 7}, {33, 12}, {35, 24}, {40, 31}});
    // The curve is open at the bottom; Fill joins its last point to the first, which makes the
    // straight rim.
    painting.Fill(Turned(cup, angle, kHook), brass);
    painting.Stroke(Turned({{13, 31}, {39, 31}}, angle, kHook), 3, Rgb(0xC8922A));
    return painting;
}

Painting PaintButterfly(float open) {
    // The span stays at 0.25 or more because Oval divides by the horizontal radius.
    const float span = 0.25F + 0.75F * open;
    Painting painting(24, 20);
    for (const float side : {-span, span}) {
        painting.Fill(Oval({12 + 4 * side, 13}, 4 * span, 4), Rgb(0xF08A24));
        painting.Fill(Oval({12 + 5.5F * side, 7}, 5.5F * span, 5), Rgb(0xFBC638));
        painting.Fill(Oval({12 + 7 * side, 6}, 1.8F * span, 1.8F), Rgb(0xD8352A));
    }
    painting.Stroke({{12, 5}, {12, 15}}, 2, Rgb(0x3E3430));
    return painting;
}

Painting PaintSignpost() {
    constexpr Vec kSun = {34, 29};
    Painting painting(84, 104);
    painting.Fill({{31, 4}, {36, 0}, {41, 4}, {41, 102}, {31, 102}},
                  Gradient({32, 0}, Rgb(0x946A40), {41, 0}, Rgb(0x5E4026)));
    painting.Fill({{2, 10}, {66, 8}, {83, 23}, {66, 39}, {2, 38}}, Rgb(0x5E4026));
    painting.Fill({{4, 12}, {65, 10}, {79, 23}, {65, 36}, {4, 35}}, Downwards(10, Rgb(0xC89A5E), 36, Rgb(0xA47642)));
    painting.Fill(Arc(kSun, 8, kPi, 2 * kPi), Rgb(0xFBE07A));
    for (float ray = 200; ray < 360; ray += 35)
        painting.Stroke({kSun + Vec::Polar(Degrees(ray), 11), kSun + Vec::Polar(Degrees(ray), 15)}, 2, Rgb(0xFBE07A));
    painting.Stroke({{14, 31}, {54, 31}}, 2, Rgb(0xF6F0E4));
    return painting;
}

Painting PaintPointer() {
    // The first corner is repeated at the end so that Stroke closes the outline. For Fill the
    // extra edge has no height and adds no crossing.
    const Shape arrow = {{1, 1}, {17, 15}, {10, 16}, {14, 24}, {10, 26}, {6, 17}, {1, 22}, {1, 1}};
    Painting painting(20, 28);
    painting.Fill(arrow, Downwards(2, Rgb(0xFAF6EC), 24, Rgb(0xFBC638)));
    painting.Stroke(arrow, 1.8F, Rgb(0x3A2416));
    return painting;
}

}  // namespace sample
