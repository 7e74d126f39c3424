// Writes the sample installation into the folder of the program that is to run on it.

#include <cstdio>
#include <exception>

#include "sample/installation/Installation.h"
#include "sample/writers/Bytes.h"

namespace {

// The program starts in its own folder, so the installation can be moved with it.
constexpr std::string_view kSettings = R"(# The sample installation. The user's own settings come before these.
"HD Path" = "sample/hd"
"CD Path" = "sample/cd"
"Use Debug Paths" = 0

"Full Screen" = 1
"Use DirectDraw" = 1
"Use Qx Palette Driver" = 1
"BackPageSysMem" = 0
"Sound" = 1
"Debug Display" = 0
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample <folder of the program>\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path home = argv[1];
        const sample::Folders folders = {home / "sample/hd", home / "sample/cd"};
        sample::WriteSharedFiles(folders);
        sample::WriteIntro(folders);
        sample::WriteYard(folders);
        sample::SaveFile((home / "settings.toml").native(), sample::Bytes(kSettings.begin(), kSettings.end()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample: %s\n", error.what());
        return 1;
    }
}
