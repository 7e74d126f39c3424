#pragma once

#include <filesystem>

namespace sample {

/// The two folders of an installation.
struct Folders {
    std::filesystem::path hd;
    std::filesystem::path cd;
};

/// "commonhd.lmr" with the effects, "common.lmr" with the music, and "debug.lmr" with the overlay's font.
void WriteSharedFiles(const Folders& folders);
void WriteIntro(const Folders& folders);
void WriteYard(const Folders& folders);

}  // namespace sample
