// The body of a 'BLIT' chunk: shown, and stored again.

#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxBlitPicture.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const fuzz::Stage stage(input.choices);
    LumoMemoryStream body(input.bytes);
    QxBlitPicture picture;
    if (!fuzz::Survives([&] { picture.Read(body); })) return 0;
    stage.Show(picture);
    picture.Write(body);
    return 0;
}
