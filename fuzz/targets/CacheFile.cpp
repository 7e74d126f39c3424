// A ".lmr.cache" file, and the anims that it brings in.

#include "fuzz/harness/Input.h"
#include "fuzz/harness/Props.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const fuzz::Stage stage(input.choices);
    stage.GetApplication().OpenDataFile(fuzz::Stage::Install(input.bytes), /*first=*/false, /*cache=*/true);
    for (const char* anim : {fuzz::kSubject, fuzz::kTwin}) stage.Play(anim);
    return 0;
}
