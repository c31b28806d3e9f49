// How long the window's "Auto Connect" takes, from the click to the last value shown, against
// varnel-vups at the pace of a 2400-baud line, for every built-in profile, beside the line
// limit of the same exchanges. The real window offscreen, the real serial link, real time; a
// fresh window for each iteration, as an operator who starts the program and connects.
// Run: build/bench/varnel_window_connect_bench [--benchmark_filter=zc-4dk]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "app/command_line.h"
#include "app/varnel_app.h"
#include "bench/paced_ups.h"
#include "gui/varnel_dlg.h"
#include "gui/widgets/dialog_builder.h"
#include "link/connection.h"

namespace {

using namespace varnel;

constexpr int kAutoConnect = 1000;

void AutoConnect(benchmark::State& state, const vups::VupsProfile& profile) {
    bench::PacedUps ups(profile);
    if (!ups.Start(state)) return;
    for (auto _ : state) {
        CVarnelCommandLineInfo commandLine;
        commandLine.ports = {ups.Port()};
        CVarnelApp app;
        app.InitInstance(commandLine);
        CVarnelDlg window(app);
        window.show();
        auto connect = [&] {
            DialogItem<QPushButton>(&window, kAutoConnect)->click();
            return QTest::qWaitFor([&] { return window.PendingStep() == 0; }, 120000);
        };
        const bool timed = ups.Time(state, connect, "Auto Connect did not finish reading the UPS");
        window.hide();
        DropConnection();
        if (!timed) break;
    }
    ups.Report(state);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    varnel::bench::RegisterForEveryProfile("window_auto_connect", AutoConnect);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
