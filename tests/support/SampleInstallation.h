#pragma once

#include <filesystem>
#include <string>

#include "platform/drawing/Geometry.h"
#include "platform/system/Process.h"
#include "sample/art/Landscape.h"
#include "support/Files.h"

/// Copies the sample installation from beside the test program into the test's folder.
inline void InstallSample() {
    const std::filesystem::path built = platform::ProgramFile().parent_path();
    std::filesystem::copy(built / "sample", "sample", std::filesystem::copy_options::recursive);
    std::filesystem::copy(built / "settings.toml", "settings.toml");
}

/// Lines of TOML that come before those of the installation.
inline void WriteUserSettings(const std::string& lines) { WriteText("config/Dovrin/Paddock/1.0.toml", lines); }

constexpr platform::Point Within(sample::Vec place, int x, int y) {
    return {static_cast<int>(place.x) + x, static_cast<int>(place.y) + y};
}

// Points of the yard that their figures cover in every pose.
inline constexpr platform::Point kOnTheHorse = Within(sample::kHorsePlace, 140, 120);
inline constexpr platform::Point kOnTheHen = Within(sample::kHenPlace, 30, 38);
inline constexpr platform::Point kOnTheBell = Within(sample::kBellPlace, 26, 14);
inline constexpr platform::Point kOnTheSignpost = Within(sample::kSignpostPlace, 20, 30);
