/*
 * Lets the movie run once the scene has started, and leaves for the yard at its end or at the
 * user's wish.
 */
#include "game/IntroMovieNode.h"

#include "engine/window/LumoEvent.h"
#include "framework/application/QxApplication.h"
#include "game/YardNode.h"

IntroMovieNode::IntroMovieNode(QxApplication& application) : QxNode(application, kName) {
    SetLayerKey(LumoRenderMode::ChangedParts);
    if (movie_.Open("smk\\Intro.smk")) movie_.LinkToWorldAndInvalidate(*this);
}

void IntroMovieNode::Start() {
    QxNode::Start();
    started_ = true;
    movie_.SetHeld(false);
    // A movie that did not open has no end to report, so the scene goes on by itself.
    if (!movie_.IsOpen()) GoOn();
}

void IntroMovieNode::SetPaused(bool paused) {
    QxNode::SetPaused(paused);
    // Lifting a pause before Start must not set the movie going.
    movie_.SetHeld(!started_ || GetPauseCount() != 0);
}

void IntroMovieNode::MovieEnded(std::string_view fileName) {
    QxNode::MovieEnded(fileName);
    GoOn();
}

void IntroMovieNode::KeyDown(const LumoEvent& event) {
    // With Alt, the key is meant for the desktop.
    if (!(event.modifiers & LumoEvent::kAlt)) GoOn();
}

void IntroMovieNode::GoOn() { GetApplication().GoToNode(YardNode::kName, QxApplication::kMaxFadeSteps, true); }
