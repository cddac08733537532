// Times the formatting of reals with four decimals: the quick path
// (format_fixed_quickly) beside the exact integer path
// (format_fixed_exactly), on one processor.
//
// usage: travo_real_format_speed
//
// A million reals from -100 to 5000, as a drawing's coordinates are, are
// written each after the text before it, with 48 other bytes copied in
// between, as a translation writes its output; the best of 15 passes is
// printed in nanoseconds a real for each path.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "stream/real_format.h"

namespace {

using Formatter = std::size_t (*)(char*, double, int);

// The best time of 15 passes, in nanoseconds a real; *check sums the
// lengths so that no pass is left out.
double time_formatter(Formatter format, const std::vector<double>& reals, std::size_t* check) {
  std::vector<char> input(64 << 20, 'x'), output(64 << 20);
  double best = 1e9;
  for (int pass = 0; pass < 15; ++pass) {
    auto start = std::chrono::steady_clock::now();
    std::size_t at = 0;
    for (double real : reals) {
      std::memcpy(output.data() + at, input.data() + at, 48);
      at += 48;
      std::size_t n = format(output.data() + at, real, 4);
      *check += n;
      at += n + 1;
      if (at > (60u << 20)) at = 0;
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (took.count() / reals.size() < best) best = took.count() / reals.size();
  }
  return best;
}

}  // namespace

int main() {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> real_of(-100, 5000);
  std::vector<double> reals(1 << 20);
  for (double& real : reals) real = real_of(random);
  std::size_t check = 0;
  double quick = time_formatter(travo::format_fixed_quickly, reals, &check);
  double exact = time_formatter(travo::format_fixed_exactly, reals, &check);
  std::printf("| path | ns a real |\n|---|---:|\n| quick | %.2f |\n| exact | %.2f |\n", quick, exact);
  return check == 0;
}
