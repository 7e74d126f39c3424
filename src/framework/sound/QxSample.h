#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/sound/QxSoundOptions.h"
#include "platform/system/Deadline.h"

namespace platform {
class Sound;
class SoundDriver;
}  // namespace platform

class LumoStream;
class LumoWinFileStream;
class QxApplication;
class QxSoundRequest;

/// A named sound, played from memory. The application owns it, and deletes it in the first turn in which nothing uses
/// it. There is one of each name, so it is heard on one channel at a time.
///
/// Whatever stops a sound tells the current scene last of all, so the scene may ask for any sound from `SoundEnded`.
class QxSample {
public:
    /// Keeps a sound from being deleted while the scene, which may do anything, is told about it.
    class Hold {
    public:
        explicit Hold(QxSample& sound) : sound_(sound) { ++sound_.holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { --sound_.holds_; }

    private:
        QxSample& sound_;
    };

    QxSample(QxApplication& application, std::string_view name);
    QxSample(const QxSample&) = delete;
    QxSample& operator=(const QxSample&) = delete;
    virtual ~QxSample();

    /// Loads the sound from a chunk that was just opened in the data file `file`, if it is a file. Everything below
    /// but the name and the references needs a loaded sound.
    virtual bool Load(platform::SoundDriver& driver, LumoStream& chunk, LumoWinFileStream* file);

    /// The very text that `QxNode::SoundEnded` is given.
    const std::string& GetName() const { return name_; }

    /// One for each place in a queue and each reference.
    int GetUseCount() const { return static_cast<int>(requests_.size()) + references_; }
    bool IsInUse() const { return GetUseCount() > 0 || holds_ > 0 || IsStarted(); }
    void AddReference() { ++references_; }
    /// Without a reference to let go of, nothing happens.
    void ReleaseReference();
    /// Lets go of every reference, and ends the sound without a word to the scene.
    void Abandon();

    /// The loops, volume, pan and start position of the plays to come. A play readied with the options before is
    /// readied again, unless it has started.
    void SetOptions(const QxSoundOptions& options);

    /// Starts the sound, from the beginning if it is playing. A failure is logged.
    bool Play();
    /// Ends the play that is under way or else the one that has waited longest, and tells the scene, once.
    void Stop();
    /// Stops a sound that has run out.
    void Update();
    /// When a sound that plays runs out, as far as the driver can tell now, and at once for one that has; never for one
    /// that loops without end or has not started.
    platform::Deadline GetEndDue() const;
    /// These two act only on a sound that has started.
    void Pause();
    void Resume();

    /// From `Play` to `Stop`.
    bool IsStarted() const { return state_ == State::Started || state_ == State::Paused; }
    /// From `Stop` until the sound leaves its queue or is asked for again.
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsPlaying() const { return state_ == State::Started && !IsDone(); }
    /// Whether the driver has nothing of this sound left to play.
    bool IsDone() const;

    int GetVolume() const;
    void SetVolume(int volume);

protected:
    virtual void ApplyLevels(const QxSoundOptions& options);

    std::unique_ptr<platform::Sound> handle_;

private:
    friend class QxSoundRequest;

    enum class State { Idle, Started, Paused, Stopped };
    /// What the scene is still to be told of an end.
    enum class Report { None, CutOff, RanOut };

    Report Halt();
    void Tell(Report report);
    void Reset();

    /// Readies the sound to play for `request` from the frame after the last one of `previous`, with the options of
    /// `Play`, when `previous` runs out. False when it cannot be, since it has started, is readied for another
    /// request, or is `previous` itself.
    bool ReadyAfter(QxSample& previous, const QxSoundRequest& request);
    /// Whether the play readied for `request` has started; it counts as started by `Play` then.
    bool TookOverFor(const QxSoundRequest& request);
    /// Undoes the readying, unless the play has started.
    void Unready();
    /// Gives the driver the options of a play to come.
    void PrepareToPlay();

    QxApplication& application_;
    const std::string name_;
    QxSoundOptions options_;
    State state_ = State::Idle;
    bool endReported_ = false;
    /// Its places in the queues, in the order in which they were asked for.
    std::vector<QxSoundRequest*> requests_;
    /// The request for which the sound is readied to follow another, and that other; none when it is not.
    struct Readied {
        const QxSoundRequest* request = nullptr;
        const QxSample* after = nullptr;
    } readied_;
    int references_ = 0;
    int holds_ = 0;
};
