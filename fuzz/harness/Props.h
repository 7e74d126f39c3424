#pragma once

#include "sample/writers/DataFileWriter.h"
#include "sample/writers/MovieEncoder.h"

// Small, sound resources: what the seeds are made of, and what they find by name on the stage.

namespace fuzz {

/// The name of the resource that holds the fuzzer's bytes. A script has a second one, so that it can start itself.
inline constexpr const char* kSubject = "it";
inline constexpr const char* kTwin = "twin";

inline constexpr int kImageCount = 4;

/// Keyed, with runs, single pixels and holes.
sample::Picture MakePicture(int variant = 0);

/// `kImageCount` frames, without sound.
sample::MovieSource MakeMovie();
sample::AnimMovie MakeAnimMovie(bool oldFormat);

/// Three sequences, whose frames set off every kind of event.
sample::Anim MakeAnim();

/// The stage's background, the anims "gate" and "horse", the sounds "creak" and "neigh", the script "cue", and pictures
/// for an anim called `kSubject`.
sample::DataFileWriter MakeProps();

}  // namespace fuzz
