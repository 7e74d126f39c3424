/*
 * Checks that a name is free again once its holder is destroyed, even while a forked child that
 * inherited the holder still runs. Two pipes keep the child alive during the checks.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/system/Beacon.h"

namespace platform {
namespace {

TEST(Beacon, TheNameGoesWithTheProgramAndNotWithAForkedChild) {
    std::optional<Beacon> first(std::in_place, "beacon-test");
    ASSERT_FALSE(first->IsNameTaken());
    EXPECT_TRUE(Beacon("beacon-test").IsNameTaken());

    // The child tells when it runs, and runs until it is told to end.
    int started[2], release[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    char byte = 0;
    // _exit ends the child without running destructors or the remaining tests; status 0 means that
    // both bytes got through.
    if (child == 0) _exit(write(started[1], &byte, 1) == 1 && read(release[0], &byte, 1) == 1 ? 0 : 1);
    ASSERT_EQ(read(started[0], &byte, 1), 1);
    first.reset();
    EXPECT_FALSE(Beacon("beacon-test").IsNameTaken()) << "the child holds it";
    EXPECT_FALSE(Beacon::Call("beacon-test"));

    EXPECT_EQ(write(release[1], &byte, 1), 1);
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    for (const int descriptor : {started[0], started[1], release[0], release[1]}) close(descriptor);
}

}  // namespace
}  // namespace platform
