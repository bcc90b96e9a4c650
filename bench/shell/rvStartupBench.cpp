// Runs the program's start-up (to the end of the one-shot loading) and a
// minimal Qt window as child processes, timing each run and reading each
// child's peak resident memory. Prints the ratio of the medians at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Compares two programs by running each as a fresh child process, one after the other, in every
// iteration. RunChild starts a child with its output on a pipe, stops the clock at the first byte
// and collects memory and processor time when the child has ended. The benchmark adds these
// figures to the Program and Minimal series, which outlive it, so that main can print the medians
// after the run. main must set DataHome before that, since each child's environment is built from
// it.
extern char **environ;

namespace {
std::string BinDir()
{
    char Buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
    if (N <= 0)
        return ".";
    std::string P(Buf, size_t(N));
    // Cuts at the last slash: /a/b/bench gives /a/b, where both children are expected.
    return P.substr(0, P.rfind('/'));
}

std::string &DataHome()
{
    static std::string Dir;
    return Dir;
}

// Status stays -1 unless the child sent its byte and exited by itself, so the defaults already
// describe a failed run.
struct TRun {
    double Seconds = 0;
    double CpuSeconds = 0;   // user + system time of the whole run
    long MaxRssKb = 0;
    int Status = -1;
};

// The child writes one byte to its standard output when it has reached its
// goal (the end of the loading tick; the window closed); that moment is the
// measured time. Its peak memory is read when it has ended.
TRun RunChild(const std::string &Exe)
{
    // The child gets just these variables and PATH, not the caller's environment, so personal
    // settings and data folders do not affect the timing.
    std::vector<std::string> Env = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + DataHome(),
                                    "XDG_RUNTIME_DIR=" + DataHome(), "HOME=" + DataHome()};
    if (const char *Path = std::getenv("PATH"))
        Env.push_back(std::string("PATH=") + Path);
    std::vector<char *> EnvP;
    // The pointers refer into the strings of Env, so nothing may be added to Env from here on.
    for (std::string &E : Env)
        EnvP.push_back(E.data());
    EnvP.push_back(nullptr);
    std::string ExeCopy = Exe;
    char *Argv[] = {ExeCopy.data(), nullptr};

    TRun R;
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return R;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The write end becomes the child's standard output first; only then are both original
    // descriptors closed in the child.
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto T0 = std::chrono::steady_clock::now();
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Exe.c_str(), &Actions, nullptr, Argv, EnvP.data());
    posix_spawn_file_actions_destroy(&Actions);
    // The parent must drop its own write end. Otherwise the read below would wait forever for a
    // child that ends without writing.
    close(Pipe[1]);
    if (Spawned != 0) {
        close(Pipe[0]);
        return R;
    }
    char Byte = 0;
    // Blocks until the byte arrives; a result of 0 means the child closed its output without
    // reaching its goal.
    const bool Reached = read(Pipe[0], &Byte, 1) == 1;
    R.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    // Waits even when the goal was missed, so no ended child is left behind, and returns the usage
    // of this child alone.
    wait4(Pid, &Status, 0, &Usage);
    if (!Reached)
        return R;
    // Linux gives this peak in kilobytes.
    R.MaxRssKb = Usage.ru_maxrss;
    R.CpuSeconds = double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec)
                   + double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
    // A child ended by a signal has no exit code and counts as -1.
    R.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return R;
}

// Sorts its own copy, so the series keep their order. With an even count it takes the upper middle
// value: 1, 2, 3, 4 gives 3.
double MedianOf(std::vector<double> T)
{
    std::sort(T.begin(), T.end());
    return T.empty() ? 0 : T[T.size() / 2];
}

struct TSeries {
    std::vector<double> Times, CpuTimes;
    long MaxRssKb = 0;
    double Median() const { return MedianOf(Times); }
    double CpuMedian() const { return MedianOf(CpuTimes); }
};
TSeries Program, Minimal;

// The two children run alternately, so a busy machine slows both alike.
void BM_StartupAgainstMinimalWindow(benchmark::State &State)
{
    const std::string ProgramExe = BinDir() + "/rvbench_startup_child";
    const std::string MinimalExe = BinDir() + "/rvbench_minimal_child";
    for (auto _ : State) {
        const TRun M = RunChild(MinimalExe);
        const TRun P = RunChild(ProgramExe);
        // Checked before anything is stored, so both series keep the same length and a failed pair
        // leaves no half result.
        if (M.Status != 0 || P.Status != 0) {
            State.SkipWithError("a child did not reach its goal or did not end cleanly");
            break;
        }
        // Only the program's time is reported as the iteration's; the minimal window shows up in
        // the counters.
        State.SetIterationTime(P.Seconds);
        Minimal.Times.push_back(M.Seconds);
        Program.Times.push_back(P.Seconds);
        Minimal.CpuTimes.push_back(M.CpuSeconds);
        Program.CpuTimes.push_back(P.CpuSeconds);
        Minimal.MaxRssKb = std::max(Minimal.MaxRssKb, M.MaxRssKb);
        Program.MaxRssKb = std::max(Program.MaxRssKb, P.MaxRssKb);
    }
    if (!Program.Times.empty()) {
        State.counters["program_median_ms"] = Program.Median() * 1000;
        State.counters["minimal_median_ms"] = Minimal.Median() * 1000;
        State.counters["ratio"] = Program.Median() / Minimal.Median();
        State.counters["cpu_ratio"] = Program.CpuMedian() / Minimal.CpuMedian();
        State.counters["program_max_rss_MB"] = double(Program.MaxRssKb) / 1024.0;
        State.counters["minimal_max_rss_MB"] = double(Minimal.MaxRssKb) / 1024.0;
    }
}

BENCHMARK(BM_StartupAgainstMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
} // namespace

int main(int argc, char **argv)
{
    char Template[] = "/tmp/rvbench-startup-XXXXXX";
    // mkdtemp replaces the X characters in place, so Template then holds the real folder name.
    if (!mkdtemp(Template))
        return 1;
    DataHome() = Template;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Both series are empty when a filter left the benchmark out or its first pair failed; there
    // is then nothing to print.
    if (!Program.Times.empty() && !Minimal.Times.empty()) {
        std::printf("\nmedian start-up: program %.1f ms, minimal Qt window %.1f ms, ratio %.2f (limit 1.5)\n",
                    Program.Median() * 1000, Minimal.Median() * 1000, Program.Median() / Minimal.Median());
        std::printf("median processor time of a whole run: program %.1f ms, minimal Qt window %.1f ms, ratio %.2f\n",
                    Program.CpuMedian() * 1000, Minimal.CpuMedian() * 1000,
                    Program.CpuMedian() / Minimal.CpuMedian());
        std::printf("peak memory (max RSS): program %.1f MB, minimal Qt window %.1f MB\n",
                    Program.MaxRssKb / 1024.0, Minimal.MaxRssKb / 1024.0);
    }
    std::error_code Ignored;
    // The error code overload does not throw, so a folder that cannot be removed does not change
    // the result.
    std::filesystem::remove_all(Template, Ignored);
    return 0;
}
