/*
 * Takes one sound through its plays on the driver's handle. Load makes the handle, Play starts it,
 * and Stop and Abandon both end in Halt, which marks the playing requests as over and works out
 * what the scene is still to be told. Reset makes a stopped sound idle again. A sound can also be
 * linked to follow another, and then the mixer starts it without Play, so the code asks TookOver
 * before it relies on its own state.
 */
#include "framework/sound/QxSample.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

#include "engine/core/LumoLog.h"
#include "engine/stream/LumoStream.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "framework/sound/ConvertSoundSampleRate.h"
#include "framework/sound/QxSoundRequest.h"
#include "platform/audio/SoundDriver.h"
#include "platform/system/Clock.h"

// The loop count goes to the driver as it is, so both must mean the same by this value.
static_assert(QxSoundOptions::kLoopForever == platform::kLoopForever);

QxSample::QxSample(QxApplication& application, std::string_view name) : application_(application), name_(name) {}

// Each hold, and each request in a queue, still refers to the sound and would be left dangling.
QxSample::~QxSample() { assert(requests_.empty() && holds_ == 0); }

// The whole chunk is read into memory, so the file is not needed. When memory runs out, the handle
// stays null and the result is false.
bool QxSample::Load(platform::SoundDriver& driver, LumoStream& chunk, LumoWinFileStream* /*file*/) {
    if (chunk.GetSize() == 0) {
        LumoLog("Size is 0 for sound %s.\n", name_.c_str());
        return false;
    }
    try {
        std::vector<uint8_t> image = chunk.ReadBytes(chunk.GetSize());
        // An image that cannot be converted may still be one that the driver plays.
        ConvertSoundSampleRate(image, kQxSoundRate);
        handle_ = driver.LoadSample(image);
    } catch (const std::bad_alloc&) {
        LumoLog("Can't get memory for sound %s.\n", name_.c_str());
    }
    return handle_ != nullptr;
}

void QxSample::ReleaseReference() {
    if (references_ > 0) --references_;
}

// Dropping the report of Halt is what keeps the scene from hearing of this end. Halt also marks it
// as reported, so a later Stop of the same play stays silent too.
void QxSample::Abandon() {
    references_ = 0;
    Halt();
}

void QxSample::SetOptions(const QxSoundOptions& options) {
    options_ = options;
    Unready();
}

// A failed start leaves the state and the report flag as they were.
bool QxSample::Play() {
    readied_ = {};
    PrepareToPlay();
    if (const std::error_code error = handle_->Play()) {
        LumoLog("Error starting sound %s: AIL_quick_play returned %ld.\n", name_.c_str(), long{error.value()});
        return false;
    }
    state_ = State::Started;
    endReported_ = false;
    return true;
}

// For an idle sound only the first waiting request is ended, and the others go on waiting. Halt
// still runs and moves the sound to Stopped.
void QxSample::Stop() {
    if (state_ == State::Idle) {
        const auto waiting = std::find_if(requests_.begin(), requests_.end(),
                                          [](const QxSoundRequest* request) { return request->IsWaiting(); });
        if (waiting != requests_.end()) (*waiting)->state_ = QxSoundRequest::State::Over;
    }
    Tell(Halt());
}

// A paused sound is left alone, even if it has run out, until it is resumed.
void QxSample::Update() {
    if (state_ == State::Started && IsDone()) Stop();
}

platform::Deadline QxSample::GetEndDue() const {
    if (state_ != State::Started) return platform::Deadline::Never();
    const std::optional<uint32_t> left = handle_->MillisecondsLeft();
    if (!left) return IsDone() ? platform::Deadline::Now() : platform::Deadline::Never();
    // The mixer ends a sound on its own. A device that has not yet taken the last of it is asked again a millisecond
    // later.
    return platform::Deadline::In(std::max<uint32_t>(*left, 1));
}

void QxSample::Pause() {
    if (state_ != State::Started) return;
    state_ = State::Paused;
    handle_->Pause();
}

void QxSample::Resume() {
    if (state_ != State::Paused) return;
    state_ = State::Started;
    // A sound that ran out just before the pause stays done; one that finds no voice is cut off.
    if (!IsDone() && handle_->Play()) Stop();
}

bool QxSample::IsDone() const { return handle_->GetStatus() == platform::Sound::Status::Done; }

int QxSample::GetVolume() const { return handle_->Volume(); }

void QxSample::SetVolume(int volume) { handle_->SetVolume(volume); }

// An unchanged volume leaves the pan alone too. When a volume is given, an unchanged pan means the
// centre.
void QxSample::ApplyLevels(const QxSoundOptions& options) {
    if (options.volume == QxSoundOptions::kUnchanged) return;
    handle_->SetVolume(options.volume);
    handle_->SetPan(options.pan == QxSoundOptions::kUnchanged ? platform::Sound::kCentrePan : options.pan);
}

QxSample::Report QxSample::Halt() {
    // Worked out first, because IsStarted is false once the state has changed below.
    const Report report = IsStarted() && IsDone() ? Report::RanOut : Report::CutOff;
    handle_->Stop();
    readied_ = {};
    state_ = State::Stopped;
    for (QxSoundRequest* request : requests_)
        if (request->state_ == QxSoundRequest::State::Playing) request->state_ = QxSoundRequest::State::Over;
    // Only the first halt of a play gives its report; later ones give None until Play, TookOverFor
    // or Reset clears the flag.
    return std::exchange(endReported_, true) ? Report::None : report;
}

void QxSample::Tell(Report report) {
    QxNode* scene = application_.GetCurrentNode();
    if (report == Report::None || !scene) return;
    // The scene is given a view of name_, so the sound must outlive the call.
    const Hold hold(*this);
    scene->SoundEnded(name_, report == Report::RanOut);
}

void QxSample::Reset() {
    state_ = State::Idle;
    endReported_ = false;
}

bool QxSample::ReadyAfter(QxSample& previous, const QxSoundRequest& request) {
    if (IsStarted() || &previous == this || (readied_.request && readied_.request != &request)) return false;
    // Readying again for the same pair is a no-op, so every service of a channel may ask for it.
    if (readied_.request && readied_.after == &previous) return true;
    // Unlinked first, so that the mixer cannot start it with half of its options.
    handle_->Unfollow();
    // An earlier link may have started the sound already; readied_ then stays, for TookOverFor to
    // find.
    if (handle_->TookOver()) return false;
    PrepareToPlay();
    handle_->Follow(*previous.handle_);
    readied_ = {&request, &previous};
    return true;
}

// Brings the state to where Play would have left it, since the mixer made this start on its own.
bool QxSample::TookOverFor(const QxSoundRequest& request) {
    if (readied_.request != &request || !handle_->TookOver()) return false;
    readied_ = {};
    state_ = State::Started;
    endReported_ = false;
    return true;
}

void QxSample::Unready() {
    if (!readied_.request) return;
    // Once unlinked, the sound can no longer be started by the mixer, so the answer of TookOver is
    // final. If it did start, readied_ is kept for TookOverFor.
    handle_->Unfollow();
    if (handle_->TookOver()) return;
    readied_ = {};
}

void QxSample::PrepareToPlay() {
    ApplyLevels(options_);
    // A negative start position counts as the beginning.
    handle_->SetPositionMs(std::max(options_.startMs, 0));
    handle_->SetLoopCount(options_.loops);
}
