#include "platform/system/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <span>
#include <sstream>
#include <utility>

#include "platform/system/ShownText.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Failure = SettingOutcome::Failure;

std::error_code LastError() { return {errno, std::generic_category()}; }

/// Settings are flat, so no hand writes a file that nests this deep; and the parser, which recurses for each level,
/// runs out of stack only some hundred times deeper (at about 30,000 levels, fewer under the sanitizers).
constexpr int kDeepestNesting = 100;
/// What a settings file is read in at a time.
constexpr size_t kReadSize = 64 * 1024;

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
    // For each array and inline table around this point, the parts of the key that holds it but the last, for which
    // the bracket itself stands.
    std::vector<int> heldBy;
    int open = 0;     // the levels of `heldBy`
    int dots = 0;     // since the last start of a key or value
    int keyDots = 0;  // those of the key whose value this is
    bool inTableName = false, lineStart = true;
    size_t line = 1;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        switch (c) {
            case '\n':
                ++line;
                dots = keyDots = 0;
                lineStart = true;
                continue;
            case ' ':
            case '\t':
            case '\r': continue;
            case '#': at = std::min(text.find('\n', at), text.size()) - 1; continue;
            case '"':
            case '\'': at = EndOfString(text, at, line); break;
            case '[':
                if (lineStart && heldBy.empty()) {
                    inTableName = true;
                    table = dots = 0;
                    break;
                }
                [[fallthrough]];
            case '{':
                heldBy.push_back(keyDots);
                open += keyDots + 1;
                dots = keyDots = 0;
                break;
            case ']':
                if (inTableName && heldBy.empty()) {
                    inTableName = false;
                    table = dots + 1;
                    dots = 0;
                    break;
                }
                [[fallthrough]];
            case '}':
                if (!heldBy.empty()) {
                    open -= heldBy.back() + 1;
                    heldBy.pop_back();
                }
                dots = keyDots = 0;
                break;
            case '=':
                keyDots = dots;
                dots = 0;
                break;
            case ',': dots = keyDots = 0; break;
            case '.': ++dots; break;
            default: break;
        }
        lineStart = false;
        // What closes goes no deeper.
        if (c != ']' && c != '}' && table + open + dots + 1 > limit) return line;
    }
    return std::nullopt;
}

/// A key as a reader writes it.
std::string ShownKey(std::span<const std::string> parts) {
    std::string shown = "\"";
    for (const std::string& part : parts) shown += (shown.size() > 1 ? "." : "") + part;
    return shown + '"';
}

/// The parts of the one key or table name that a TOML text of its own defines.
std::vector<std::string> KeyOf(std::string_view text) {
    std::vector<std::string> parts;
    try {
        const toml::table table = toml::parse(text);
        for (const toml::table* level = &table; level && level->size() == 1; level = level->begin()->second.as_table())
            parts.emplace_back(level->begin()->first.str());
    } catch (const toml::parse_error&) {
    }
    return parts;
}

/// Where a key that is written from `start` on ends: at its `=`, outside the quotes of its parts.
size_t EndOfKey(std::string_view line, size_t start) {
    for (size_t at = start; at < line.size(); ++at) {
        if (line[at] == '=') return at;
        if (line[at] == '"' || line[at] == '\'') {
            size_t ignored = 0;
            at = EndOfString(line, at, ignored);
        }
    }
    return line.size();
}

/// The node that `key` names below `table`, or its deepest part that is there; array tables count by their last.
const toml::node* Deepest(const toml::table& table, std::span<const std::string> key, size_t& found) {
    const toml::node* node = &table;
    for (found = 0; found < key.size(); ++found) {
        const toml::table* level = node->as_table();
        if (const toml::array* array = node->as_array(); array && !array->empty()) level = array->back().as_table();
        const toml::node* next = level ? level->get(key[found]) : nullptr;
        if (!next) break;
        node = next;
    }
    return found ? node : nullptr;
}

size_t ColumnAt(std::string_view line, size_t at) {
    // Counted in characters, as the parser counts them.
    return 1 + static_cast<size_t>(
                   std::ranges::count_if(line.substr(0, at), [](char byte) { return !ContinuesACharacter(byte); }));
}

/// The name of the table that a text, read as `table`, ends in: that of the last line that names one.
std::vector<std::string> LastTableName(std::string_view text, const toml::table& table) {
    for (size_t end = text.size(), number = static_cast<size_t>(std::ranges::count(text, '\n')); end > 0; --number) {
        const size_t newline = end > 1 ? text.rfind('\n', end - 2) : std::string_view::npos;
        const size_t begin = newline == std::string_view::npos ? 0 : newline + 1;
        const std::string_view line = text.substr(begin, end - begin);
        end = begin;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '[') continue;
        // A line of an array that starts with a bracket names no table, and is not there under its name.
        std::vector<std::string> name = KeyOf(line);
        size_t found = 0;
        const toml::node* node = name.empty() ? nullptr : Deepest(table, name, found);
        if (node && found == name.size() && node->is_array()) node = &node->as_array()->back();
        if (node && found == name.size() && node->source().begin.line == number) return name;
    }
    return {};
}

/// Says in words of its own which key a file sets twice, and where it was set first. The parser's words for it give
/// the key as it happened to be read, quotes, blanks and all.
void DescribeSetTwice(std::string_view text, const toml::parse_error& damage, SettingsComplaint& complaint) {
    complaint.reason = "a key or table is set a second time";
    const size_t line = damage.source().begin.line;
    size_t lineStart = 0;
    for (size_t n = 1; n < line && lineStart != std::string_view::npos; ++n) {
        lineStart = text.find('\n', lineStart);
        if (lineStart != std::string_view::npos) ++lineStart;
    }
    if (lineStart == std::string_view::npos) return;
    const std::string_view lineText = text.substr(lineStart, text.find('\n', lineStart) - lineStart);
    const size_t keyStart = lineText.find_first_not_of(" \t");
    if (keyStart == std::string_view::npos) return;

    // Within an inline table, which stands on one line, the key is the last before the place of the damage.
    const size_t damageAt = std::min<size_t>(damage.source().begin.column - 1, lineText.size());
    const bool header = lineText[keyStart] == '[';
    size_t start = keyStart;
    if (!header && lineText.find('{', EndOfKey(lineText, keyStart)) < damageAt) {
        const size_t equals = lineText.rfind('=', damageAt - 1);
        start = lineText.find_first_not_of(" \t", lineText.find_last_of("{,", equals) + 1);
    }
    if (start == std::string_view::npos) return;
    const std::string_view keyText =
        header ? lineText.substr(start) : lineText.substr(start, EndOfKey(lineText, start) - start);
    std::vector<std::string> key = KeyOf(header ? keyText : std::string(keyText) + "= 0");
    if (key.empty()) return;
    complaint.column = ColumnAt(lineText, start);
    complaint.reason = ShownKey(key) + " is set a second time";
    if (start != keyStart) {
        complaint.reason += "; it was first set earlier on the same line";
        return;
    }

    // Else it was set before this line, below the table whose name stands last before it.
    toml::table before;
    try {
        before = toml::parse(text.substr(0, lineStart));
    } catch (const toml::parse_error&) {
        return;
    }
    if (!header) {
        const std::vector<std::string> table = LastTableName(text.substr(0, lineStart), before);
        key.insert(key.begin(), table.begin(), table.end());
        complaint.reason = ShownKey(key) + " is set a second time";
    }
    size_t found = 0;
    if (const toml::node* first = Deepest(before, key, found)) {
        const std::string firstLine = std::to_string(first->source().begin.line);
        if (found == key.size())
            complaint.reason += "; it was first set on line " + firstLine;
        else
            complaint.reason = ShownKey(std::span(key).first(found)) + ", set on line " + firstLine +
                               ", cannot also hold " + ShownKey(key);
    }
}

/// The parser's words for what is wrong, as a reader should see them.
SettingsComplaint Describe(const fs::path& file, std::string_view text, const toml::parse_error& damage) {
    SettingsComplaint complaint{file, damage.source().begin.line, damage.source().begin.column,
                                std::string(damage.description())};
    const std::string_view reason = damage.description();
    if (reason.find("cannot redefine existing") != std::string_view::npos ||
        reason.find("cannot insert '") != std::string_view::npos)
        DescribeSetTwice(text, damage, complaint);
    else if (reason.ends_with("could not determine value type"))
        complaint.reason = "the value is not a number, a text in quotes, true or false";
    return complaint;
}

/// What tells one state of a file from another without reading it. A rewrite in place keeps the inode, and may keep
/// the size and, through a tool that puts it back, the time of modification; the time of change moves with any of
/// these, in the ticks of the kernel's coarse clock.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;  ///< In nanoseconds.
    int64_t changed = 0;

    explicit Stamp(const struct stat& status)
        : device(status.st_dev),
          inode(status.st_ino),
          size(status.st_size),
          modified(Nanoseconds(status.st_mtim)),
          changed(Nanoseconds(status.st_ctim)) {}
    bool operator==(const Stamp&) const = default;

    static int64_t Nanoseconds(const timespec& time) { return time.tv_sec * int64_t{1'000'000'000} + time.tv_nsec; }
};

/// Whether any change after this moment gives the file another stamp: not while the tick in which it last changed
/// lasts, for a change within it would be stamped alike. File systems that keep coarser times than that clock (FAT
/// keeps two seconds) could still hide a rewrite of the same size within one of their ticks.
bool StampWillMove(const Stamp& stamp) {
    timespec now{};
    return clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && stamp.changed < Stamp::Nanoseconds(now);
}

/// What one file held when it was last read.
struct Snapshot {
    std::optional<Stamp> stamp;  ///< None when the next read has to look again.
    std::error_code error;       ///< Why there is no table, if there is none.
    std::optional<SettingsComplaint> complaint;
    toml::table table;
};

/// A descriptor that is closed at the end of its scope.
class OpenFile {
public:
    explicit OpenFile(const fs::path& file) : descriptor_(open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

std::error_code ReadWhole(int descriptor, std::string& text) {
    for (char buffer[kReadSize];;) {
        const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
        if (read == 0) return {};
        if (read > 0)
            text.append(buffer, static_cast<size_t>(read));
        else if (errno != EINTR)
            return LastError();
    }
}

/// Reads a file into `snapshot`, with the stamp that it had while it was read, if that is sure to change with it.
void ReadSnapshot(const fs::path& file, Snapshot& snapshot) {
    snapshot = {};
    const auto fail = [&](std::error_code error) {
        snapshot.error = error;
        snapshot.complaint = SettingsComplaint{.file = file, .reason = error.message()};
    };
    const OpenFile input(file);
    struct stat before {};
    if (input.Get() < 0 || fstat(input.Get(), &before) != 0) {
        if (errno != ENOENT) return fail(LastError());
        snapshot.error = make_error_code(std::errc::no_such_file_or_directory);
        return;
    }
    if (!S_ISREG(before.st_mode)) return fail(make_error_code(std::errc::invalid_argument));
    std::string text;
    text.reserve(static_cast<size_t>(before.st_size));
    if (const std::error_code error = ReadWhole(input.Get(), text)) return fail(error);

    // A file that changed while it was read, or may change unseen, is read again the next time.
    struct stat after {};
    if (fstat(input.Get(), &after) == 0 && Stamp(after) == Stamp(before) && StampWillMove(Stamp(before)))
        snapshot.stamp = Stamp(before);

    const auto damaged = [&](SettingsComplaint complaint) {
        snapshot.error = make_error_code(std::errc::bad_message);
        snapshot.complaint = std::move(complaint);
    };
    if (const std::optional<size_t> line = LineNestedTooDeep(text, kDeepestNesting))
        return damaged({file, *line, 0, "nested more than " + std::to_string(kDeepestNesting) + " levels deep"});
    try {
        snapshot.table = toml::parse(text);
    } catch (const toml::parse_error& damage) {
        damaged(Describe(file, text, damage));
    }
}

/// The snapshot of a file as it is now: read again only when the file may have changed since.
const Snapshot& Refresh(const fs::path& file, Snapshot& snapshot) {
    struct stat status {};
    if (file.empty() || stat(file.c_str(), &status) != 0) {
        // Looking for a file that is not there costs what looking at its stamp does.
        if (file.empty() || errno == ENOENT || errno == ENOTDIR) {
            snapshot = {};
            snapshot.error = make_error_code(std::errc::no_such_file_or_directory);
            return snapshot;
        }
    } else if (snapshot.stamp == Stamp(status)) {
        return snapshot;
    }
    ReadSnapshot(file, snapshot);
    return snapshot;
}

/// Points `table` at what a file holds now. Any failure but the file's absence adds a complaint.
std::error_code Load(const fs::path& file, Snapshot& snapshot, const toml::table*& table,
                     std::vector<SettingsComplaint>& complaints) {
    const Snapshot& now = Refresh(file, snapshot);
    if (now.complaint) complaints.push_back(*now.complaint);
    table = now.error ? nullptr : &now.table;
    return now.error;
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

std::string SettingsComplaint::Text() const {
    std::string text = file.string();
    for (const size_t number : {line, column})
        if (number) text += ":" + std::to_string(number);
    return text + ": " + reason;
}

struct Settings::Snapshots {
    Snapshot user;
    Snapshot installed;
};

Settings::Settings(fs::path userFile, fs::path installedFile)
    : userFile_(std::move(userFile)),
      installedFile_(std::move(installedFile)),
      snapshots_(std::make_shared<Snapshots>()) {}

fs::path Settings::UserFile(std::string_view company, std::string_view title, std::string_view version) {
    const fs::path folder = ConfigurationFolder();
    return folder.empty() ? folder : folder / company / title / (std::string(version) + ".toml");
}

SettingOutcome Settings::Read(std::string_view name, SettingValue& value) const {
    SettingOutcome outcome;
    Failure failure = Failure::Store;
    const std::pair<const fs::path*, Snapshot*> files[] = {{&userFile_, &snapshots_->user},
                                                           {&installedFile_, &snapshots_->installed}};
    for (const auto& [file, snapshot] : files) {
        const toml::table* table = nullptr;
        if (Load(*file, *snapshot, table, outcome.complaints)) continue;
        failure = Failure::Value;
        const toml::node* node = table->get(name);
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

    const toml::table* stored = nullptr;
    std::error_code error = Load(userFile_, snapshots_->user, stored, outcome.complaints);
    if (error && error != std::errc::no_such_file_or_directory) return Fail(std::move(outcome), Failure::Store, error);
    toml::table table = stored ? *stored : toml::table();

    // People link their settings to a file that they keep elsewhere; the link has to survive the rename.
    const fs::path file = fs::weakly_canonical(fs::absolute(userFile_), error);
    if (!error) fs::create_directories(file.parent_path(), error);
    if (error) return Fail(std::move(outcome), Failure::Store, error);

    std::visit([&](const auto& held) { table.insert_or_assign(name, held); }, value);
    std::ostringstream text;
    text << table << '\n';
    error =
        ReadsBackAs(text.str(), table) ? Replace(file, text.str()) : make_error_code(std::errc::illegal_byte_sequence);
    // Whatever became of it, the file is to be looked at afresh.
    snapshots_->user.stamp.reset();
    return error ? Fail(std::move(outcome), Failure::Value, error) : outcome;
}

}  // namespace platform
