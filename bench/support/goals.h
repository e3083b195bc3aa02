// The figures a benchmark program measured, printed at its end beside their goals.
#pragma once
#include <functional>
#include <string>

namespace kb::bench {

// Records a figure; `met` says whether it reaches its goal (an empty goal: a figure for context).
// A figure recorded again keeps its place and takes the new value: Google Benchmark runs a
// function several times while it settles, and the last run is the one reported.
void report(const std::string& figure, const std::string& measured, const std::string& goal,
            bool met);
// Prints every recorded figure as a table (the benchmark mains call it after the runs).
void printReport();
// A benchmark program's main: runs the benchmarks the command line asks for, then
// `afterRuns` (the figures worked out across runs, recorded with report()), then prints the
// report.
int runAndReport(int argc, char** argv, const std::function<void()>& afterRuns = nullptr);

// A measured value as text, with a printf format such as "%.2f ms".
std::string fmt(const char* format, double value);
// CPU time of the calling thread, in milliseconds: what a frame cost, whatever else runs.
double threadCpuMs();
// CPU time of every thread of the process, in milliseconds.
double processCpuMs();

}  // namespace kb::bench
