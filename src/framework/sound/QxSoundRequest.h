#pragma once

#include <list>

#include "framework/sound/QxSample.h"

/// One play of a sound, as a place in a channel's queue. It uses the sound for as long as it exists, so use counts
/// balance however it ends.
class QxSoundRequest {
public:
    explicit QxSoundRequest(QxSample& sound);
    QxSoundRequest(const QxSoundRequest&) = delete;
    QxSoundRequest& operator=(const QxSoundRequest&) = delete;
    ~QxSoundRequest();

    QxSample& GetSound() const { return sound_; }
    bool IsWaiting() const { return state_ == State::Waiting; }
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsOver() const { return state_ == State::Over; }

    /// Readies a waiting request's sound to start at the frame after the last one of the sound of `previous`, which
    /// plays or is readied itself. False when it cannot be.
    bool ReadyAfter(const QxSoundRequest& previous) { return IsWaiting() && sound_.ReadyAfter(previous.sound_, *this); }

    // The three below may tell the scene of an end, and the scene may destroy any request.

    /// Starts a waiting request, unless its sound is still heard on another channel; one readied that has started in
    /// the mix counts as started there. One that fails to start is over.
    void Start();
    /// Ends the request and stops its sound.
    void Stop();
    /// Ends them all, and only then tells the scene, in their order.
    static void StopAll(std::list<QxSoundRequest>& requests);

private:
    friend class QxSample;

    enum class State { Waiting, Playing, Over };

    QxSample::Report End();

    QxSample& sound_;
    State state_ = State::Waiting;
};
