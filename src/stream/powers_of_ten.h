// Powers of ten, as 64-bit integers and as the doubles that hold them exactly.
#ifndef TRAVO_STREAM_POWERS_OF_TEN_H_
#define TRAVO_STREAM_POWERS_OF_TEN_H_

#include <cstdint>

namespace travo {

// 10^0 to 10^19, every power of ten that 64 bits hold.
constexpr std::uint64_t kIntegerPowersOfTen[20] = {1ull,
                                                   10ull,
                                                   100ull,
                                                   1000ull,
                                                   10000ull,
                                                   100000ull,
                                                   1000000ull,
                                                   10000000ull,
                                                   100000000ull,
                                                   1000000000ull,
                                                   10000000000ull,
                                                   100000000000ull,
                                                   1000000000000ull,
                                                   10000000000000ull,
                                                   100000000000000ull,
                                                   1000000000000000ull,
                                                   10000000000000000ull,
                                                   100000000000000000ull,
                                                   1000000000000000000ull,
                                                   10000000000000000000ull};

// 10^0 to 10^22, every power of ten that a double holds exactly, so that
// dividing an exact integer by one rounds once.
constexpr double kExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace travo

#endif  // TRAVO_STREAM_POWERS_OF_TEN_H_
