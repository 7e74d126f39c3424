#pragma once

#include "framework/scene/QxNode.h"

/// The yard. All that happens in it comes from its data files: it starts the script of its own name, and for a press on
/// an anim the script of that anim's name. The anim "pointer" follows the mouse, and Escape quits.
class YardNode : public QxNode {
public:
    static constexpr std::string_view kName = "yard";
    /// Holds the movies of some of the yard's anims.
    static constexpr std::string_view kCacheFile = "yard.lmr.cache";

    explicit YardNode(QxApplication& application);

    void Start() override;
    void Leave(std::string_view nextName) override;
    void HotSpotPressed(const LumoSceneMouse& mouse) override;
    void KeyDown(const LumoEvent& event) override;
    Due SpendTime() override;

private:
    static void FollowMouse();
};
