// How long the window's "Auto Connect" takes, from the click to the last value shown, against
// varnel-vups at the pace of a 2400-baud line, for every built-in profile, beside the line
// limit of the same exchanges (the bytes of every answer, carriage return included, at 10 bits
// a byte). The real window offscreen, the real serial link, real time. The counters:
// line_limit (seconds), ratio (time / line limit), commands.
// Run: build/bench/varnel_window_connect_bench [--benchmark_filter=zc-4dk]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/varnel_app.h"
#include "bench/line_limit.h"
#include "gui/varnel_dlg.h"
#include "gui/widgets/dialog_builder.h"
#include "link/connection.h"
#include "tools/vups/vups_process.h"
#include "tools/vups/vups_profile.h"

namespace {

using namespace varnel;

using bench::CommandsSince;
using bench::LineSeconds;
constexpr int kAutoConnect = 1000;

void AutoConnect(benchmark::State& state, const vups::VupsProfile& profile) {
    char dir[] = "/tmp/varnel-window-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    const std::string transcript = std::string(dir) + "/transcript";
    vups::VupsProcess ups;
    std::string error;
    if (!ups.Start(VARNEL_VUPS_PROGRAM,
                   {"--profile", profile.name, "--baud", "2400", "--transcript", transcript},
                   error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double lineSeconds = 0, seconds = 0;
    size_t commands = 0;
    for (auto _ : state) {
        // A fresh window each time, as an operator who starts the program and connects.
        CVarnelCommandLineInfo commandLine;
        commandLine.ports = {ups.SlavePath()};
        CVarnelApp app;
        app.InitInstance(commandLine);
        CVarnelDlg window(app);
        window.show();
        size_t before = CommandsSince(transcript, 0).size();
        auto start = std::chrono::steady_clock::now();
        DialogItem<QPushButton>(&window, kAutoConnect)->click();
        const bool done = QTest::qWaitFor([&] { return window.PendingStep() == 0; }, 120000);
        auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        window.hide();
        DropConnection();
        auto sent = CommandsSince(transcript, before);
        if (!done || sent.size() < 2) {
            state.SkipWithError("Auto Connect did not finish reading the UPS");
            break;
        }
        state.SetIterationTime(took.count());
        seconds += took.count();
        lineSeconds += LineSeconds(profile, sent);
        commands += sent.size();
    }
    ups.Stop();
    std::remove(transcript.c_str());
    ::rmdir(dir);
    double runs = static_cast<double>(state.iterations());
    if (runs == 0 || commands == 0) return;
    state.counters["line_limit"] = lineSeconds / runs;
    state.counters["commands"] = static_cast<double>(commands) / runs;
    state.counters["ratio"] = lineSeconds > 0 ? seconds / lineSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    for (const auto& profile : varnel::vups::BuiltInProfiles()) {
        benchmark::RegisterBenchmark(("window_auto_connect/" + profile.name).c_str(), AutoConnect,
                                     profile)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(2);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
