// Phases of a witness run, in process and as whole processes. The window tables' decimal parses
// are timed alone: they are the fixed cost every run pays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gmp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "c/calcwit.hpp"
#include "c/main.hpp"
#include "circuit/functions.hpp"
#include "circuit/window_step.hpp"
#include "tests/support/files.hpp"

extern char** environ;

namespace {

const std::string kInputJson = std::string(SOURCE_DIR) + "/examples/input.json";
const std::string kInputBin = std::string(SOURCE_DIR) + "/examples/input.bin";

std::string scratchPath(const char* name) {
    static const support::ScratchDir dir("tarvex_bench");  // removed when the program ends
    return (dir.path() / name).string();
}

// Sends the computation's log lines to /dev/null while a benchmark runs, not the report.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(1);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        close(devNull);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

// Every text the windows parse in one run: 16 passes over each of the 126 tables.
void parseAllTables(mpz_t value) {
    for (const auto* segment : {firstSegmentWindowTables, secondSegmentWindowTables}) {
        for (int w = 0; w < 63; ++w) {
            for (int pass = 0; pass < 16; ++pass) {
                mpz_set_str(value, "0", 10);
                mpz_set_str(value, "1", 10);
                for (int k = 0; k < kWindowOwnTexts; ++k) mpz_set_str(value, segment[w][k], 10);
            }
        }
    }
}

void TableParses(benchmark::State& state) {
    mpz_t value;
    mpz_init2(value, 256);
    for (auto _ : state) {
        parseAllTables(value);
        benchmark::DoNotOptimize(value);
    }
    state.counters["parses"] = 126 * 16 * 32;
    mpz_clear(value);
}
BENCHMARK(TableParses)->Unit(benchmark::kMillisecond);

void BuildContext(benchmark::State& state) {
    for (auto _ : state) {
        Tarvex_CalcWit ctx(&_circuit);
        benchmark::DoNotOptimize(ctx.signalStore);
    }
}
BENCHMARK(BuildContext)->Unit(benchmark::kMillisecond);

void LoadAndCompute(benchmark::State& state, bool json) {
    QuietStdout quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto* ctx = new Tarvex_CalcWit(&_circuit);
        state.ResumeTiming();
        if (json) {
            loadJson(ctx, kInputJson);
        } else {
            loadBin(ctx, kInputBin);
        }
        state.PauseTiming();
        delete ctx;
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(LoadAndCompute, json, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndCompute, bin, false)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state, bool json) {
    QuietStdout quiet;
    Tarvex_CalcWit ctx(&_circuit);
    loadJson(&ctx, kInputJson);
    const std::string out = scratchPath(json ? "witness.json" : "witness.bin");
    for (auto _ : state) {
        if (json) {
            writeOutJson(&ctx, out);
        } else {
            writeOutBin(&ctx, out);
        }
    }
}
BENCHMARK_CAPTURE(Write, json, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Write, bin, false)->Unit(benchmark::kMillisecond);

// The in-process whole: build the context, load and compute, write the JSON witness.
void WholeInProcess(benchmark::State& state) {
    QuietStdout quiet;
    const std::string out = scratchPath("whole.json");
    for (auto _ : state) {
        state.PauseTiming();
        unlink(out.c_str());  // a new file each time, as a run usually writes
        state.ResumeTiming();
        Tarvex_CalcWit ctx(&_circuit);
        loadJson(&ctx, kInputJson);
        writeOutJson(&ctx, out);
    }
}
BENCHMARK(WholeInProcess)->Unit(benchmark::kMillisecond);

// The program as a user runs it; reports the largest resident set of the runs.
void Process(benchmark::State& state, bool json) {
    const std::string in = json ? kInputJson : kInputBin;
    const std::string out = scratchPath(json ? "process.json" : "process.bin");
    QuietStdout quiet;
    for (auto _ : state) {
        std::vector<char*> argv = {const_cast<char*>(WITNESS_PROGRAM),
                                   const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()),
                                   nullptr};
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, WITNESS_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // Thrown, because a benchmark skipped with an error still ends with status 0.
            throw std::runtime_error(WITNESS_PROGRAM " failed on " + in);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peakRssKiB"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK_CAPTURE(Process, json, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Process, bin, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
