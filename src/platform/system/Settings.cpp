#include "platform/system/Settings.h"

#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Failure = SettingOutcome::Failure;

std::error_code LastError() { return {errno, std::generic_category()}; }

/// Settings are flat, so no hand writes a file that nests this deep; and the parser, which recurses for each level,
/// runs out of stack only some hundred times deeper (at about 30,000 levels, fewer under the sanitizers).
constexpr int kDeepestNesting = 100;

/// Where a string that starts at `start` ends: at its closing quote, or before the line break that cuts a one-line
/// string short. Counts the lines that it passes.
size_t EndOfString(std::string_view text, size_t start, size_t& line) {
    const char quote = text[start];
    const bool basic = quote == '"';
    const std::string_view delimiter =
        text.substr(start, 3) == std::string(3, quote) ? text.substr(start, 3) : text.substr(start, 1);
    const bool multiLine = delimiter.size() == 3;
    for (size_t at = start + delimiter.size(); at < text.size(); ++at) {
        if (text[at] == '\n') {
            if (!multiLine) return at - 1;
            ++line;
        } else if (basic && text[at] == '\\' && at + 1 < text.size()) {
            if (text[++at] == '\n') ++line;
        } else if (text.compare(at, delimiter.size(), delimiter) == 0) {
            // Up to two quotes of the text itself may stand against the closing three.
            size_t end = at + delimiter.size();
            for (int extra = 0; multiLine && extra < 2 && end < text.size() && text[end] == quote; ++extra) ++end;
            return end - 1;
        }
    }
    return text.size();
}

/// The line at which a TOML text first nests deeper than `limit`, if it does. Each part of a dotted table name or key
/// is a level, and so is each array or inline table around it; a dot in a number counts too, which is harmless.
std::optional<size_t> LineNestedTooDeep(std::string_view text, int limit) {
    int table = 0;  // the parts of the name of the current table
    int open = 0;   // the arrays and inline tables around this point
    int dots = 0;   // since the last start of a key or value
    bool inTableName = false, lineStart = true;
    size_t line = 1;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        switch (c) {
            case '\n':
                ++line;
                dots = 0;
                lineStart = true;
                continue;
            case ' ':
            case '\t':
            case '\r': continue;
            case '#': at = std::min(text.find('\n', at), text.size()) - 1; continue;
            case '"':
            case '\'': at = EndOfString(text, at, line); break;
            case '[':
                if (lineStart && open == 0) {
                    inTableName = true;
                    table = dots = 0;
                } else {
                    ++open;
                }
                break;
            case ']':
                if (inTableName && open == 0) {
                    inTableName = false;
                    table = dots + 1;
                    dots = 0;
                } else {
                    open = std::max(open - 1, 0);
                }
                break;
            case '{':
                ++open;
                dots = 0;
                break;
            case '}': open = std::max(open - 1, 0); break;
            case '=':
            case ',': dots = 0; break;
            case '.': ++dots; break;
            default: break;
        }
        lineStart = false;
        // What closes goes no deeper.
        if (c != ']' && c != '}' && table + open + dots + 1 > limit) return line;
    }
    return std::nullopt;
}

/// Fills `table` from a file. Any failure but the file's absence adds a complaint.
std::error_code Load(const fs::path& file, toml::table& table, std::vector<std::string>& complaints) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return make_error_code(std::errc::no_such_file_or_directory);
    if (!error && !is_regular_file(status)) error = make_error_code(std::errc::invalid_argument);

    std::string text;
    if (!error) {
        std::ifstream input(file, std::ios::binary);
        if (!input) error = LastError();
        text.assign(std::istreambuf_iterator<char>(input), {});
        if (input.bad()) error = make_error_code(std::errc::io_error);
    }
    if (error) {
        complaints.push_back(file.string() + ": " + error.message());
        return error;
    }

    const auto damaged = [&](size_t line, std::string_view reason) {
        complaints.push_back(file.string() + ":" + std::to_string(line) + ": " + std::string(reason));
        return make_error_code(std::errc::bad_message);
    };
    if (const std::optional<size_t> line = LineNestedTooDeep(text, kDeepestNesting))
        return damaged(*line, "nested more than " + std::to_string(kDeepestNesting) + " levels deep");
    try {
        table = toml::parse(text);
        return {};
    } catch (const toml::parse_error& damage) {
        return damaged(damage.source().begin.line, damage.description());
    }
}

std::optional<SettingValue> ToValue(const toml::node& node) {
    if (const auto* text = node.as_string()) return text->get();
    if (const auto* flag = node.as_boolean()) return uint32_t{flag->get()};
    if (const auto* number = node.as_integer()) {
        const int64_t wide = number->get();
        if (wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<uint32_t>::max())
            return static_cast<uint32_t>(wide);
    }
    return std::nullopt;
}

/// A name or a text that is not UTF-8 would come back changed, or spoil the whole file.
bool ReadsBackAs(std::string_view text, const toml::table& table) {
    try {
        return toml::parse(text) == table;
    } catch (const toml::parse_error&) {
        return false;
    }
}

/// Whenever the process or the machine stops, the file holds either its old text or all of the new one.
std::error_code Replace(const fs::path& file, std::string_view text) {
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return LastError();

    std::error_code error;
    while (!text.empty() && !error) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written >= 0)
            text.remove_prefix(static_cast<size_t>(written));
        else if (errno != EINTR)
            error = LastError();
    }
    if (!error && fsync(descriptor) != 0) error = LastError();
    if (close(descriptor) != 0 && !error) error = LastError();
    if (!error && std::rename(temporary.c_str(), file.c_str()) != 0) error = LastError();
    if (error) unlink(temporary.c_str());
    return error;
}

SettingOutcome Fail(SettingOutcome outcome, Failure failure, std::error_code error) {
    outcome.failure = failure;
    outcome.error = error;
    return outcome;
}

/// The XDG rules have a relative path in either variable ignored.
fs::path ConfigurationFolder() {
    if (const char* folder = std::getenv("XDG_CONFIG_HOME"); folder && folder[0] == '/') return folder;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return fs::path(home) / ".config";
    return {};
}

}  // namespace

Settings::Settings(fs::path userFile, fs::path installedFile)
    : userFile_(std::move(userFile)), installedFile_(std::move(installedFile)) {}

fs::path Settings::UserFile(std::string_view company, std::string_view title, std::string_view version) {
    const fs::path folder = ConfigurationFolder();
    return folder.empty() ? folder : folder / company / title / (std::string(version) + ".toml");
}

SettingOutcome Settings::Read(std::string_view name, SettingValue& value) const {
    SettingOutcome outcome;
    Failure failure = Failure::Store;
    for (const fs::path* file : {&userFile_, &installedFile_}) {
        toml::table table;
        if (Load(*file, table, outcome.complaints)) continue;
        failure = Failure::Value;
        const toml::node* node = table.get(name);
        if (!node) continue;
        outcome.file = *file;
        std::optional<SettingValue> found = ToValue(*node);
        if (!found) return Fail(std::move(outcome), Failure::Value, make_error_code(std::errc::invalid_argument));
        value = std::move(*found);
        return outcome;
    }
    return Fail(std::move(outcome), failure, make_error_code(std::errc::no_such_file_or_directory));
}

SettingOutcome Settings::Write(std::string_view name, const SettingValue& value) const {
    SettingOutcome outcome;
    if (userFile_.empty()) return Fail(outcome, Failure::Store, make_error_code(std::errc::no_such_file_or_directory));

    toml::table table;
    std::error_code error = Load(userFile_, table, outcome.complaints);
    if (error && error != std::errc::no_such_file_or_directory) return Fail(std::move(outcome), Failure::Store, error);

    // People link their settings to a file that they keep elsewhere; the link has to survive the rename.
    const fs::path file = fs::weakly_canonical(fs::absolute(userFile_), error);
    if (!error) fs::create_directories(file.parent_path(), error);
    if (error) return Fail(std::move(outcome), Failure::Store, error);

    std::visit([&](const auto& held) { table.insert_or_assign(name, held); }, value);
    std::ostringstream text;
    text << table << '\n';
    error =
        ReadsBackAs(text.str(), table) ? Replace(file, text.str()) : make_error_code(std::errc::illegal_byte_sequence);
    return error ? Fail(std::move(outcome), Failure::Value, error) : outcome;
}

}  // namespace platform
