/*
 * Draws one frame of a horse from a pose, as filled and stroked shapes laid from the far side to
 * the near one, so the order of the calls decides what hides what. Coordinates are those of the
 * picture, with y growing downwards. Neck and head are both placed by one Head computed from the
 * pose, and the mane grows along the crest that the neck returns, so the neck has to be painted
 * before it. Nothing is kept between calls: the pose alone decides the picture.
 */
#include "sample/art/Horse.h"

#include <algorithm>
#include <array>

namespace sample {
namespace {

constexpr Paint kCoatLight = Rgb(0xD08A48);
constexpr Paint kCoat = Rgb(0xB0622C);
constexpr Paint kCoatDark = Rgb(0x7C3F1E);
constexpr Paint kCoatShadow = Rgb(0x5E2F19);
constexpr Paint kMane = Rgb(0xF4DEA8);
constexpr Paint kManeDark = Rgb(0xCFA866);
constexpr Paint kMarking = Rgb(0xF6F0E4);
constexpr Paint kHoof = Rgb(0x3E3430);

struct Joint {
    Vec at;
    float radius;
};

/// Hip or shoulder, stifle or elbow, hock or knee, cannon, fetlock, pastern.
using Leg = std::array<Joint, 6>;
// Index into Leg of the joint that bends; the joints after it turn about it.
constexpr size_t kKnee = 2;
constexpr Leg kForeleg = {
    {{{96, 122}, 13}, {{97, 146}, 9}, {{95, 174}, 5.2F}, {{95, 184}, 3.6F}, {{95, 198}, 4.4F}, {{93, 205}, 4}}};
constexpr Leg kHindLeg = {
    {{{184, 116}, 21}, {{183, 143}, 14}, {{198, 170}, 5.8F}, {{197, 182}, 3.8F}, {{196, 198}, 4.5F}, {{194, 205}, 4}}};

// Both halves give kCoat at y 112, so no seam shows there. At y 98 the colour is halfway from
// kCoatLight to kCoat, and kCoatDark is reached at 174.
Brush CoatBrush() {
    return Brush([](Vec p) {
        return p.y < 112 ? Mix(kCoatLight, kCoat, (p.y - 84) / 28) : Mix(kCoat, kCoatDark, (p.y - 112) / 62);
    });
}

// `leg` is a copy, so the constants keep the resting position. The part below the knee is bent
// about the knee first, then the whole leg swings about its top joint, which stays where it is.
// The lower leg has thus turned by both angles, and so the hoof is turned by their sum.
void PaintLeg(Painting& painting, Leg leg, float swing, float bend, bool far) {
    for (size_t i = kKnee + 1; i < leg.size(); ++i) leg[i].at = leg[i].at.Turned(bend, leg[kKnee].at);
    for (Joint& joint : leg) joint.at = joint.at.Turned(swing, leg[0].at);
    const Brush coat = far ? Downwards(130, kCoatDark, 190, kCoatShadow) : CoatBrush();
    const Brush sock = far ? Rgb(0xCFC6B8) : kMarking;
    // Each capsule joins two neighbouring joints with their own radii, so consecutive ones share a
    // round end and leave no gap at a bend. The capsules ending at joints 4 and 5 get the sock;
    // those ending at 1 to 3 get the coat.
    for (size_t i = 1; i < leg.size(); ++i)
        painting.Fill(Capsule(leg[i - 1].at, leg[i - 1].radius, leg[i].at, leg[i].radius), i > kKnee + 1 ? sock : coat);
    const Vec foot = leg.back().at;
    // The sole lies 7 below the last joint: for an unturned leg, 205 + 7 is 212, which is
    // kHorseGround.
    const Shape hoof = {foot + Vec{-5, 1}, foot + Vec{4.5F, 1}, foot + Vec{5, 7}, foot + Vec{-8, 7}};
    painting.Fill(Turned(hoof, swing + bend, foot), kHoof);
}

/// In a trot each foreleg moves with the hind leg of the other side.
void PaintLegs(Painting& painting, const HorsePose& pose, bool far) {
    // This tests whether a stride is present, not its value: a stride of 0 is the start of a trot.
    // Standing, the far legs are turned 10 and 12 degrees out of line so that they show beside the
    // near ones.
    if (!pose.stride) {
        PaintLeg(painting, kHindLeg, Degrees(far ? 12 : 0), 0, far);
        PaintLeg(painting, kForeleg, Degrees(far ? -10 : 1), 0, far);
        return;
    }
    // Whole strides repeat the pose, and the far side runs half a stride behind. At stride 0 the
    // near foreleg swings 28 degrees and bends -80 while the near hind leg is unbent; on the far
    // side the hind leg bends 34 and the foreleg stays straight.
    const float phase = 2 * kPi * *pose.stride + (far ? kPi : 0);
    // Zero for half of the cycle, the time in which the leg is not bent.
    const auto lift = [](float angle) { return std::max(0.0F, std::cos(angle)); };
    PaintLeg(painting, kHindLeg, Degrees(4 - 20 * std::sin(phase)), Degrees(34 * lift(phase + kPi)), far);
    PaintLeg(painting, kForeleg, Degrees(6 + 24 * std::sin(phase) + 22 * lift(phase)), Degrees(-80 * lift(phase)), far);
}

// The turn about the dock grows from 8 to 15 degrees along a strand, so the tail curves instead of
// swinging stiffly. The middle strand hangs lowest, to y 176 at rest, and the outer two end at
// 158.
void PaintTail(Painting& painting, float swish) {
    constexpr Vec kDock = {200, 100};
    for (int strand = 0; strand < 5; ++strand) {
        const float fan = static_cast<float>(strand);
        const Shape line = {kDock, Vec{213 + fan, 108 - fan}.Turned(Degrees(-8 * swish), kDock),
                            Vec{214 + 2.5F * fan, 138}.Turned(Degrees(-10 * swish), kDock),
                            Vec{210 + 4 * fan, 176 - 9 * std::abs(fan - 2)}.Turned(Degrees(-15 * swish), kDock)};
        painting.Stroke(Curve(line), 10, 2.5F, strand % 2 == 0 ? kMane : kManeDark);
    }
}

void PaintBody(Painting& painting) {
    const Shape body = {{102, 94},  {128, 97},  {156, 94},  {182, 89},  {201, 99}, {207, 120},
                        {196, 142}, {172, 143}, {140, 152}, {106, 150}, {83, 138}, {77, 116}};
    painting.Fill(Blob(body), CoatBrush());
}

void PaintMuscles(Painting& painting) {
    for (const auto& [centre, radius] : {Joint{{182, 106}, 24}, Joint{{102, 114}, 20}, Joint{{140, 112}, 24}})
        painting.Fill(Oval(centre, radius, radius * 0.62F), Glow(centre, radius, Rgb(0xF0B070, 0.4F)));
    painting.Stroke(Curve({{167, 116}, {165, 129}, {170, 144}}), 0.5F, 1.6F, Rgb(0x6A3418, 0.35F));
    painting.Stroke(Curve({{111, 120}, {111, 134}, {106, 149}}), 0.5F, 1.6F, Rgb(0x6A3418, 0.35F));
}

/// The head's own co-ordinates run from the poll towards the muzzle, and from there towards the jaw.
struct Head {
    // At most one of `down` and `up` is above zero. From 0 to -1 the poll's angle falls from 243
    // to 141 degrees and its distance from 78 to 75, but the sine term draws it in to 63.5
    // halfway.
    explicit Head(float pose) {
        const float down = std::max(0.0F, -pose), up = std::max(0.0F, pose);
        poll =
            Vec{96, 112} + Vec::Polar(Degrees(243 - 102 * down + 10 * up), 78 - 3 * down - 13 * std::sin(kPi * down));
        slope = Degrees(42 + 38 * down - 36 * up);
        arch = 0.12F + 0.1F * down;
    }

    // The two directions stay a quarter turn apart whatever the slope, 138 and 48 degrees at ease,
    // so a shape is turned and moved but never distorted.
    Vec operator()(float along, float across) const {
        return poll + Vec::Polar(kPi - slope, along) + Vec::Polar(kPi / 2 - slope, across);
    }
    Shape operator()(Shape shape) const {
        for (Vec& point : shape) point = (*this)(point.x, point.y);
        return shape;
    }

    Vec poll;
    float slope;
    float arch;  // Of the neck behind it.
};

/// Answers the crest, from the poll to the withers.
Shape PaintNeck(Painting& painting, const Head& head) {
    constexpr Vec kWithers = {116, 95}, kChest = {82, 135};
    const Vec nape = head(-4, -2), throat = head(12, 15);
    // The middle point is pushed sideways from the line between the ends by a fraction of that
    // line's length, so the curve keeps its proportions as the neck stretches.
    const Vec arch = (nape + kWithers) * 0.5F + (kWithers - nape).Turned(-kPi / 2, {}) * head.arch;
    const Vec hollow = (throat + kChest) * 0.5F + (kChest - throat).Turned(-kPi / 2, {}) * 0.05F;
    Shape crest = Curve({nape, arch, kWithers});
    Shape neck = crest;
    neck.push_back({110, 130});
    // The underside runs back from chest to throat, continuing round from the withers; taken the
    // other way, the outline would cross itself.
    for (const Vec point : Curve({kChest, hollow, throat})) neck.push_back(point);
    painting.Fill(neck, Downwards(84, Mix(kCoatLight, kCoat, 0.35F), 135, Mix(kCoat, kCoatDark, 0.37F)));
    return crest;
}

void PaintMane(Painting& painting, const Shape& crest, float wind) {
    // Comparing i + 1 keeps an empty crest from wrapping below zero. Locks are longest near the
    // middle, where 9 + 12 makes 21, and each third one is 3 longer. Wind of 1 lifts them from 88
    // to 53 degrees, towards the tail.
    for (size_t i = 0; i + 1 < crest.size(); ++i) {
        const float length = 9 + 12 * std::sin(kPi * i / crest.size()) + (i % 3 == 0 ? 3 : 0);
        const Vec root = crest[i] + Vec{1, 0}, tip = root + Vec::Polar(Degrees(88 - 35 * wind), length);
        painting.Stroke(Curve({root, (root + tip) * 0.5F + Vec{2, 0}, tip}), 7, 1.5F, i % 2 == 0 ? kMane : kManeDark);
    }
    // Painted last, to cover the roots of the locks.
    painting.Stroke(crest, 5, 3, kMane);
}

void PaintHead(Painting& painting, const Head& head, const HorsePose& pose) {
    const Brush coat = Gradient(head(20, -6), kCoatLight, head(20, 20), Mix(kCoat, kCoatDark, 0.5F));
    const float drop = 4 * pose.jaw;
    painting.Fill(Blob(head({{5, -4}, {2, -13}, {-2, -20}, {-4, -11}, {-2, -3}})), kCoatDark);
    // The lower jaw goes under the skull, so only what `drop` pushes out below it shows as an open
    // mouth.
    painting.Fill(Capsule(head(24, 10), 6, head(45, 9 + drop), 3.6F), Mix(kCoat, kCoatDark, 0.7F));
    painting.Fill(
        Blob(head(
            {{-4, 0}, {6, -7}, {22, -7}, {40, -4}, {49, -2}, {52, 4}, {48, 9}, {39, 10}, {29, 15}, {16, 20}, {5, 17}})),
        coat);
    painting.Fill(Disc(head(45, 3.5F), 6.4F), Gradient(head(38, 0), Rgb(0x6A4030, 0), head(46, 0), Rgb(0x6A4030)));
    painting.Stroke(Curve(head({{10, -5}, {22, -5.4F}, {41, -2.4F}})), 4.5F, 2.4F, kMarking);
    painting.Fill(Disc(head(46, 1.5F), 1.7F), kHoof);
    painting.Stroke(head({{41, 8.5F}, {49, 8}}), 1, kHoof);
    if (pose.blinking) {
        painting.Stroke(head({{14, 1}, {19, 1.5F}}), 1.3F, kHoof);
    } else {
        painting.Fill(Disc(head(16.5F, 1), 2.8F), Rgb(0x1E1410));
        painting.Fill(Disc(head(16.5F, 1) + Vec{-0.8F, -0.9F}, 0.9F), kMarking);
    }
    for (const Shape& strap : {Shape{{34, -5}, {34, 12}}, Shape{{34, 6}, {4, 7}, {-3, 1}}})
        painting.Stroke(head(strap), 2, Rgb(0x2F6FB8));
    // The near ear follows the skull and the straps, which it overlaps; the far ear was painted
    // before them.
    painting.Fill(Blob(head({{2, -1}, {-3, -10}, {-9, -16}, {-9, -6}, {-4, 2}})), kCoat);
    painting.Stroke(Curve(head({{0, -5}, {7, -8}, {15, -7}})), 6, 1.5F, kMane);
}

}  // namespace

// Far legs and tail come before the body and near legs after it, so the body hides the tops of the
// former. The head comes last, over the front of the neck and mane.
Painting PaintHorse(const HorsePose& pose) {
    Painting painting(kHorseWidth, kHorseHeight);
    const Head head(pose.head);
    PaintLegs(painting, pose, true);
    PaintTail(painting, pose.tail);
    const Shape crest = PaintNeck(painting, head);
    PaintBody(painting);
    PaintLegs(painting, pose, false);
    PaintMuscles(painting);
    PaintMane(painting, crest, pose.stride ? 1 : 0);
    PaintHead(painting, head, pose);
    return painting;
}

}  // namespace sample
