/*
 * Reads and writes the program's named settings and reports what goes wrong with them. Each read
 * or write goes through the Settings object from OpenSettings, and its outcome passes through
 * LogOutcome, which logs it and hands back its error code. LogOutcome also gathers the complaints
 * about damaged files in settingsComplaints_, from which ReadFolder later fills its message box.
 * The readers fall back on the caller's default when no value of the wanted type was found.
 */
#include <algorithm>

#include "engine/core/LumoLog.h"
#include "framework/application/QxApplication.h"

namespace {

using Failure = platform::SettingOutcome::Failure;

/// Beside the program, whose entry point makes that the current folder.
constexpr std::string_view kInstalledSettings = "settings.toml";

}  // namespace

std::error_code QxApplication::ReadRegistryString(std::string_view name, std::string_view defaultValue,
                                                  std::string& value) {
    std::filesystem::path ignored;
    return ReadSettingText(name, defaultValue, value, ignored);
}

std::error_code QxApplication::ReadSettingText(std::string_view name, std::string_view defaultValue, std::string& value,
                                               std::filesystem::path& file) {
    platform::SettingValue found;
    platform::SettingOutcome outcome = OpenSettings().Read(name, found);
    file = outcome.file;
    const auto* text = std::get_if<std::string>(&found);
    // A value that was read but is not text, such as a number, counts as a failure too, so the
    // caller gets the default together with an error.
    if (!outcome.error && !text) {
        outcome.failure = Failure::Value;
        outcome.error = make_error_code(std::errc::invalid_argument);
    }
    value = text ? *text : defaultValue;
    return LogOutcome(outcome, "read", name);
}

std::error_code QxApplication::ReadRegistryDword(std::string_view name, uint32_t defaultValue, uint32_t& value) {
    // Starts out as the default, so a read that leaves it alone yields the default as well.
    platform::SettingValue found = defaultValue;
    const platform::SettingOutcome outcome = OpenSettings().Read(name, found);
    const auto* number = std::get_if<uint32_t>(&found);
    value = number ? *number : defaultValue;
    return LogOutcome(outcome, "read", name);
}

std::error_code QxApplication::WriteRegistryValue(std::string_view name, const platform::SettingValue& value) {
    return LogOutcome(OpenSettings().Write(name, value), "set", name);
}

std::error_code QxApplication::WriteRegistryDword(std::string_view name, uint32_t value) {
    return WriteRegistryValue(name, value);
}

// The error is dropped here because the read gives the default in its place. A default of true
// becomes 1, and a stored 2 counts as on just like 1.
bool QxApplication::IsSettingOn(std::string_view name, bool defaultValue) {
    uint32_t value = 0;
    ReadRegistryDword(name, defaultValue, value);
    return value != 0;
}

platform::Settings QxApplication::OpenSettings() const {
    // The user's folder is looked up each time, the files only when they change.
    std::filesystem::path user = platform::Settings::UserFile(GetCompanyName(), GetTitle(), GetVersion());
    if (!settings_ || settings_->GetUserFile() != user) settings_.emplace(std::move(user), kInstalledSettings);
    return *settings_;
}

std::filesystem::path QxApplication::SettingsFileToCorrect(const std::filesystem::path& holder) const {
    if (!holder.empty()) return holder;
    // The user's file comes first, so a value put there holds whatever the installation's says.
    std::filesystem::path user = platform::Settings::UserFile(GetCompanyName(), GetTitle(), GetVersion());
    return user.empty() ? std::filesystem::path(kInstalledSettings) : user;
}

std::error_code QxApplication::LogOutcome(const platform::SettingOutcome& outcome, const char* verb,
                                          std::string_view name) {
    for (const platform::SettingsComplaint& complaint : outcome.complaints) {
        // A complaint already in the list is passed over, so reading ten settings from one damaged
        // file logs its fault once.
        if (std::ranges::find(settingsComplaints_, complaint) != settingsComplaints_.end()) continue;
        settingsComplaints_.push_back(complaint);
        LumoLog("Error in settings file %s\n", complaint.Text().c_str());
    }
    // A value that a damaged file may have held is missing for that reason alone, which has been told.
    if (!outcome.complaints.empty() && outcome.error == std::errc::no_such_file_or_directory) return outcome.error;

    if (outcome.failure == Failure::Store) LumoLog("Unable to open registry key: %d\n", outcome.error.value());
    // The name is a view that need not end in a NUL, so %s gets a string copy, which lives until
    // the call is over.
    if (outcome.failure == Failure::Value)
        LumoLog("Unable to %s \"%s\" registry key: %d\n", verb, std::string(name).c_str(), outcome.error.value());
    return outcome.error;
}
