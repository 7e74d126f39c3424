// The body of a 'Wave' chunk, played by the generic or the mixing sound manager.

#include "engine/sound/LumoDXSoundManager.h"
#include "engine/sound/LumoSound.h"
#include "engine/sound/LumoSoundChannel.h"
#include "engine/stream/LumoMemoryStream.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Stage.h"
#include "tests/support/Listen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    // The choices steer the sound manager here, so the stage keeps its default render mode.
    const fuzz::Stage stage;
    LumoSoundManager::Set(input.Chooses(0) ? std::make_unique<LumoDXSoundManager>()
                                           : std::make_unique<LumoSoundManager>());
    LumoSoundManager& manager = *LumoSoundManager::Get();

    LumoMemoryStream body(input.bytes);
    LumoSound sound;
    if (!fuzz::Survives([&] { sound.Read(body); })) return 0;
    if (input.Chooses(1)) fuzz::Survives([&] { manager.SetPrimaryFormat(sound); });

    // With a single channel, the second Play has to queue behind the first.
    manager.SetChannelCount(1);
    LumoSoundChannel& channel = *manager.GetChannel(0);
    channel.Play(sound, /*queue=*/false, /*loop=*/input.Chooses(2));
    channel.Play(sound, /*queue=*/true, /*loop=*/false);
    for (int turn = 0; turn < 3; ++turn) {
        Listen(4);
        channel.SpendTime();
        channel.GetPlayTime();
    }
    // Takes the channel away while the sound that it was given still exists; the reference to it
    // is dead from here on.
    manager.SetChannelCount(0);
    // Undoes what SetPrimaryFormat may have set, so that the next input does not inherit it.
    platform::SetOutputFormat({});
    return 0;
}
