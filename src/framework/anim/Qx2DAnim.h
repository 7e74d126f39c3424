#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LumoNotifier.h"
#include "engine/scene/LumoAnimElement.h"
#include "framework/anim/QxAnimShare.h"

class QxAnimFrame;
class QxAnimLoader;
class QxAnimMovie;
class QxApplication;
class QxDataBase;
class QxFileStream;
class QxNode;
struct QxAnimHeader;

/// A named anim, whose images are stored pictures or the frames of a movie, and whose frames can set off events. Scenes
/// get theirs from `QxNode::CreateAnim`.
///
/// It stays on a frame that has the stop mark. A sequence that runs out without one, as even a looping sequence of a
/// single frame does, hides the anim. Its subscribers hear `kAnimEnded` in both cases and `kAnimCue` at a cue, each
/// with the anim, and its hot-spot ID with the `LumoSceneMouse` of a left press on it.
class Qx2DAnim : public LumoAnimElement, public LumoNotifier {
public:
    /// Loads the 'QxA2' or else the 'QxAn' resource of that name: from the application's data files or, as a 'QxAn'
    /// only, from `database`. With `cacheStream`, which stands at a record's signature, the movie is read from there.
    ///
    /// Throws LumoError when the resource is missing or damaged, or the anims have used up their memory. One of a newer
    /// format, or whose movie cannot be opened, gives an anim without sequences.
    Qx2DAnim(QxApplication* application, std::string_view name, QxNode* owner = nullptr, QxDataBase* database = nullptr,
             QxFileStream* cacheStream = nullptr);
    ~Qx2DAnim() override;

    uint32_t GetStillTime() const override { return StillTimeAs<Qx2DAnim>(GetAnimStillTime()); }

    /// A script that waits for the anim knows it by this very text.
    const std::string& GetName() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    /// The scene that hears of the anim's events. Without one, selecting a sequence sets off none.
    QxNode* GetOwner() const { return owner_; }
    void SetOwner(QxNode* scene) { owner_ = scene; }

    /// 0 for none.
    int32_t GetHotSpotID() const { return hotSpotId_; }
    void SetHotSpotID(int32_t id) { hotSpotId_ = id; }

    /// Until the next `SetSequence`.
    bool IsStopped() const { return stopped_; }

    /// Shows the anim, and gives it the sequence's depth and looping. An index that it has no sequence for is ignored.
    void SetSequence(int index, bool restart) override;
    bool SetSequenceFrame(int index, int position) override;
    bool NextFrame(bool resetTime) override;

    /// A resume that no pause went before is ignored.
    void SetPaused(bool paused) override;
    void PauseAndHide();

    /// Makes the middle of the current picture the point by which every frame is placed, and moves that to (0, 0).
    void CenterOrigin();

    void HitTest(LumoSceneMouse& mouse) override;

private:
    struct SequenceTraits {
        bool loops = false;
        uint16_t depth = 0;
    };

    void Load(QxAnimLoader loader);
    void LoadVersion1(const QxAnimLoader& loader, const QxAnimHeader& header);
    void LoadVersion2(QxAnimLoader& loader, const QxAnimHeader& header);
    template <class Prepare>
    void AddSequences(const QxAnimHeader& header, const Prepare& prepare);

    const QxAnimFrame* GetAnimFrame() const;
    /// Returns whether the frame has the stop mark.
    bool HandleFrameEvent();
    void ShowOtherAnim(const std::string& name, int sequence) const;
    void ReportStop();

    QxAnimShare share_;
    std::string name_;
    QxNode* owner_;
    int32_t hotSpotId_ = 0;
    bool stopped_ = false;
    bool keepsDepth_ = false;
    std::vector<SequenceTraits> sequenceTraits_;
    std::unique_ptr<QxAnimMovie> movie_;  ///< None for an anim of pictures.
};
