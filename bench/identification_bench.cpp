// How much work identification and a full read are for the core, with the UPS in-process so
// only the core is measured (no line timing). Reports the commands sent as counters: the cache
// must keep them to one per shared answer.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/varnel_app.h"
#include "base/logger.h"
#include "definitions/catalogue.h"
#include "link/connection.h"
#include "model/model_factory.h"
#include "model/ups_model.h"
#include "tools/vups/virtual_ups_connection.h"
#include "tools/vups/vups_profile.h"

namespace {

using namespace varnel;

void Run(benchmark::State& state, const char* profileName, bool readAll) {
    CLogger::GetInstance().SetThreshold(99);
    CFSDefine prepare;
    vups::VupsProfile profile;
    if (!vups::FindBuiltInProfile(profileName, profile)) {
        state.SkipWithError("no such profile");
        return;
    }
    vups::VirtualUps ups(profile);
    auto link = std::make_unique<vups::VirtualUpsConnection>(ups);
    auto* conn = link.get();
    theConnection = std::move(link);
    size_t commands = 0;
    for (auto _ : state) {
        conn->sent.clear();
        auto model = ModelFactory().BuildModel(profile.model, profile.firmware);
        if (readAll) model->ReadAll();
        benchmark::DoNotOptimize(model.get());
        commands = conn->sent.size();
    }
    state.counters["commands"] = static_cast<double>(commands);
    theConnection.reset();
}

void BM_Identify(benchmark::State& state) { Run(state, "zc-dk", false); }
void BM_IdentifyAndReadAll(benchmark::State& state) { Run(state, "zc-dk", true); }
void BM_IdentifyAndReadAllEverySetting(benchmark::State& state) { Run(state, "t3qe", true); }

}  // namespace

BENCHMARK(BM_Identify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyAndReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyAndReadAllEverySetting)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
