// The figures a benchmark program measured, printed at its end beside their goals.
#pragma once
#include <string>

namespace kb::bench {

// Records a figure; `met` says whether it reaches its goal (an empty goal: a figure for context).
void report(const std::string& figure, const std::string& measured, const std::string& goal,
            bool met);
// Prints every recorded figure as a table (the benchmark mains call it after the runs).
void printReport();

}  // namespace kb::bench
