#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace platform {

/// A setting is a 32-bit number or a text. In a file, `true` and `false` also serve as 1 and 0.
using SettingValue = std::variant<uint32_t, std::string>;

/// Why a settings file that is there could not be used.
struct SettingsComplaint {
    std::filesystem::path file;
    size_t line = 0;    ///< From 1; 0 when the file could not be read at all.
    size_t column = 0;  ///< From 1; 0 when it is not known.
    std::string reason;

    /// "file:line:column: reason", leaving out the numbers that are not known.
    std::string Text() const;
    bool operator==(const SettingsComplaint&) const = default;
};

/// What became of reading or writing one setting.
struct SettingOutcome {
    enum class Failure {
        None,
        Store,  ///< No settings file could be used.
        Value,  ///< The value is missing or unusable, or could not be written.
    };

    Failure failure = Failure::None;
    std::error_code error;
    /// For a read, the file that had the value, usable or not; empty when neither had it.
    std::filesystem::path file;
    /// Each file that is there and could not be used, whatever the outcome.
    std::vector<SettingsComplaint> complaints;
};

/// A program's named settings, kept in two TOML files: the user's own, which alone is written, and behind it the one
/// that came with the installation. Each file is read once and again only when it has changed on disk, so that a read
/// sees what the files hold at that moment. Copies share what has been read, and are used from one thread.
class Settings {
public:
    /// An empty `userFile` means that the user has no place for settings.
    Settings(std::filesystem::path userFile, std::filesystem::path installedFile);

    /// `company/title/version.toml` under the user's configuration folder; empty when there is no such folder.
    static std::filesystem::path UserFile(std::string_view company, std::string_view title, std::string_view version);

    /// Takes the value from the first file that has it. `value` is left alone on failure.
    SettingOutcome Read(std::string_view name, SettingValue& value) const;

    /// Replaces the user's file in one step, keeping its other values. A file that cannot be understood is left as it
    /// is, and the write fails.
    SettingOutcome Write(std::string_view name, const SettingValue& value) const;

    const std::filesystem::path& GetUserFile() const { return userFile_; }

private:
    struct Snapshots;

    std::filesystem::path userFile_;
    std::filesystem::path installedFile_;
    std::shared_ptr<Snapshots> snapshots_;
};

}  // namespace platform
