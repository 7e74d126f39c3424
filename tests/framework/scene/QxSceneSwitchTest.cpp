#include "engine/core/LumoWindowState.h"
#include "framework/FrameworkFixture.h"
#include "platform/audio/SoundDriver.h"
#include "platform/display/Input.h"
#include "platform/system/Clock.h"
#include "support/Errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr uint8_t kStableIndex = 150;

class SceneSwitchScreenTest : public FrameworkScreenTest {};

TEST_P(SceneSwitchScreenTest, TellsEverybodyInOrderAndShowsTheNewScene) {
    Enter("yard");
    EXPECT_EQ(IndexAt(0, 0), kBackgroundIndex);
    SceneFile("stable", kStableIndex).Save("cd/stable.lmr");
    events_.On("Created stable", [&] {
        EXPECT_EQ(App().FindDataFile("hd\\yard.lmr"), nullptr);
        EXPECT_EQ(ColorAt(320, 240), platform::kBlack);
        platform::user::Click({5, 5});
        platform::user::PressKey(platform::Key::Escape);
    });

    App().GoToNode("nowhere");
    App().GoToNode("stable");
    EXPECT_THAT(events_.Take(), IsEmpty());
    RunFor(2000);

    EXPECT_THAT(events_.Take(), ElementsAre("Leave stable", "Deleted yard", "NodeDeleted", "NodeCreating",
                                            "Created stable", "Start stable"));
    EXPECT_EQ(IndexAt(0, 0), kStableIndex);
    EXPECT_EQ(IndexAt(639, 479), kStableIndex);
    EXPECT_THAT(ReadLog(), HasSubstr("Node \"stable\" created in 0 milliseconds.\n"));
}

RUN_ON_EVERY_SCREEN(SceneSwitchScreenTest);

}  // namespace
