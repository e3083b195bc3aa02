#include "support/goals.h"

#include <cstdio>
#include <vector>

namespace kb::bench {
namespace {
struct Row {
  std::string figure, measured, goal;
  bool met;
};
std::vector<Row>& rows() {
  static std::vector<Row> r;
  return r;
}
}  // namespace

void report(const std::string& figure, const std::string& measured, const std::string& goal,
            bool met) {
  for (Row& r : rows())
    if (r.figure == figure) return void(r = {figure, measured, goal, met});
  rows().push_back({figure, measured, goal, met});
}

void printReport() {
  if (rows().empty()) return;
  std::printf("\n%-64s %-22s %-18s %s\n", "figure", "measured", "goal", "");
  for (const Row& r : rows())
    std::printf("%-64s %-22s %-18s %s\n", r.figure.c_str(), r.measured.c_str(), r.goal.c_str(),
                r.goal.empty() ? ""
                : r.met        ? "met"
                               : "MISSED");
  std::fflush(stdout);
}

}  // namespace kb::bench
