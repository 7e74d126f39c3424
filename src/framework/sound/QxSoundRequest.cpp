/*
 * Ties one play of a sound to its place in a queue. A request enters itself in its sound's list
 * when made and leaves it when destroyed, so the sound can tell whether others still count on it.
 * Ending comes in two steps, the halt and then the telling, because what is told may destroy
 * requests.
 */
#include "framework/sound/QxSoundRequest.h"

#include <algorithm>

QxSoundRequest::QxSoundRequest(QxSample& sound) : sound_(sound) {
    sound_.requests_.push_back(this);
    if (!sound_.IsStarted()) sound_.Reset();
}

QxSoundRequest::~QxSoundRequest() {
    if (sound_.readied_.request == this) {
        sound_.Unready();
        sound_.readied_ = {};
    }
    auto& others = sound_.requests_;
    std::erase(others, this);
    if (!sound_.IsStopped()) return;
    sound_.state_ = QxSample::State::Idle;
    // A play that is still to come has an end of its own to report.
    if (std::any_of(others.begin(), others.end(), [](const QxSoundRequest* other) { return other->IsWaiting(); }))
        sound_.Reset();
}

void QxSoundRequest::Start() {
    // A sound still heard elsewhere leaves this request waiting, so a later call can try again.
    if (!IsWaiting() || sound_.IsStarted()) return;
    state_ = State::Playing;
    sound_.Reset();
    if (!sound_.TookOverFor(*this) && !sound_.Play()) Stop();
}

void QxSoundRequest::Stop() { sound_.Tell(End()); }

void QxSoundRequest::StopAll(std::list<QxSoundRequest>& requests) {
    struct Ended {
        Ended(QxSample& endedSound, QxSample::Report endReport) : sound(endedSound), hold(sound), report(endReport) {}

        QxSample& sound;
        QxSample::Hold hold;
        QxSample::Report report;
    };
    // The second loop reads only this list, as the scene may destroy requests once it is told of
    // the first end.
    std::list<Ended> ends;
    for (QxSoundRequest& request : requests) ends.emplace_back(request.sound_, request.End());
    for (const Ended& ended : ends) ended.sound.Tell(ended.report);
}

QxSample::Report QxSoundRequest::End() {
    // The sound may well be playing again, for a later request.
    if (IsOver()) return QxSample::Report::None;
    state_ = State::Over;
    return sound_.Halt();
}
