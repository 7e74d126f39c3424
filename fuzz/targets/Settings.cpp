// A user's settings file: read, and written again with one more value.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/harness/Input.h"
#include "platform/system/Settings.h"

namespace {

namespace fs = std::filesystem;

/// The files live in a folder of their own for the whole run.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the path is
        // known only after it returns.
        std::string name = fs::temp_directory_path() / "paddock-settings-XXXXXX";
        fuzz::Expect(mkdtemp(name.data()) != nullptr);
        path_ = name;
    }
    ~Folder() { fs::remove_all(path_); }
    // A copy would delete the same folder a second time, and while the other still used it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& GetPath() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and removed when the process exits normally, not once per input.
    static const Folder folder;
    const fuzz::Input input(data, size);
    const fs::path file = folder.GetPath() / "user.toml";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Settings looks for them. Truncating drops what the previous input left.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.bytes.data()), static_cast<std::streamsize>(input.bytes.size()));

    const platform::Settings settings(file, folder.GetPath() / "installed.toml");
    platform::SettingValue value;
    for (const char* name : {"Sound", "HD Path", "a"}) settings.Read(name, value);

    const char* name = input.Chooses(0) ? "Sound" : "HD Path";
    const platform::SettingValue written =
        input.Chooses(1) ? platform::SettingValue(uint32_t{input.choices}) : platform::SettingValue("C:\\game\\");
    // A refused write is accepted; only one that reports success must read back equal.
    if (!settings.Write(name, written).error) {
        platform::SettingValue back;
        fuzz::Expect(!settings.Read(name, back).error && back == written);
    }
    return 0;
}
