// How long the desktop program takes from its start to the main window on the screen, and how
// much memory it holds then. Each iteration starts the program afresh (offscreen), through the
// same start-up code as `varnel`, and the program reports when its window has first been
// painted: the time includes loading the program and its libraries.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/desktop_program.h"
#include "gui/varnel_dlg.h"

extern char** environ;

namespace {

using Clock = std::chrono::system_clock;

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

long ResidentKb() {
    long kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
        std::fclose(status);
    }
    return kb;
}

// The child: start the program and report "time resident-kB peak-kB" when the window shows.
int RunChild() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char name[] = "varnel";
    char* argv[] = {name, nullptr};
    return varnel::RunDesktopProgram(1, argv, [](varnel::CVarnelDlg& window) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %ld %ld\n", NowNs(), ResidentKb(), usage.ru_maxrss);
        std::fflush(stdout);
        window.done(0);
    });
}

std::string Self;

void BM_StartToWindowShown(benchmark::State& state) {
    double residentKb = 0, peakKb = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string child = "--child";
        char* argv[] = {Self.data(), child.data(), nullptr};
        const long long start = NowNs();
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, Self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char line[128] = {};
        FILE* in = fdopen(out[0], "r");
        const bool got = spawned == 0 && std::fgets(line, sizeof line, in) != nullptr;
        std::fclose(in);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        long long shown = 0;
        long resident = 0, peak = 0;
        if (!got || std::sscanf(line, "%lld %ld %ld", &shown, &resident, &peak) != 3) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        state.SetIterationTime(static_cast<double>(shown - start) / 1e9);
        residentKb += static_cast<double>(resident);
        peakKb += static_cast<double>(peak);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["resident_kB"] = residentKb / n;
    state.counters["peak_kB"] = peakKb / n;
}
BENCHMARK(BM_StartToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild();
    Self = "/proc/self/exe";
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) Self.assign(path, static_cast<size_t>(length));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
