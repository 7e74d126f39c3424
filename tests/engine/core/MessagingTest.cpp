/*
 * Checks that broadcasts and periodic passes survive subscribers that destroy, add, pause or
 * detach one another in the middle of a round, and also covers the sleeping loop, target links and
 * priorities. A Cast owns a notifier and its actors; Play gives one actor a single action, runs
 * two rounds and returns the letters of the calls. The same table serves both mechanisms, since an
 * actor's message handler simply takes its turn.
 */
#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoPriority.h"
#include "engine/core/LumoTargetLink.h"
#include "platform/system/Clock.h"

namespace {

/// Actors named by letters, each a subscriber and a periodical, that note their calls and do a thing once.
struct Cast {
    struct Actor : LumoSubscriber, LumoPeriodical {
        Actor(Cast& owner, char letter) : cast(owner), name(letter) {}
        void ListenToMessage(LumoMessage, void*) override { SpendTime(); }
        Due SpendTime() override {
            cast.calls += name;
            // The action is moved into a local first. It may destroy this actor, and its own
            // function object with it, and a nested round must not run it again. Nothing of the
            // actor is touched afterwards.
            if (const auto action = std::exchange(once, nullptr)) action(cast);
            return Due::Never();
        }

        Cast& cast;
        char name;
        std::function<void(Cast&)> once;
    };

    Cast() {
        for (const char name : {'A', 'B', 'C'}) Add(name);
    }
    void Add(char name) { notifier->AddSubscriber((actors[name] = std::make_unique<Actor>(*this, name)).get()); }
    Actor& operator[](char name) { return *actors.at(name); }

    // Declared before the actors, so it is destroyed after them; the table's last case tries the
    // opposite order.
    std::unique_ptr<LumoNotifier> notifier = std::make_unique<LumoNotifier>();
    std::map<char, std::unique_ptr<Actor>> actors;
    std::function<void()> round;
    std::string calls;
};

struct Case {
    const char* what;
    char actor;
    std::function<void(Cast&)> action;
    const char* broadcasts;  // The calls of two rounds.
    const char* passes;
};

void NestAndDestroyB(Cast& cast) {
    // A's nested round calls A, B and C, and C then destroys B, which the outer round was to call
    // next. The outer round goes on with C, giving A, ABC, C.
    cast['C'].once = [](Cast& inner) { inner.actors.erase('B'); };
    cast.round();
}

void HandleAndDie(Cast& cast) {
    cast['B'].MarkHandled();
    cast.actors.erase('B');
}

// The columns differ where the mechanisms do: MarkHandled ends a broadcast but not a pass,
// SetPaused affects passes alone and DetachAll broadcasts alone. An actor added during the last
// call still gets its turn in that pass, but waits for the next broadcast.
const Case kCases[] = {
    {"handled", 'B', [](Cast& c) { c['B'].MarkHandled(); }, "AB ABC", "ABC ABC"},
    {"handled by one that dies", 'B', HandleAndDie, "AB AC", "ABC AC"},
    {"destroys itself", 'A', [](Cast& c) { c.actors.erase('A'); }, "ABC BC", "ABC BC"},
    {"destroys the next", 'A', [](Cast& c) { c.actors.erase('B'); }, "AC AC", "AC AC"},
    {"destroys all", 'B', [](Cast& c) { c.actors.clear(); }, "AB ", "AB "},
    {"pauses the next", 'A', [](Cast& c) { c['B'].SetPaused(true); }, "ABC ABC", "AC AC"},
    {"leaves", 'B', [](Cast& c) { c['B'].DetachAll(); }, "ABC AC", "ABC ABC"},
    {"adds one early", 'A', [](Cast& c) { c.Add('D'); }, "ABCD ABCD", "ABCD ABCD"},
    {"adds one last", 'C', [](Cast& c) { c.Add('D'); }, "ABC ABCD", "ABCD ABCD"},
    {"a nested round destroys the outer one's next", 'A', NestAndDestroyB, "AABCC AC", "AABCC AC"},
    {"destroys the notifier", 'A', [](Cast& c) { c.notifier = std::make_unique<LumoNotifier>(); }, "A ", "ABC ABC"},
};

std::string Play(const Case& row, bool broadcast) {
    Cast cast;
    cast.round = [&] {
        if (broadcast)
            cast.notifier->Broadcast(1);
        else
            LumoPeriodical::RunAll();
    };
    cast[row.actor].once = row.action;
    cast.round();
    cast.calls += ' ';
    cast.round();
    return cast.calls;
}

TEST(LumoNotifier, BroadcastsSurviveWhatTheirSubscribersDo) {
    for (const Case& row : kCases) EXPECT_EQ(Play(row, true), row.broadcasts) << row.what;
}

TEST(LumoPeriodical, PassesSurviveWhatTheirTurnsDo) {
    for (const Case& row : kCases) EXPECT_EQ(Play(row, false), row.passes) << row.what;
}

// A turn that changes what its own periodical waits for wakes it, and names its next moment as well: the loop sleeps
// until then, 50 ms each time, and does not turn at once.
TEST(LumoPeriodical, AWakeInItsOwnTurnLeavesTheLoopToSleepUntilTheTurnsMoment) {
    struct Ticker : LumoPeriodical {
        Due SpendTime() override {
            ++turns;
            Wake();
            return Due::In(50);
        }
        int turns = 0;
    } ticker;
    const uint32_t start = platform::Ticks();
    // The limit of 20 passes ends the test if the loop does not sleep. Four waits of 50 ms must
    // add up to exactly 200, so the turns themselves may take no time on this clock.
    for (int pass = 0; pass < 20 && platform::TicksSince(start) < 200; ++pass)
        LumoPeriodical::WaitFor(LumoPeriodical::RunAll());
    EXPECT_EQ(platform::TicksSince(start), 200u);
    EXPECT_EQ(ticker.turns, 4) << "at 0, 50, 100 and 150 ms";
}

TEST(LumoNotifier, OneRemovalEndsADoubleSubscription) {
    Cast cast;
    cast.notifier->AddSubscriber(&cast['A']);
    // A was already subscribed by the Cast, so this broadcast calls ABCA. After the removals the
    // next one calls BC.
    cast.notifier->Broadcast(1);
    cast.notifier->RemoveSubscriber(&cast['A']);
    cast.notifier->RemoveSubscriber(&cast['A']);
    cast.notifier->Broadcast(1);
    EXPECT_EQ(cast.calls, "ABCABC");
}

TEST(LumoTargetLink, PassesMessagesOnAndOwnsItsSources) {
    struct Link : LumoTargetLink {
        Link(LumoTargetLink* target, std::string& log, char name) : LumoTargetLink(target), log_(log), name_(name) {}
        ~Link() override { log_ += name_; }
        void ListenToMessage(LumoMessage message, void* parameter) override {
            log_ += name_;
            LumoTargetLink::ListenToMessage(message, parameter);
        }
        std::string& log_;
        char name_;
    };
    std::string log;
    auto root = std::make_unique<Link>(nullptr, log, 'R');
    auto* first = new Link(root.get(), log, '1');
    LumoCurrentTarget = new Link(new Link(root.get(), log, '2'), log, '3');
    LumoCurrentTarget->ListenToMessage(kWindowEvent, nullptr);
    EXPECT_EQ(std::exchange(log, ""), "32R");

    // Link 1 already has this target, yet it is destroyed after 2 although it was linked first. A
    // link logs its letter before its base destroys its sources, hence R, then 2 with its source
    // 3, then 1. The current target was 3, so it becomes null.
    first->SetTarget(root.get());
    root.reset();
    EXPECT_EQ(log, "R231");
    EXPECT_EQ(LumoCurrentTarget, nullptr);
}

TEST(LumoPriority, IgnoresUnknownLevels) {
    LumoSetThreadPriority(LumoPriority::Raised);
    // An unknown level leaves the last valid one in force, and the process keeps its own priority
    // throughout.
    LumoSetThreadPriority(LumoPriority{5});
    EXPECT_EQ(LumoGetThreadPriority(), LumoPriority::Raised);
    EXPECT_EQ(LumoGetProcessPriority(), LumoPriority::Normal);
}

}  // namespace
