#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// One goal of a benchmark program: the time of `measured` at most `limit` times that of
// `bare`, both benchmark names as printed (with their arguments, "BM_Build/500").
struct TBenchGoal
{
    std::string measured;
    std::string bare;
    double limit;
};

// The console report, and after it each goal's ratio of the two times, with "ok" or "MISSED".
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit TRatioReporter(std::vector<TBenchGoal> goals)
        : fGoals(std::move(goals))
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // The name without what the options add ("/min_time:2.000").
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // With repetitions the median stands for the benchmark; a single run stands for
            // itself until a median arrives.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                fTimes[name] = run.GetAdjustedRealTime();
                fFromMedian.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !fFromMedian.count(name)) {
                fTimes[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const TBenchGoal &goal : fGoals) {
            const auto measured = fTimes.find(goal.measured);
            const auto bare = fTimes.find(goal.bare);
            if (measured == fTimes.end() || bare == fTimes.end() || bare->second <= 0) {
                continue;
            }
            const double ratio = measured->second / bare->second;
            std::printf("ratio %s / %s = %.2f (goal at most %.2f): %s\n", goal.measured.c_str(),
                        goal.bare.c_str(), ratio, goal.limit,
                        ratio <= goal.limit ? "ok" : "MISSED");
        }
    }

private:
    std::vector<TBenchGoal> fGoals;
    std::map<std::string, double> fTimes;
    std::set<std::string> fFromMedian;
};

// Runs the benchmarks the command line selects and prints the goals' ratios.
inline void RunWithRatios(int *argc, char **argv, std::vector<TBenchGoal> goals)
{
    benchmark::Initialize(argc, argv);
    TRatioReporter reporter(std::move(goals));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// One memory figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in bytes.
inline double ProcessStatusBytes(const char *field)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return 0;
    }
    char line[256];
    double kib = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':'
            && std::sscanf(line + length + 1, "%lf", &kib) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kib * 1024;
}

// The peak resident memory of this process so far, in bytes (Linux: VmHWM).
inline double PeakResidentBytes()
{
    return ProcessStatusBytes("VmHWM");
}

// The resident memory of this process now, in bytes (Linux: VmRSS).
inline double ResidentBytes()
{
    return ProcessStatusBytes("VmRSS");
}
