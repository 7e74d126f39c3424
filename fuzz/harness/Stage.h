#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/scene/LumoRenderMode.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "sample/writers/DataFileWriter.h"

namespace fuzz {

/// A real application in a fresh scene, for the length of one input, with the props open and the clock run by hand.
///
/// The environment's FUZZ_SCREEN names the screen that it runs on: gdi8, gdi16, gdi32, dd8 (the default), dd15, dd16 or
/// dd32. Its installation is a temporary folder, which is the current one while the stage stands.
class Stage {
public:
    /// The size of the view, which is small so that frames are cheap.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    /// The render mode is the low two bits of `choices`.
    explicit Stage(uint8_t choices = 0);
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    /// Takes away whatever the input has loaded.
    ~Stage();

    QxApplication& GetApplication() const { return application_; }
    QxNode& GetScene() const { return *application_.GetCurrentNode(); }

    /// Puts a file into the installation, and gives the name that the application finds it by.
    static const char* Install(std::span<const uint8_t> bytes);
    /// Installs a data file, and opens it ahead of the props.
    void Open(const sample::DataFileWriter& file);

    /// Runs the main loop for so many frames, clicking into the view before each.
    void Run(int frames) const;

    /// Shows a picture as an element and as the background, and copies it whole, cut, blended and through masks.
    void Show(LumoCanvas& picture) const;

    /// Plays each sequence of an anim for a few frames.
    void Play(std::string_view anim) const;

private:
    const std::filesystem::path home_ = std::filesystem::current_path();
    QxApplication& application_;
    QxDataFile* file_ = nullptr;
};

}  // namespace fuzz
