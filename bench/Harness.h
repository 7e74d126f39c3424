#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

/// Measures the engine beside other implementations of the same work. A source file in this folder adds its cases so:
///
///     const bench::Suite kCopies([] {
///         bench::Compare("copy/plain", CopyWithEngine, {{"memcpy/640x480", CopyWithMemcpy, {0.85, 1}}});
///     });
namespace bench {

/// Sets its work up and times it in a `for (auto _ : state)` loop. It runs in a scratch folder, on the hand-run clock,
/// and the process-wide objects are torn down after it. `state.SkipWithError` fails the run.
using Body = std::function<void(benchmark::State& state)>;

/// What the peer's time divided by the case's should be.
struct Bar {
    /// The least that a healthy build reaches on every machine in docs/performance.md, with room for the noise of a
    /// loaded one. A ratio under it fails the run.
    double floor = 0;
    /// What the engine is meant to reach. A ratio under it is reported, and fails nothing.
    double goal = 0;
};

struct Peer {
    std::string name;  ///< Peers of one name are measured once, whichever cases they stand beside.
    Body body;         ///< One iteration does the work of one of the case's.
    Bar bar;
    /// The bar while the engine is held to the instruction set named by PADDOCK_TARGET (see bench.sh), which only the
    /// pairs that have one are measured at. The peer reads its own holds from the environment.
    Bar held = {};
};

void Compare(std::string name, Body body, std::vector<Peer> peers);

/// Whether this is the processor of the figures in docs/performance.md: an AMD EPYC of family 25, model 1 (Zen 3).
/// Where a peer's speed beside the engine's differs from one processor to another, its floors can lie closest there.
bool IsMeasuredProcessor();

/// Has `addCases` called when the program starts.
struct Suite {
    explicit Suite(void (*addCases)());
};

}  // namespace bench
