// Runs the benchmarks and prints one "name: value unit" line per figure, the median over
// repeated runs (or its one run, for a benchmark that runs once). A benchmark named "..._us" or
// "..._ns" reports its time per iteration in that unit; one that sets the counter "value" reports
// that counter, with the unit after the last underscore of its name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class FigureReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A long benchmark run once reports its one run; the others their median.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions == 1;
            if (!single && (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median"))
                continue;
            std::string name = run.run_name.function_name;
            const auto slash = name.find('/');
            if (slash != std::string::npos) name.resize(slash);
            const std::string unit = name.substr(name.rfind('_') + 1);
            double value;
            if (auto it = run.counters.find("value"); it != run.counters.end()) {
                value = it->second.value;
            } else {
                const double seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                value = seconds * (unit == "ns" ? 1e9 : unit == "ms" ? 1e3 : 1e6);
            }
            std::printf("%s: %.3f %s\n", name.c_str(), value, unit.c_str());
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::vector<std::string> extra;
    std::string name;
    // "owl_bench NAME" runs the benchmarks whose name contains NAME.
    if (args.size() > 1 && args[1].rfind("--", 0) != 0) {
        name = args[1];
        extra.push_back("--benchmark_filter=" + name);
        args.erase(args.begin() + 1);
    }
    extra.push_back("--benchmark_repetitions=9");
    extra.push_back("--benchmark_report_aggregates_only=true");
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    for (auto& a : extra) pointers.push_back(a.data());
    int count = static_cast<int>(pointers.size());
    benchmark::Initialize(&count, pointers.data());
    FigureReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0 && !name.empty()) {
        std::fprintf(stderr,
                     "owl_bench: no benchmark matches \"%s\" (owl_bench --benchmark_list_tests "
                     "lists them)\n",
                     name.c_str());
        return 2;
    }
    return 0;
}
