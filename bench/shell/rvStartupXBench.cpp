// Start-up of the program against a bare window (one label) on a real X
// server: starts its own Xvfb, runs the two children alternately (n = 20
// each by default; the first argument changes it) and prints the medians of
// the time to the first map and to the visually settled window, and the
// peak memory, with the program's ratio to the bare window for each.
// Without Xvfb on the machine it says so and ends without a figure.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times two child programs side by side on a private X server. The display name that TXServer
// obtains is passed to each RunChild call, which spawns one child with a pipe as its stdout and
// turns the line it writes into a TRun. main gathers the good runs into one TSeries per program,
// and Median reduces these to the printed figures. The server has to be started before the first
// child and stopped on each path that leaves main after that.
extern char **environ;

namespace {
std::string BinDir()
{
    // readlink adds no terminating zero, so the string is built from the returned length N.
    char Buf[4096];
    const ssize_t N = readlink("/proc/self/exe", Buf, sizeof Buf - 1);
    if (N <= 0)
        return ".";
    std::string P(Buf, size_t(N));
    return P.substr(0, P.rfind('/'));
}

long long Now()
{
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return (long long)T.tv_sec * 1000000000LL + T.tv_nsec;
}

// Walks PATH piece by piece and returns an empty string when nothing executable is found. With
// "/usr/bin:/bin", From runs 0, 9, 14: the last piece has no colon, so To is clamped to 13, and 14
// ends the loop.
std::string FindXvfb()
{
    const char *Path = std::getenv("PATH");
    std::string Dirs = Path ? Path : "/usr/bin:/bin";
    size_t From = 0;
    while (From <= Dirs.size()) {
        const size_t To = std::min(Dirs.find(':', From), Dirs.size());
        const std::string Candidate = Dirs.substr(From, To - From) + "/Xvfb";
        if (access(Candidate.c_str(), X_OK) == 0)
            return Candidate;
        From = To + 1;
    }
    return {};
}

// Reads one line (without its end) from Fd; false at the end of the input.
bool ReadLine(int Fd, std::string &Line)
{
    Line.clear();
    char C;
    for (;;) {
        // Reading single bytes takes nothing beyond the newline. An empty line still returns true,
        // which is why Start also checks that Number is not empty.
        const ssize_t N = read(Fd, &C, 1);
        if (N < 0 && errno == EINTR)
            continue;
        if (N != 1)
            return !Line.empty();
        if (C == '\n')
            return true;
        Line += C;
    }
}

// Xvfb on a display number of its own choosing (-displayfd), so that the
// bench never meets a server that is already there.
struct TXServer {
    pid_t Pid = 0;
    std::string Display;

    bool Start(const std::string &Exe)
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return false;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        // Descriptor 3 must match the "3" that follows -displayfd in the arguments.
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 3);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string A0 = Exe, A1 = "-displayfd", A2 = "3", A3 = "-nolisten", A4 = "tcp", A5 = "-screen", A6 = "0",
                    A7 = "1280x1024x24";
        char *Argv[] = {A0.data(), A1.data(), A2.data(), A3.data(), A4.data(),
                        A5.data(), A6.data(), A7.data(), nullptr};
        const int Rc = posix_spawn(&Pid, Exe.c_str(), &Actions, nullptr, Argv, environ);
        posix_spawn_file_actions_destroy(&Actions);
        // The parent's copy of the write end has to go before the read, or a server that dies
        // early would leave ReadLine waiting forever.
        close(Pipe[1]);
        std::string Number;
        // Xvfb writes its display number once it accepts connections, so this read is also the
        // wait for readiness.
        const bool Got = Rc == 0 && ReadLine(Pipe[0], Number) && !Number.empty();
        close(Pipe[0]);
        if (!Got) {
            Stop();
            return false;
        }
        Display = ":" + Number;
        return true;
    }

    void Stop()
    {
        // The check matters because kill with pid 0 would signal the bench's own process group.
        // Resetting Pid makes a second Stop do nothing.
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
            Pid = 0;
        }
    }
};

// The times count from just before the spawn; the figures mean something only when Ok is true.
struct TRun {
    double MapMs = 0, SettledMs = 0, MaxRssMb = 0;
    bool Ok = false;
};

TRun RunChild(const std::string &Exe, const std::string &Display, const std::string &Home)
{
    // This list replaces the child's whole environment; only PATH is carried over from the caller.
    std::vector<std::string> Env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + Display, "RV_STARTUP_MARKS=1",
                                    "XDG_DATA_HOME=" + Home, "XDG_RUNTIME_DIR=" + Home, "HOME=" + Home};
    if (const char *Path = std::getenv("PATH"))
        Env.push_back(std::string("PATH=") + Path);
    std::vector<char *> EnvP;
    // EnvP points into the strings of Env, so Env must not grow after this loop.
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
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // Taken before the spawn, so that process creation and library loading count. The child's
    // marks come from the same clock and can be subtracted directly.
    const long long T0 = Now();
    pid_t Pid = 0;
    const int Spawned = posix_spawn(&Pid, Exe.c_str(), &Actions, nullptr, Argv, EnvP.data());
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Spawned != 0) {
        close(Pipe[0]);
        return R;
    }
    std::string Line;
    const bool Got = ReadLine(Pipe[0], Line);
    close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    // wait4 reports the usage of this one child, whereas RUSAGE_CHILDREN would give the largest of
    // all children so far.
    wait4(Pid, &Status, 0, &Usage);
    long long Map = 0, Settled = 0;
    // A complete line is not enough: a child that ends with a nonzero code is rejected too.
    if (!Got || std::sscanf(Line.c_str(), "%lld %lld", &Map, &Settled) != 2 || !WIFEXITED(Status)
        || WEXITSTATUS(Status) != 0)
        return R;
    // Nanoseconds to milliseconds: a mark 120,000,000 after T0 gives 120.0.
    R.MapMs = double(Map - T0) / 1e6;
    R.SettledMs = double(Settled - T0) / 1e6;
    // Linux gives ru_maxrss in kilobytes.
    R.MaxRssMb = double(Usage.ru_maxrss) / 1024.0;
    R.Ok = true;
    return R;
}

// Takes a copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the middle pair is 2
// and 3, giving 2.5.
double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    if (V.empty())
        return 0;
    const size_t H = V.size() / 2;
    return V.size() % 2 ? V[H] : (V[H - 1] + V[H]) / 2;
}

struct TSeries {
    std::vector<double> Map, Settled, Rss;
};
} // namespace

int main(int argc, char **argv)
{
    // Text that is not a number becomes 0 in atoi and is raised to 1.
    const int N = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string Xvfb = FindXvfb();
    if (Xvfb.empty()) {
        std::printf("Xvfb is not installed: start-up on an X server not measured (skipped)\n");
        return 0;
    }
    TXServer Server;
    if (!Server.Start(Xvfb)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // mkdtemp fills in the X's in place, so this must be a writable array; it then holds the real
    // path, used as the children's home.
    char Template[] = "/tmp/rvbench-xstartup-XXXXXX";
    if (!mkdtemp(Template)) {
        Server.Stop();
        return 1;
    }

    const std::string ProgramExe = BinDir() + "/rvbench_startup_child";
    const std::string MinimalExe = BinDir() + "/rvbench_minimal_child";
    // One unmeasured run of each first: fonts and files are in the caches
    // for every measured run alike.
    RunChild(MinimalExe, Server.Display, Template);
    RunChild(ProgramExe, Server.Display, Template);
    TSeries Program, Minimal;
    int Code = 0;
    for (int I = 0; I < N; ++I) {
        // Alternately, so a busy machine slows both alike.
        const TRun M = RunChild(MinimalExe, Server.Display, Template);
        const TRun P = RunChild(ProgramExe, Server.Display, Template);
        if (!M.Ok || !P.Ok) {
            std::fprintf(stderr, "a child did not report its marks or did not end cleanly\n");
            Code = 1;
            // Leaves only the loop, so the server and the directory are still cleaned up below.
            break;
        }
        for (auto [S, R] : {std::pair{&Minimal, M}, std::pair{&Program, P}}) {
            S->Map.push_back(R.MapMs);
            S->Settled.push_back(R.SettledMs);
            S->Rss.push_back(R.MaxRssMb);
        }
    }
    Server.Stop();
    std::error_code Ignored;
    // With an error code passed, a failed removal is ignored instead of throwing.
    std::filesystem::remove_all(Template, Ignored);
    if (Code != 0)
        return Code;

    std::printf("start-up on Xvfb (%s), n = %d each, medians:\n", Server.Display.c_str(), N);
    auto Line = [](const char *What, const char *Unit, const std::vector<double> &P, const std::vector<double> &M,
                   double Goal) {
        // Program over bare window: 150 ms against 125 ms prints 1.20. The goal is only printed
        // and does not affect the exit code.
        const double Ratio = Median(P) / Median(M);
        std::printf("  %-12s program %7.1f %s   bare window %7.1f %s   ratio %.2f (goal %.2f)\n", What, Median(P),
                    Unit, Median(M), Unit, Ratio, Goal);
    };
    Line("first map", "ms", Program.Map, Minimal.Map, 1.2);
    Line("settled", "ms", Program.Settled, Minimal.Settled, 1.1);
    Line("peak memory", "MB", Program.Rss, Minimal.Rss, 1.15);
    return 0;
}
