// A small seeded random generator that gives the same numbers on every platform.
#ifndef TRAVO_BENCH_RANDOM_H_
#define TRAVO_BENCH_RANDOM_H_

#include <cstdint>

namespace bench {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1.
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
  bool percent(int p) { return below(100) < static_cast<std::uint64_t>(p); }
  // A coordinate from 0 to 10000 with six decimals.
  double coordinate() { return static_cast<double>(below(10'000'000'000ull)) / 1e6; }
  double offset(double span) { return (static_cast<double>(below(2'000'000)) / 1e6 - 1.0) * span; }
  double elevation() { return static_cast<double>(between(1, 400)) * 0.25; }
  double angle() { return static_cast<double>(below(360'000'000)) / 1e6; }

 private:
  std::uint64_t state_;
};

}  // namespace bench

#endif  // TRAVO_BENCH_RANDOM_H_
