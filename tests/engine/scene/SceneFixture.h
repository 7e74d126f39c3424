#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/graphics/Pictures.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/scene/LumoCanvasElement.h"
#include "engine/scene/LumoColorBackground.h"
#include "engine/scene/LumoSortedWorld.h"
#include "engine/scene/LumoViewport.h"
#include "platform/system/Clock.h"

/// A picture as text: on a 32-bit screen, each character is the value of a pixel. A dot is transparent.
using Art = std::vector<std::string>;

constexpr LumoRGBColor Ink(char character) { return LumoRGBColor::FromBytes(0, 0, character); }

inline Art ArtOf(LumoCanvas& canvas) {
    const Values values = GetValues(*canvas.GetWorld());
    Art art;
    for (auto row = values.begin(); row != values.end(); row += canvas.GetWidth())
        art.emplace_back(row, row + canvas.GetWidth());
    return art;
}

/// Makes an element that the world owns.
template <class Element = LumoCanvasElement, class... Arguments>
Element& AddTo(LumoWorld& world, Lumo3DPoint position, Arguments... arguments) {
    auto* element = new Element(arguments...);
    element->SetPosition(position.x, position.y, position.z);
    element->LinkToWorldAndInvalidate(world);
    return *element;
}

/// Keeps the canvases that it makes.
class Gallery {
public:
    LumoCanvas* Blank(int width, int height, std::optional<LumoRGBColor> key = std::nullopt) {
        LumoCanvas& canvas = canvases_.emplace_back();
        canvas.CreateWorld(kKeyedPixmapWorldFlags);
        canvas.CreatePixels(width, height, nullptr, key);
        return &canvas;
    }

    LumoCanvas* Picture(const Art& art) {
        LumoCanvas* canvas = Blank(std::ssize(art[0]), std::ssize(art), Ink('.'));
        Values values;
        for (const std::string& row : art) values.insert(values.end(), row.begin(), row.end());
        SetValues(*canvas->GetWorld(), values);
        return canvas;
    }

private:
    std::deque<LumoCanvas> canvases_;
};

/// A world with a background of dashes, and a viewport on it.
class SceneFixture : public testing::Test, public Gallery {
protected:
    SceneFixture() {
        SetDesktop(platform::PixelFormat::Rgb32);
        world.SetBackground(std::make_unique<LumoColorBackground>(Ink('-')));
    }

    /// Gives the viewport a target, all of which it covers.
    void ShowIn(int width, int height) {
        viewport.SetTarget(Blank(width, height));
        viewport.SetRect({0, 0, width, height});
    }

    Art Frame() {
        world.RenderFrame(false);
        return ArtOf(*viewport.GetTarget());
    }

    /// The world's turn, some time after the last.
    LumoPeriodical::Due TurnAfter(uint32_t milliseconds) {
        platform::Wait(milliseconds);
        return world.SpendTime();
    }

    LumoSortedWorld world;
    LumoViewport& viewport = world.AddViewport();
};
