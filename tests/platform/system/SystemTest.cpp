/*
 * Tests the platform layer's clock, deadlines, thread turns, file access, shown text and
 * process-wide objects. The clock tests set a hand-driven clock just short of the 32-bit limit and
 * step it with Wait, so that ticks wrap between start and end. The deadline tests pass in tick
 * numbers of the same kind. The file tests write real files under relative names, and two of those
 * names differ only in case, so they need a file system that tells case apart. The clock's mode
 * and the process-wide objects outlive a test.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/Clock.h"
#include "platform/system/Deadline.h"
#include "platform/system/File.h"
#include "platform/system/Process.h"
#include "platform/system/ProcessWide.h"
#include "platform/system/ShownText.h"
#include "support/Files.h"

namespace platform {
namespace {

TEST(Clock, ComparesTicksAcrossTheWrap) {
    // The start is five ticks short of the wrap, so start + 10 is tick 5: a smaller number that
    // nevertheless lies ahead.
    RunClockByHand(UINT32_MAX - 4);
    const uint32_t start = Ticks();
    Wait(9);
    EXPECT_FALSE(TickReached(start + 10));
    Wait(1);
    EXPECT_TRUE(TickReached(start + 10));
    EXPECT_TRUE(TickReached(start));
    EXPECT_EQ(TicksSince(start), 10U);
}

TEST(Clock, AWaitUntilATickEndsAsThatTickBegins) {
    using std::chrono::milliseconds;
    // From here to tick 4 it is seven ticks, three of them up to the wrap. The two ticks that are
    // not ahead give zero, not a huge wait.
    RunClockByHand(UINT32_MAX - 2);
    EXPECT_EQ(TimeUntilTick(4), milliseconds(7));
    EXPECT_EQ(TimeUntilTick(UINT32_MAX - 2), milliseconds(0));
    EXPECT_EQ(TimeUntilTick(UINT32_MAX - 9), milliseconds(0));

    // On the real clock, short of the whole ticks by how far the present one has gone.
    RunClockFreely();
    // Part of the present tick is already gone, so three ticks ahead means somewhat under 3 ms.
    // The lower bound of 1 ms leaves room for a delay between the two calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const uint32_t due = Ticks() + 3;
        const std::chrono::nanoseconds left = TimeUntilTick(due);
        EXPECT_GT(left, milliseconds(1));
        EXPECT_LE(left, milliseconds(3));
        std::this_thread::sleep_for(left);
        EXPECT_TRUE(TickReached(due));
        EXPECT_EQ(TimeUntilTick(due), milliseconds(0));
    }
    EXPECT_EQ(TimeUntilTick(Ticks() - 1), milliseconds(0));
    RunClockByHand();
}

TEST(Process, AThreadAsksForTheShortestTurnAndKeepsItsNiceValue) {
    bool asked = false;
    int nice = 0;
    std::string turn;
    // On Linux the nice value and the slice belong to a single thread, so a thread of its own
    // keeps the change away from the test runner. An ordinary user can raise the nice value but
    // may not lower it again.
    std::thread([&] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
        asked = AskForPromptWakes();
        nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        std::ifstream scheduling("/proc/thread-self/sched");
        for (std::string line; std::getline(scheduling, line);)
            if (line.starts_with("se.slice ")) turn = line.substr(line.rfind(' ') + 1);
    }).join();
    EXPECT_TRUE(asked);
    EXPECT_EQ(nice, 5);
    // In nanoseconds, where the kernel says.
    if (!turn.empty()) {
        // 100,000 ns is a turn of 0.1 ms. Without the file or its "se.slice" line, the string
        // stays empty and this check is skipped.
        EXPECT_EQ(turn, "100000");
    }
}

TEST(Deadline, TheEarliestIsFoundAcrossTheWrap) {
    const struct {
        Deadline a, b, earliest;
    } rows[] = {
        {Deadline::Now(), Deadline::At(7), Deadline::Now()},
        {Deadline::At(7), Deadline::Never(), Deadline::At(7)},
        {Deadline::Never(), Deadline::Never(), Deadline::Never()},
        {Deadline::At(4), Deadline::At(UINT32_MAX), Deadline::At(UINT32_MAX)},
        {Deadline::At(UINT32_MAX), Deadline::At(4), Deadline::At(UINT32_MAX)},
    };
    // Both orders are tried, so the answer cannot hang on the argument's place. Of 4 and
    // UINT32_MAX the latter is earlier, being five ticks before the former across the wrap.
    for (const auto& row : rows) {
        EXPECT_EQ(Earliest(row.a, row.b), row.earliest);
        EXPECT_EQ(Earliest(row.b, row.a), row.earliest);
    }
}

TEST(Deadline, TellsTheTimeLeftAndLiesNoFurtherThanTheHorizon) {
    const uint32_t now = UINT32_MAX - 10;
    EXPECT_EQ(Deadline::Now().MillisecondsFrom(now, 100), 0U);
    EXPECT_EQ(Deadline::Never().MillisecondsFrom(now, 100), 100U);
    EXPECT_EQ(Deadline::At(now - 1).MillisecondsFrom(now, 100), 0U);
    EXPECT_EQ(Deadline::At(now + 30).MillisecondsFrom(now, 100), 30U);
    EXPECT_EQ(Deadline::At(now + 30).MillisecondsFrom(now, 20), 20U);

    // A 33-second sound played 65,535 times: as a plain tick, its end would read as past.
    const uint64_t length = uint64_t{33'000} * 65'535;
    // The length is 2,162,655,000 ms, just over half the 32-bit range (2,147,483,648), so modulo
    // 2^32 the end lies nearer behind now than ahead of it.
    EXPECT_TRUE(Deadline::At(now + static_cast<uint32_t>(length)).IsReached(now));
    const Deadline end = Deadline::After(now, length);
    EXPECT_FALSE(end.IsReached(now));
    // After pulls the end in to 2^30 ms, about twelve days, which is less than the length asked
    // for. Reaching such a deadline therefore does not prove that the whole time has passed.
    EXPECT_EQ(end.MillisecondsFrom(now, UINT32_MAX), uint32_t{1} << 30);
}

TEST(File, NamesAreFoundInAnyCaseAndWithBackslashes) {
    WriteText("SMK/intro.SMK", "");
    WriteText("Twins/a.txt", "");
    WriteText("Twins/A.txt", "");
    // A name spelt exactly wins over one that differs in case, as the two files in Twins show.
    // Where the last part does not exist it is kept as given under the directory found, so a new
    // file lands in SMK. The name with a NUL is built with its length, 6, and resolves to nothing;
    // a C call would stop at the NUL and see the existing "SMK".
    const std::pair<std::string, std::string> cases[] = {
        {"smk\\Intro.smk", "SMK/intro.SMK"},
        {".\\twins\\a.txt", "./Twins/a.txt"},
        {"twins\\A.TXT", "Twins/A.txt"},
        {"smk\\New.smk", "SMK/New.smk"},
        {"no\\Such", "no/Such"},
        {std::filesystem::absolute("smk\\INTRO.smk"), std::filesystem::absolute("SMK/intro.SMK")},
        {std::string("SMK\0/x", 6), ""},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(ResolvePath(name), path) << name;
}

TEST(File, AShownPathOrValueIsCutToAReadableLength) {
    const std::string kept(160, 'a');
    // "é" takes two bytes in UTF-8, and the limit falls between them.
    const std::string accented = std::string(159, 'a') + "\xC3\xA9" + "z";
    // The size in the note is that of the full text. The accented text has 159 + 2 + 1 = 162
    // bytes, and is cut at 159 rather than 160 to keep the character whole.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {kept, kept},
        {kept + "b", kept + "... (161 bytes, cut)"},
        {std::string(10 << 20, 'a'), kept + "... (10485760 bytes, cut)"},
        {accented, std::string(159, 'a') + "... (162 bytes, cut)"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(ShownText(text), shown) << text.size();
    EXPECT_EQ(ShownPath(std::string(200, 'p')), std::string(160, 'p') + "... (200 bytes, cut)");
}

TEST(File, AFileOpenedAgainMovesAndClosesOnItsOwn) {
    WriteText("data", "abcd");
    File first, second;
    std::array<std::byte, 2> bytes{};
    ASSERT_FALSE(first.Open("DATA"));
    ASSERT_FALSE(first.Read(bytes));
    // The second file takes over the position too: two bytes are read, so it goes on at 'c'.
    ASSERT_FALSE(second.OpenAgain(first));
    first.Close();
    EXPECT_FALSE(second.Read(bytes));
    EXPECT_EQ(bytes[0], std::byte{'c'});
    // The four bytes are used up, and the end of the file is reported as an error of its own, not
    // as a short success.
    EXPECT_EQ(second.Read(bytes), std::errc::no_message_available);
    EXPECT_EQ(first.Open("."), std::errc::is_a_directory);
}

std::string destroyed;

template <char name>
struct Named {
    ~Named() { destroyed += name; }
};
// Nothing is built at start-up; an object comes into being when it is first asked for. The
// definitions stand in the order a, c, b, so a teardown that merely reversed them would give
// "bca".
constinit ProcessWide<Named<'a'>> a;
constinit ProcessWide<Named<'c'>> c;

// Asking for a inside the constructor makes a complete before b is, so a has to outlive b. The
// destructor's body runs before the base adds 'b' to the string, at a time when c must be gone and
// a still there.
struct NeedsA : Named<'b'> {
    NeedsA() { *a; }
    ~NeedsA() { EXPECT_TRUE(a.Get() && !c.Get()); }
};
constinit ProcessWide<NeedsA> b;

TEST(ProcessWide, TearsDownTheYoungestFirstAndCanStartAgain) {
    for (int round = 0; round < 2; ++round) {
        destroyed.clear();
        *b;
        *c;
        // Built in the order a, b, c, they go in reverse. The second round shows that they can be
        // built afresh after a shutdown.
        ShutDown();
        EXPECT_EQ(destroyed, "cba");
        EXPECT_FALSE(a.Find());
    }
}

}  // namespace
}  // namespace platform
