// The entry point of every test program. Each test runs in an empty current folder of its own, which also holds the
// user's settings, on the hand-run clock, and leaves no process-wide object to the next.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace {

namespace fs = std::filesystem;

/// A second before the count wraps, so that every test that lets time pass also crosses the wrap.
constexpr uint32_t kFirstTick = -1000U;

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        std::string name = fs::temp_directory_path() / "paddock-test-XXXXXX";
        if (!mkdtemp(name.data())) std::abort();
        scratch_ = name;
        fs::current_path(scratch_);
        setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
        platform::RunClockByHand(kFirstTick);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        platform::ShutDown();
        fs::current_path(home_);
        fs::remove_all(scratch_);
    }

    const fs::path home_ = fs::current_path();
    fs::path scratch_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
