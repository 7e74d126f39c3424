#include "bench/Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include <cpuid.h>
#include <hwy/targets.h>

#include "engine/blit/LumoBlitTargets.h"
#include "engine/raster/textured/SpanFillers.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Each pair's sides run in turn, a short run each, in rounds spread over the whole process, so that the load of the
// machine at each moment meets both sides alike; the ratio is the median of the rounds' ratios.
constexpr int kRounds = 15;
constexpr double kSecondsPerRun = 0.02;

struct Case {
    std::string name;
    Body body;
    std::vector<Peer> peers;
};

std::vector<void (*)()>& Suites() {
    static std::vector<void (*)()> suites;
    return suites;
}

std::vector<Case> cases;

/// Keeps the processor time that an iteration of each body took, run by run.
class Timings : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        PrintBasicContext(&GetErrorStream(), context);
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                if (failed_.insert(name).second) GetErrorStream() << name << ": " << run.error_message << '\n';
            } else if (run.run_type == Run::RT_Iteration) {
                seconds_[name].push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
            }
        }
    }

    bool AnyFailed() const { return !failed_.empty(); }
    /// In the order of the rounds.
    const std::vector<double>& GetSeconds(const std::string& name) const { return seconds_.at(name); }

private:
    std::map<std::string, std::vector<double>> seconds_;
    std::set<std::string> failed_;
};

double GetMedian(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

/// The current folder for as long as it lives.
class ScratchFolder {
public:
    ScratchFolder() {
        if (!mkdtemp(path_.data())) std::abort();
        fs::current_path(path_);
        setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

private:
    std::string path_ = fs::temp_directory_path() / "paddock-bench-XXXXXX";
};

/// Adds one run of the body, after those added before it.
void Register(const std::string& name, const Body& body, bool once) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
            platform::RunClockByHand(0);
            body(state);
            platform::ShutDown();
        });
    // The time of the whole process, so that no peer gains by a thread of its own.
    registered->MeasureProcessCPUTime();
    if (once) {
        registered->Iterations(1);
    } else {
        registered->MinTime(kSecondsPerRun);
    }
}

struct Runner {
    std::string name;
    Body body;
};

/// The cases and peers that are compared with each other, directly or through a peer that they share, each once.
std::vector<std::vector<Runner>> GetGroups() {
    std::vector<std::vector<Runner>> groups;
    std::map<std::string, size_t> groupOfPeer;
    for (const Case& measured : cases) {
        size_t group = groups.size();
        groups.push_back({{measured.name, measured.body}});
        for (const Peer& peer : measured.peers) {
            const auto [found, isNew] = groupOfPeer.try_emplace(peer.name, group);
            if (isNew) {
                groups[group].push_back({peer.name, peer.body});
            } else if (found->second != group) {
                // Joins the group that already has the peer, with what this case has gathered so far.
                const size_t joined = found->second;
                std::ranges::move(groups[group], std::back_inserter(groups[joined]));
                groups[group].clear();
                for (auto& [name, owner] : groupOfPeer)
                    if (owner == group) owner = joined;
                group = joined;
            }
        }
    }
    std::erase_if(groups, [](const std::vector<Runner>& group) { return group.empty(); });
    return groups;
}

/// Adds every group's runs, a round at a time. A group's runs follow each other, in the reverse order every other
/// round, so that neither side of a pair always runs first.
void RegisterRounds(int rounds, bool once) {
    const std::vector<std::vector<Runner>> groups = GetGroups();
    for (int round = 0; round < rounds; ++round) {
        for (std::vector<Runner> group : groups) {
            if (round % 2 == 1) std::ranges::reverse(group);
            for (const Runner& runner : group) Register(runner.name, runner.body, once);
        }
    }
}

/// How a ratio stands against its bar.
enum class Standing { MeetsGoal, BelowGoal, UnderFloor };

Standing Judge(double ratio, const Bar& bar) {
    if (ratio < bar.floor) return Standing::UnderFloor;
    return ratio < bar.goal ? Standing::BelowGoal : Standing::MeetsGoal;
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// A ratio to three digits, as "0.873x", "15.5x" or "120x".
std::string FormatRatio(double ratio) { return Format(ratio < 100 ? "%#.3gx" : "%.0fx", ratio); }

/// Prints a Markdown table of every pair, with the median time of each side and the median of their ratios, and
/// counts the pairs by their standing.
std::map<Standing, int> PrintComparisons(const Timings& times) {
    static constexpr const char* kVerdicts[] = {"meets goal", "below goal", "UNDER FLOOR"};
    size_t caseWidth = 4, peerWidth = 4;
    for (const Case& measured : cases) {
        caseWidth = std::max(caseWidth, measured.name.size());
        for (const Peer& peer : measured.peers) peerWidth = std::max(peerWidth, peer.name.size());
    }
    const int caseColumn = static_cast<int>(caseWidth), peerColumn = static_cast<int>(peerWidth);
    const auto rule = [](size_t length) { return std::string(length - 1, '-') + ':'; };
    constexpr const char* kRow = "| %-*s | %10s | %-*s | %10s | %7s | %7s | %7s | %-11s |\n";
    std::printf(kRow, caseColumn, "case", "time (us)", peerColumn, "peer", "time (us)", "ratio", "floor", "goal",
                "verdict");
    std::printf(kRow, caseColumn, std::string(caseWidth, '-').c_str(), rule(10).c_str(), peerColumn,
                std::string(peerWidth, '-').c_str(), rule(10).c_str(), rule(7).c_str(), rule(7).c_str(),
                rule(7).c_str(), std::string(11, '-').c_str());

    std::map<Standing, int> counts;
    for (const Case& measured : cases) {
        const std::vector<double>& own = times.GetSeconds(measured.name);
        for (const Peer& peer : measured.peers) {
            const std::vector<double>& other = times.GetSeconds(peer.name);
            std::vector<double> ratios;
            for (size_t round = 0; round < own.size(); ++round) ratios.push_back(other[round] / own[round]);
            const double ratio = GetMedian(ratios);
            const Standing standing = Judge(ratio, peer.bar);
            std::printf(kRow, caseColumn, measured.name.c_str(), Format("%.2f", GetMedian(own) * 1e6).c_str(),
                        peerColumn, peer.name.c_str(), Format("%.2f", GetMedian(other) * 1e6).c_str(),
                        FormatRatio(ratio).c_str(), FormatRatio(peer.bar.floor).c_str(),
                        FormatRatio(peer.bar.goal).c_str(), kVerdicts[static_cast<int>(standing)]);
            ++counts[standing];
        }
    }
    return counts;
}

/// Holds the engine's wide loops to the instruction set of this name and those below it, as on a processor that has no
/// better one. Says why and returns false if this processor does not have it, or a library with wide loops is not built
/// for it and would run a lower one.
bool HoldTarget(std::string_view name) {
    static constexpr std::pair<const char*, int64_t (*)()> kLibraries[] = {{"rasterizer", textured::GetBuiltTargets},
                                                                           {"blitter", LumoBlit::GetBuiltTargets}};
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if (name != hwy::TargetName(target)) continue;
        for (const auto& [library, getBuiltTargets] : kLibraries) {
            if ((getBuiltTargets() & target) != 0) continue;
            std::fprintf(stderr, "The %s is not built for %s.\n", library, hwy::TargetName(target));
            return false;
        }
        // A lower bit stands for a better set.
        hwy::DisableTargets(target - 1);
        return true;
    }
    std::fprintf(stderr, "This processor has no %.*s.\n", static_cast<int>(name.size()), name.data());
    return false;
}

/// Keeps the pairs that are measured while the engine is held, each with its held bar.
void KeepHeldPairs(std::string_view held) {
    for (Case& measured : cases) {
        measured.name += "@" + std::string(held);
        std::erase_if(measured.peers, [](const Peer& peer) { return peer.held.goal == 0; });
        for (Peer& peer : measured.peers) peer.bar = peer.held;
    }
    std::erase_if(cases, [](const Case& measured) { return measured.peers.empty(); });
}

int Run(std::string_view filter, bool once) {
    for (const auto addCases : Suites()) addCases();
    const char* held = std::getenv("PADDOCK_TARGET");
    if (held && *held == '\0') held = nullptr;
    if (held) {
        if (!HoldTarget(held)) return EXIT_FAILURE;
        KeepHeldPairs(held);
    }
    std::erase_if(cases, [filter](const Case& candidate) { return candidate.name.find(filter) == std::string::npos; });
    // Most cases have no held pair, so a filter may leave a held run with nothing to do.
    if (cases.empty() && held) return EXIT_SUCCESS;
    if (cases.empty()) {
        std::fprintf(stderr, "No case has such a name.\n");
        return EXIT_FAILURE;
    }

    RegisterRounds(once ? 1 : kRounds, once);
    const ScratchFolder scratch;
    Timings times;
    benchmark::RunSpecifiedBenchmarks(&times);
    if (times.AnyFailed()) return EXIT_FAILURE;
    if (once) {
        std::set<std::string> peers;
        for (const Case& measured : cases)
            for (const Peer& peer : measured.peers) peers.insert(peer.name);
        std::printf("%zu cases and %zu peers ran.\n", cases.size(), peers.size());
        return EXIT_SUCCESS;
    }
    if (held) std::printf("\nHeld to %s:\n\n", held);
    std::map<Standing, int> counts = PrintComparisons(times);
    if (counts[Standing::BelowGoal] > 0) std::printf("\n%d below the goal.\n", counts[Standing::BelowGoal]);
    if (counts[Standing::UnderFloor] > 0) std::printf("\n%d under the floor.\n", counts[Standing::UnderFloor]);
    return counts[Standing::UnderFloor] > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

void Compare(std::string name, Body body, std::vector<Peer> peers) {
    cases.push_back({std::move(name), std::move(body), std::move(peers)});
}

Suite::Suite(void (*addCases)()) { Suites().push_back(addCases); }

bool IsMeasuredProcessor() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d) || b != signature_AMD_ebx || c != signature_AMD_ecx || d != signature_AMD_edx)
        return false;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // Where the base family is 15, the extended family adds to it and the extended model gives the model's high bits.
    const unsigned baseFamily = a >> 8 & 0xF, family = baseFamily + (a >> 20 & 0xFF);
    const unsigned model = (a >> 16 & 0xF) << 4 | (a >> 4 & 0xF);
    return baseFamily == 0xF && family == 25 && model == 1;
}

}  // namespace bench

int main(int argc, char** argv) {
    bool once = false;
    std::string_view filter;
    for (const std::string_view argument : std::vector<std::string_view>(argv + 1, argv + argc)) {
        if (argument == "--once") {
            once = true;
        } else {
            filter = argument;
        }
    }

    // The arguments are the bench's own.
    int optionCount = 1;
    benchmark::Initialize(&optionCount, argv);
    return bench::Run(filter, once);
}
