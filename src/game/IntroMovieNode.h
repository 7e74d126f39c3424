#pragma once

#include "framework/anim/QxMovie.h"
#include "framework/scene/QxNode.h"

/// Plays the intro. Its end, a click or a key leads to the yard.
class IntroMovieNode : public QxNode {
public:
    static constexpr std::string_view kName = "intromovie";

    explicit IntroMovieNode(QxApplication& application);

    void Start() override;
    void SetPaused(bool paused) override;
    void MovieEnded(std::string_view fileName) override;
    void LeftButtonDown(const LumoEvent&) override { GoOn(); }
    void RightButtonDown(const LumoEvent&) override { GoOn(); }
    void KeyDown(const LumoEvent& event) override;

private:
    void GoOn();

    QxMovie movie_{*this};
    bool started_ = false;
};
