// Opening a data file and finding every resource by name. The peer is the same work on a tenth of the resources.

#include <string>
#include <vector>

#include "bench/Harness.h"
#include "framework/data/QxDataFile.h"
#include "framework/data/QxResourceTypes.h"
#include "sample/writers/DataFileWriter.h"

namespace {

void OpenAndFindAll(benchmark::State& state, int count) {
    constexpr const char* kPath = "resources.lmr";
    constexpr uint32_t kTypes[] = {kQxCanvasType, kQxBlitType, kQxSoundType, kQxScriptType};
    const auto typeOf = [&](int index) { return kTypes[index % std::size(kTypes)]; };

    std::vector<std::string> names;
    sample::DataFileWriter writer;
    for (int i = 0; i < count; ++i)
        writer.Add(typeOf(i), names.emplace_back("Stable door " + std::to_string(100'000 + i)), {0});
    writer.Save(kPath);

    for (auto _ : state) {
        QxDataFile file(kPath, false);
        for (int i = 0; i < count; ++i)
            if (file.GetDirectory().Find(typeOf(i), names[i]).id != i + 1)
                return state.SkipWithError("a resource was not found");
    }
}

// The floor lies 10% under the least of five runs beside other builds.
const bench::Suite kDataFiles([] {
    bench::Compare(
        "data file/find 20,000 by name", [](benchmark::State& state) { OpenAndFindAll(state, 20'000); },
        {{"the same with 2,000", [](benchmark::State& state) { OpenAndFindAll(state, 2'000); }, {0.075, 1 / 15.0}}});
});

}  // namespace
