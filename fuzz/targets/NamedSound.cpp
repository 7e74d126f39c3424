// A 'WAVE' resource, played from memory or streamed from its data file.

#include "fuzz/harness/Input.h"
#include "fuzz/harness/Props.h"
#include "fuzz/harness/Stage.h"
#include "tests/support/Listen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::Stage stage;
    stage.Open(sample::DataFileWriter().AddSound(fuzz::kSubject, {input.bytes.begin(), input.bytes.end()}));

    QxApplication& application = stage.GetApplication();
    // Shifts bind tighter than `&`, so loops takes bits 1 and 2 and startMs whatever lies above
    // bit 4: choices of 0xA6 give 3 loops and a start at 5 ms.
    const QxSoundOptions options{
        .loops = input.choices >> 1 & 3, .startMs = input.choices >> 5, .streamed = input.Chooses(0)};
    if (!application.PlaySound(fuzz::kSubject, options)) return 0;
    // From the second turn on, the channels serviced have already been paused and resumed.
    for (int turn = 0; turn < 3; ++turn) {
        Listen(4);
        application.ServiceChannels(true);
        application.PauseAllSounds();
        application.ResumeAllSounds();
    }
    return 0;
}
