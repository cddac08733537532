// The doubles that writers of reals get wrong first, handed one by one to a
// check: short decimals of every magnitude and their neighbours, whose
// shortest digits turn on the last one, then random coordinates, bit
// patterns, values of every magnitude and decimals.
#ifndef TRAVO_TESTS_HARD_DOUBLES_H_
#define TRAVO_TESTS_HARD_DOUBLES_H_

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace travo::test {

struct HardDoubles {
  int random_rounds = 300000;
  int least_binary_exponent = -40;  // of the values of every magnitude
  bool negative_decimals = false;   // the random decimals' negatives too
};

template <typename Check>
void for_each_hard_double(const HardDoubles& options, Check check) {
  // Short decimals of every magnitude, whose digits end in zeros.
  for (int exponent10 = -12; exponent10 < 17; ++exponent10) {
    for (int digits = 1; digits < 2000; ++digits) {
      const double value = digits * std::pow(10.0, exponent10);
      check(value);
      check(-value);
      check(std::nextafter(value, 0.0));
    }
  }
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> coordinate(-20000, 20000);
  std::uniform_int_distribution<int> exponent(options.least_binary_exponent, 60);
  for (int i = 0; i < options.random_rounds; ++i) {
    check(coordinate(random));
    check(std::bit_cast<double>(random()));
    check(std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53, exponent(random)));
    const double decimal =
        static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<double>(random() % 14));
    check(decimal);
    check(std::nextafter(decimal, 0.0));
    check(std::nextafter(decimal, 1e300));
    if (options.negative_decimals) check(-decimal);
  }
}

}  // namespace travo::test

#endif  // TRAVO_TESTS_HARD_DOUBLES_H_
