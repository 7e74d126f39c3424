// An 'SCR ' resource, run in a scene with anims, sounds and other scripts to act on.

#include "engine/core/LumoScope.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/script/QxScriptExecutor.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Props.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cap on steps: a dozen slices, each of a dozen natives at most.
    constexpr int kSlices = 12;
    const LumoScopedValue work(QxScriptMaxSliceWork, 12 * QxScriptExecutor::kWorkOfCall);

    const fuzz::Input input(data, size);
    const sample::Bytes image(input.bytes.begin(), input.bytes.end());
    fuzz::Stage stage(input.choices);
    stage.Open(
        sample::DataFileWriter().Add(kQxScriptType, fuzz::kSubject, image).Add(kQxScriptType, fuzz::kTwin, image));
    if (stage.GetScene().StartScript(fuzz::kSubject)) stage.Run(kSlices);
    return 0;
}
