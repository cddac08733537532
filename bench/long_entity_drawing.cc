// Writes a drawing whose ENTITIES section holds one entity of a given size,
// for measuring the memory a run needs for one very long entity.
//
//   travo_long_entity [--size N[K|M|G]] [--format ascii|binary]
//                     [--kind circle|unknown] OUT
//
// The entity is a CIRCLE (kept, so it goes to the CREATE file) or an entity
// of a type no release knows (moved whole to the non-compatible file); after
// its layer it repeats group 40 until the file has about the requested size
// (K, M and G are powers of 1000; default 64M). Binary drawings carry the
// real 1E+300, which the translator writes in exponent form with all its
// digits; ASCII drawings carry that text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "group_sink.h"

namespace bench {
namespace {

struct LongEntityOptions {
  std::uint64_t size = 64'000'000;
  Encoding encoding = Encoding::ascii;
  const char* kind = "CIRCLE";
  const char* out_name = nullptr;
};

constexpr double kHugeReal = 1e300;
constexpr char kHugeRealText[] = "1.0E+300";
// The closing groups of the entity, the section and the file.
constexpr std::uint64_t kClosingBytes = 64;

void write_drawing(GroupSink& sink, const LongEntityOptions& options) {
  sink.string(0, "SECTION");
  sink.string(2, "ENTITIES");
  sink.string(0, options.kind);
  sink.string(8, "0");
  sink.point(10, 1.0, 2.0, 0.0);
  const std::uint64_t stop = options.size > kClosingBytes ? options.size - kClosingBytes : 0;
  while (sink.bytes() < stop) {
    if (options.encoding == Encoding::binary) {
      sink.real(40, kHugeReal);
    } else {
      sink.string(40, kHugeRealText);
    }
  }
  sink.string(0, "ENDSEC");
  sink.string(0, "EOF");
}

int usage() {
  std::fprintf(stderr,
               "usage: travo_long_entity [--size N[K|M|G]] [--format ascii|binary] "
               "[--kind circle|unknown] OUT\n");
  return 2;
}

// Fills options from the command line; returns false on a bad word.
bool parse_options(int argc, char** argv, LongEntityOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (word == "--size" && value) {
      options.size = parse_size(value);
      if (options.size == 0) return false;
    } else if (word == "--format" && value) {
      if (std::strcmp(value, "ascii") != 0 && std::strcmp(value, "binary") != 0) return false;
      options.encoding = std::strcmp(value, "binary") == 0 ? Encoding::binary : Encoding::ascii;
    } else if (word == "--kind" && value) {
      if (std::strcmp(value, "circle") != 0 && std::strcmp(value, "unknown") != 0) return false;
      options.kind = std::strcmp(value, "circle") == 0 ? "CIRCLE" : "WIDGET";
    } else if (word.substr(0, 2) != "--" && options.out_name == nullptr) {
      options.out_name = argv[i];
      continue;
    } else {
      return false;
    }
    ++i;
  }
  return options.out_name != nullptr;
}

int run(int argc, char** argv) {
  LongEntityOptions options;
  if (!parse_options(argc, argv, options)) return usage();
  std::FILE* out = std::fopen(options.out_name, "wb");
  if (out == nullptr) {
    std::perror(options.out_name);
    return 1;
  }
  GroupSink sink(out, options.encoding, LineEnd::lf);
  write_drawing(sink, options);
  bool written = sink.flush();
  if (std::fclose(out) != 0 || !written) {
    std::perror(options.out_name);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::run(argc, argv); }
