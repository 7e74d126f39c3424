#pragma once

#include "framework/application/QxApplication.h"
#include "platform/display/HostDisplay.h"

/// The game's application: its names, its texts and its table of scenes.
class Selvar : public QxApplication {
public:
    std::string GetCompanyName() const override { return "Dovrin"; }
    std::string GetTitle() const override { return LoadString(QxStringId::Title); }
    std::string GetVersion() const override { return "1.0"; }
    std::string LoadString(QxStringId id) const override;

    /// A name that no scene has gives the yard.
    std::unique_ptr<QxNode> CreateNewNode(std::string_view name) override;

    /// Asks for the disc, makes sure of the HD folder, prepares the game, and plays until the program quits.
    void Run() override;

    /// Opens the shared data files and asks for the first scene.
    void PrepareGame();

    /// The desktop that the settings describe, and how it is to be shown. A value out of bounds counts as missing, and
    /// the first one is described in `complaint`.
    platform::DisplaySettings ReadDisplaySettings(std::string* complaint = nullptr) const;

    /// Tells the user, in the box of a display mode that cannot be had, that the desktop's settings are wrong, and how.
    void TellBadDisplay(std::string_view complaint);
    /// Tells the user that the display cannot show the game, and why.
    void TellUnusableScreen(std::string_view reason);
};
