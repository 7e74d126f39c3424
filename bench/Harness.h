#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

/// Measures the engine beside other implementations of the same work. A source file in this folder adds its cases so:
///
///     const bench::Suite kCopies([] {
///         bench::Compare("copy/plain", CopyWithEngine, {{"memcpy/640x480", CopyWithMemcpy, 0.8}});
///     });
namespace bench {

/// Sets its work up and times it in a `for (auto _ : state)` loop. It runs in a scratch folder, on the hand-run clock,
/// and the process-wide objects are torn down after it. `state.SkipWithError` fails the run.
using Body = std::function<void(benchmark::State& state)>;

struct Peer {
    std::string name;  ///< Peers of one name are measured once, whichever cases they stand beside.
    Body body;         ///< One iteration does the work of one of the case's.
    double target;     ///< The least that the peer's time divided by the case's may be.
    /// The least ratio while the engine is held to the instruction set named by PADDOCK_TARGET (see bench.sh), which
    /// only the pairs that have one are measured at. The peer reads its own holds from the environment.
    double heldTarget = 0;
};

void Compare(std::string name, Body body, std::vector<Peer> peers);

/// Has `addCases` called when the program starts.
struct Suite {
    explicit Suite(void (*addCases)());
};

}  // namespace bench
