#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoRectElement.h"
#include "engine/scene/LumoTextElement.h"
#include "platform/system/MemoryStatus.h"

class QxApplication;
class QxNode;

/// The strip along the top of a scene that shows the frame rate and the free memory. It must go before its scene.
///
/// The scene tells it of each frame that shows something, before the frame is drawn, and it is rewritten in such a
/// frame and at no other time: so it is drawn by frames that come anyway. Were it to ask for frames of its own, it
/// would show the rate at which it asked. Its rate is that of the pictures that reached the screen between its last
/// two rewrites, the picture of the earlier rewrite among them: a frame that draws an element again with the same
/// pixels presents a changed region, but is no picture. It is rewritten twice a second at most, since a line that
/// changes with every frame can be read by nobody, and its strip would have every frame present the view from its top
/// to whatever else changed.
class QxDebugDisplay {
public:
    /// The least time between two rewrites, in milliseconds, and so the least over which the rate is taken.
    static constexpr uint32_t kRewriteTime = 500;

    /// None when the installation has no "debug.lmr", which holds the font.
    static std::unique_ptr<QxDebugDisplay> Create(QxNode& scene);

    QxDebugDisplay(const QxDebugDisplay&) = delete;
    QxDebugDisplay& operator=(const QxDebugDisplay&) = delete;
    ~QxDebugDisplay();

    /// A frame that shows something is about to be drawn at that tick, when the screen has shown that many pictures.
    /// Whether the display is to be rewritten in it.
    [[nodiscard]] bool NoteFrame(uint32_t tick, uint64_t shownPictures);

    /// In tenths of a frame a second: that of the pictures shown between its last two rewrites; before it has been
    /// rewritten twice, the rate of frames that come a frame time apart, in milliseconds.
    uint32_t GetFrameRate(uint32_t frameTime) const;

    /// The rate is in tenths of a frame a second. Only a line that reads otherwise is drawn again.
    void Update(uint32_t frameRate, const platform::MemoryStatus& memory);

private:
    /// It changes only in the frames that its scene draws for other reasons, so none need come for it.
    template <class Element>
    class Still final : public Element {
    public:
        uint32_t GetStillTime() const override { return LumoNode::kStill; }
    };

    explicit QxDebugDisplay(QxApplication& application);
    void SetUpFont();
    void LinkTo(QxNode& scene);

    QxApplication& application_;
    LumoBitmapFont font_;
    Still<LumoRectElement> strip_;
    Still<LumoTextElement> frameRateLine_;
    Still<LumoTextElement> memoryLine_;
    std::optional<uint32_t> rewrittenAt_;  ///< The tick of the last rewrite.
    uint64_t shownBefore_ = 0;             ///< The pictures shown before the last rewrite was drawn.
    std::optional<uint32_t> frameRate_;
};
