#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoSubscriber.h"
#include "engine/window/LumoApplication.h"
#include "framework/data/QxDataFile.h"
#include "framework/print/QxPrintBitmap.h"
#include "framework/sound/QxSoundChannel.h"
#include "platform/display/MessageBox.h"
#include "platform/print/PrinterContext.h"
#include "platform/system/Settings.h"

namespace platform {
class SoundDriver;
}

class LumoCanvas;
class LumoError;
class LumoWinDisplay;
class QxApplication;
class QxNode;
class QxPrintDialog;
struct LumoVideoMode;

/// The one application, from its construction to its destruction.
inline QxApplication* QxCurrentApplication = nullptr;

/// Carries the script messages. It exists from the application's `init` to its destruction.
inline LumoNotifier* QxScriptDispatcher = nullptr;

/// While this is set no scene is drawn: under a message box, in the background, and from `Quit` on.
inline bool QxDrawSuspended = false;

/// The entries of the program's string table that the framework shows.
enum class QxStringId {
    NotEightBits = 1,
    NoDisplayMode = 2,
    NotInstalled = 3,
    InsertDisc = 4,
    Title = 5,
    UnexpectedError = 6,  ///< Shown in place of `EngineError` where the table lacks that.
    EngineError = 8,
    NoDataFiles = 9,
    UnexpectedErrorUnlogged = 10,  ///< In place of `UnexpectedError` where no log file could be written.
    UnusableScreen = 11,           ///< The display has pixels that no window can be drawn in.
};

/// Where a failure's detail goes: always to the log and to standard error, and in some cases into the box as well.
enum class QxDetail { Hidden, InTheBox };

/// In the texts of `NotInstalled`, `InsertDisc` and `NoDataFiles`, this stands for the settings file in which the
/// folder is to be corrected: the one that holds the value, else the user's.
inline constexpr std::string_view kQxSettingsFileMark = "{file}";

/// In any text that the application shows, this stands for the full path of the log; where no log file could be
/// written, for each path at which one was tried, a line each.
inline constexpr std::string_view kQxLogFileMark = "{log}";

enum class QxFade { In, Out };

enum class QxPrintFit { KeepProportions = 1, Stretch = 2, Scale = 3 };

enum class QxPrintResult {
    Printed = 0,
    NoPrinter = 6,
    PictureFailed = 9,  ///< The page was printed all the same.
    StartFailed = 11,
    AbortProcFailed = 13,
    EndFailed = 17,
    NoBitmap = 20,
};

/// The base of a game's application object. It opens the display, owns the current scene and routes input to it, and
/// keeps what outlives a scene: settings, data files and sounds.
///
/// A program constructs its subclass, calls `init`, calls `Run` unless `HasFailed`, and destroys it.
class QxApplication : public LumoApplication, public LumoSubscriber, public LumoPeriodical {
public:
    static constexpr int kMaxFadeSteps = 16;
    static constexpr int kSoundChannelCount = 16;

    QxApplication();
    ~QxApplication() override;

    // What the game supplies.

    /// These three name the user's settings file; the title is also the window's.
    virtual std::string GetCompanyName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetVersion() const = 0;

    /// An entry of the program's string table; empty when it has none of that number.
    virtual std::string LoadString(QxStringId id) const = 0;

    /// The window's icon; by default the host's choice.
    virtual platform::Icon LoadIcon() const { return {}; }

    /// Builds the scene of that name, whose data file is open by now. Never answers none.
    virtual std::unique_ptr<QxNode> CreateNewNode(std::string_view name) = 0;

    // Start and end.

    /// Opens the window, sets the display mode, starts the sound and reads the folders. When that fails the user has
    /// been told, the application has quit, and `HasFailed`.
    virtual void init();

    /// Asks for the disc until "common.lmr" is in the CD folder. False, and `HasFailed`, when the user gives up.
    virtual bool CheckCD();

    /// Whether the HD folder holds any of these data files. When it holds none, or is not there, the user is told, and
    /// the application `HasFailed`.
    bool CheckHD(std::span<const std::string> dataFiles);

    /// Fades out, tells the scene, and lets the main loop end after its current pass.
    virtual void Quit();

    /// Shows the error box and quits; `HasFailed` from then on.
    void QuitOnError(const LumoError& error);

    /// Shows the error box for a failure that has already ended the main loop; `HasFailed` from then on.
    void TellError(std::string_view report);

    /// Whether the program has to end because something went wrong, and the first such thing in words for a person.
    bool HasFailed() const { return failure_.has_value(); }
    std::string GetFailure() const { return failure_.value_or(""); }

    // The window.

    /// None before `init`.
    LumoWinDisplay* GetDisplay() const { return display_.get(); }

    platform::MessageBoxAnswer ShowMessage(QxStringId id,
                                           platform::MessageBoxButtons buttons = platform::MessageBoxButtons::Ok);

    /// Clears the window and draws the whole scene.
    void Repaint();

    /// Drops the keyboard and mouse messages that are waiting.
    void FlushInput();

    /// These two act only on a DirectDraw screen, and only while the program is in front.
    void RestoreGdiScreen();
    void ScreenSync();

    void ListenToMessage(LumoMessage message, void* parameter) override;

    /// Carries out a requested scene change, then services the sound channels.
    Due SpendTime() override;

    // Settings. A failure is logged, and leaves the default in `value`.

    std::error_code ReadRegistryString(std::string_view name, std::string_view defaultValue, std::string& value);
    /// A text under that name counts as read, and gives the default.
    std::error_code ReadRegistryDword(std::string_view name, uint32_t defaultValue, uint32_t& value);
    std::error_code WriteRegistryValue(std::string_view name, const platform::SettingValue& value);
    std::error_code WriteRegistryDword(std::string_view name, uint32_t value);

    /// The installation's folders, each ending in a backslash.
    const std::string& GetHDPath() const { return hdPath_; }
    const std::string& GetCDPath() const { return cdPath_; }

    // Scenes.

    /// Asks for a scene change in the application's next turn; a later request replaces an earlier one. With 0 steps
    /// nothing fades; otherwise the steps (at most 16) only set how fast the volume moves.
    virtual void GoToNode(std::string_view name, int fadeSteps = kMaxFadeSteps, bool fadeSound = false);

    /// A scene is current from the start of its construction until just before its destruction.
    QxNode* GetCurrentNode() const { return currentNode_; }
    virtual void SetCurrentNode(QxNode* node) { currentNode_ = node; }

    /// Fades the picture from or to black, and the master volume to `targetVolume`, as the last request asked.
    void Fade(QxFade direction, int targetVolume);

    // Data files. Their names are relative to the HD and the CD folder; one that would leave the folder is not found.

    /// Opens the file in both folders, or counts one more reference where it is open. Its resources are searched after
    /// those of the files that are open, or with `first` before them, and the hard disk's copy ahead of the CD's. A
    /// missing file is passed over, and a damaged one logged. Gives the copy that was tried last, if it is there.
    ///
    /// With `cache` the file is a cache file: its anims are registered, from the CD only if the hard disk's copy fails,
    /// and nothing stays open.
    QxDataFile* OpenDataFile(std::string_view name, bool first = false, bool cache = false);

    /// These two only give references back. A file stays open, and searched, until it is purged.
    void CloseDataFile(std::string_view name);
    static void ReleaseDataFile(QxDataFile* file);

    /// Closes the files that have no references.
    void PurgeDataFiles();
    void CloseAllDataFiles();

    /// The open file of that full path, in any letter case; or none.
    QxDataFile* FindDataFile(std::string_view path) const;

    /// The full path of any file: under the HD folder if it is there, else under the CD folder.
    std::optional<std::string> DataFileExists(std::string_view name) const;

    /// Each takes the resource from the first open file that has it, and gives none when no file has.
    QxResource FindResource(uint32_t type, std::string_view name) const;
    QxDataBase* FindResourceFile(uint32_t type, std::string_view name) const;

    /// These throw when the resource is damaged. What they give may be unloaded by the next load unless it is locked.
    LumoDBObject* LoadResource(uint32_t type, std::string_view name) const;
    /// With `allowBlit`, an 8-bit screen gets the 'BLIT' picture of that name if there is one.
    LumoCanvas* LoadCanvas(std::string_view name, bool allowBlit) const;

    // Sounds. Names ignore letter case. A failure is logged and never thrown; without a driver everything fails.

    /// None when sound is off or could not be started.
    platform::SoundDriver* GetSoundDriver() const { return soundDriver_.get(); }

    /// The sound of that name, loaded from the open data files if need be; or none. Unless it is referenced or queued
    /// by then, it is deleted in the application's next turn.
    QxSample* GetSound(std::string_view name, bool addReference = false, bool streamed = false);
    /// The sound of that name if it is loaded.
    QxSample* FindSound(std::string_view name) const;
    /// Adds a reference to a loaded sound, or lets go of one. False when there is no such sound.
    bool AddSoundRef(std::string_view name, bool add);

    /// Whether the sound was started or queued. Unless it is to be queued, a sound that is playing starts over.
    bool PlaySound(std::string_view name, QxSoundOptions options = {});
    /// Starts the first sound of each channel. With `retire` set, it also finds the sounds that have ended, takes them
    /// out of their queues and deletes those that nothing uses. Returns when they are next to be serviced so.
    Due ServiceChannels(bool retire);

    /// False when there is no such sound.
    bool StopSound(std::string_view name);
    bool StopSound(QxSample* sound);
    /// Stops the waiting sounds too.
    void StopChannel(int channel);
    /// These three act on the first sound of each channel. With `free` set, all sounds are deleted afterwards.
    void StopAllSounds(bool free = false);
    void PauseAllSounds();
    void ResumeAllSounds();

    /// The first sound in the channel's queue, or none.
    QxSample* ChannelSound(int channel) const;
    bool IsChannelBusy(int channel) const;
    /// Whether the sound of that name is playing.
    bool SoundStatus(std::string_view name) const;

    // Printing.

    /// None unless the canvas is 32 bits deep.
    static std::optional<QxPrintBitmap> MakePrintBitmap(LumoCanvas& canvas);

    /// Prints one landscape page on the default printer, with the footer, if any, at its bottom right. The scales
    /// count for `QxPrintFit::Scale` only.
    QxPrintResult PrintBitmap(std::optional<QxPrintBitmap> bitmap, QxPrintFit fit, int scaleX, int scaleY,
                              std::string_view documentName, std::string_view footer = {});

protected:
    /// The settings themselves, for reading without a line in the log.
    platform::Settings OpenSettings() const;

    /// Called when the old scene is gone, and right before `CreateNewNode`.
    virtual void NodeDeleted() {}
    virtual void NodeCreating() {}

    /// Called with the first scene when the command line names one.
    virtual void CommandLineNode(std::string_view /*name*/) {}

    /// Sets the display mode that suits 640 x 480 pictures of 256 colours best; throws when there is none.
    LumoVideoMode ChooseDisplayMode();

    /// Notes the failure, logs it and shows its box; `HasFailed` from then on. The text is that of the string table,
    /// the detail says what went wrong.
    void TellFailure(QxStringId id, std::string_view detail, const std::filesystem::path& settingsFile = {},
                     QxDetail shown = QxDetail::Hidden);

    /// The default printer, turned to landscape; or none.
    virtual std::unique_ptr<platform::PrinterContext> GetPrinterDC();

    /// The dialog that shows a print job's progress. Without one a job cannot be cancelled.
    virtual std::unique_ptr<QxPrintDialog> CreatePrintDialog();

private:
    void StartEngine();
    void OpenDisplay();
    void StartSound();
    /// False when the user has been told that the setting cannot be read.
    bool ReadFolder(const std::string& name, bool tryDebugPath, std::string& folder,
                    std::filesystem::path& settingsFile);
    bool IsSettingOn(std::string_view name, bool defaultValue);
    /// As `ReadRegistryString`, and names the file that held the value, usable or not; empty when none did.
    std::error_code ReadSettingText(std::string_view name, std::string_view defaultValue, std::string& value,
                                    std::filesystem::path& file);
    std::error_code LogOutcome(const platform::SettingOutcome& outcome, const char* verb, std::string_view name);
    /// The file that holds a value, else the file in which a new one belongs.
    std::filesystem::path SettingsFileToCorrect(const std::filesystem::path& holder) const;
    /// With the settings file of `kQxSettingsFileMark`, as a full path.
    std::string GetMessageText(QxStringId id, const std::filesystem::path& settingsFile = {}) const;
    /// Logs the text and the detail, then shows the text.
    platform::MessageBoxAnswer ShowText(const std::string& text,
                                        platform::MessageBoxButtons buttons = platform::MessageBoxButtons::Ok,
                                        std::string_view detail = {});
    void NoteFailure(std::string_view text, std::string_view detail);

    void RouteInput(const LumoEvent& event);
    void HandleWindowsMessage(LumoRawWindowMessage& message);
    void SetActive(bool active);

    std::optional<int> ChooseChannel(const std::string& name, const QxSoundOptions& options) const;
    void DeleteUnusedSounds();

    void SwitchNode();
    void BuildNode(const std::string& name);
    void DeleteCurrentNode();
    void Fade(QxFade direction, int targetVolume, int steps);
    void FadePalette(QxFade direction, int targetVolume, int steps);
    void FadeVolume(int targetVolume);

    std::unique_ptr<LumoWinDisplay> display_;
    bool holdsDirectDraw_ = false;  ///< Whether DirectDraw, if it runs, may be used: after start-up, while in front.
    std::unique_ptr<LumoNotifier> scriptDispatcher_;
    std::optional<std::string> failure_;

    mutable std::optional<platform::Settings> settings_;           ///< What the settings files held when last read.
    std::vector<platform::SettingsComplaint> settingsComplaints_;  ///< Those already logged, in their order.
    std::string hdPath_;
    std::string cdPath_;
    std::filesystem::path hdSettingsFile_;  ///< Where `hdPath_` was read; empty when it was not.
    std::filesystem::path cdSettingsFile_;

    QxNode* currentNode_ = nullptr;
    std::unique_ptr<QxNode> ownedNode_;  ///< The current scene, once it is fully built.
    std::string nextNodeName_;
    bool switchPending_ = false;
    int fadeSteps_ = kMaxFadeSteps;
    bool fadeSound_ = false;

    // Data files.
    QxDataFile* OpenDataFileIn(const std::string& folder, std::string_view name, bool first);
    std::vector<std::unique_ptr<QxDataFile>> dataFiles_;  ///< In the order of search.

    // Sounds. Each of these needs those before it.
    std::unique_ptr<platform::SoundDriver> soundDriver_;
    std::vector<std::unique_ptr<QxSample>> sounds_;
    std::array<QxSoundChannel, kSoundChannelCount> soundChannels_;
};
