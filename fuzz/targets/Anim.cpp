// An anim's resource, played: a whole 'QxA2', or a 'QxAn' whose images are pictures or a movie of either format.

#include "framework/data/QxResourceTypes.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Props.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz::kSubject;
    static const sample::AnimMovie movie = fuzz::MakeAnimMovie(/*oldFormat=*/true);

    const fuzz::Input input(data, size);
    sample::DataFileWriter file;
    file.Add(input.Chooses(2) ? kQxMovieAnimType : kQxAnimType, kSubject, {input.bytes.begin(), input.bytes.end()});
    if (input.Chooses(3)) file.Add(input.Chooses(4) ? kQxOldMovieType : kQxMovieType, kSubject, movie.bytes);
    if (input.Chooses(5)) file.Add(kQxImageSizesType, kSubject, sample::WriteImageSizes(*movie.imageSizes));

    fuzz::Stage stage(input.choices);
    stage.Open(file);
    stage.Play(kSubject);
    return 0;
}
