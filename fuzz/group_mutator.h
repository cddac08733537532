// The structure-aware mutator of the fuzz target: changes a fuzz input's
// drawing group by group (ASCII or binary) and splices the groups of two
// inputs, for LLVMFuzzerCustomMutator and LLVMFuzzerCustomCrossOver.
#ifndef TRAVO_FUZZ_GROUP_MUTATOR_H_
#define TRAVO_FUZZ_GROUP_MUTATOR_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/dxf_groups.h"

namespace travo::fuzz {

// What one step of a mutation does. The group-level kinds come first;
// kBytes is the change of a byte or a few, for an input without groups.
enum class MutationKind {
  kDuplicate,     // a group repeated right after itself
  kDelete,        // a group left out
  kSwap,          // two groups trade places
  kMoveEntity,    // a run of groups from a code 0 group on moved elsewhere
  kChangeCode,    // a group given another code that the translator reads
  kChangeValue,   // a group given an interesting value for its code
  kInsertEntity,  // a run of groups copied in front of another entity
  kTruncate,      // the drawing cut after a group
  kRepeatEntity,  // a run of groups repeated right after itself, up to past the counts' limits
  kBytes,
};
constexpr int kGroupMutationKinds = static_cast<int>(MutationKind::kBytes);

// The random numbers of one mutation, all drawn from its seed
// (SplitMix64), so that a seed always gives the same mutation.
class MutationRandom {
 public:
  explicit MutationRandom(unsigned seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1; n is at least 1.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  bool one_in(std::size_t n) { return below(n) == 0; }
  template <typename T, std::size_t N>
  const T& pick(const T (&table)[N]) {
    return table[below(N)];
  }

 private:
  std::uint64_t state_;
};

namespace mutator_detail {

// Codes that the translator gives a meaning, as ranges to draw from.
struct CodeRange {
  int first, last;
};
inline constexpr CodeRange kPlausibleCodes[] = {
    {0, 0},   {2, 2},   {8, 8},   {10, 30},   {38, 38},   {39, 39}, {40, 42},
    {62, 62}, {66, 66}, {70, 75}, {210, 230}, {999, 999}, {-1, -1},
};

inline constexpr std::string_view kNames[] = {
    "SECTION", "ENDSEC", "EOF",    "HEADER",    "TABLES",  "BLOCKS",  "ENTITIES",   "TABLE",
    "ENDTAB",  "BLOCK",  "ENDBLK", "POLYLINE",  "VERTEX",  "SEQEND",  "LINE",       "3DLINE",
    "3DFACE",  "INSERT", "ATTRIB", "ATTDEF",    "POINT",   "CIRCLE",  "ARC",        "TRACE",
    "SOLID",   "TEXT",   "SHAPE",  "DIMENSION", "VPORT",   "LTYPE",   "LAYER",      "STYLE",
    "VIEW",    "UCS",    "DWGMGR", "APPID",     "CLASSES", "OBJECTS", "LWPOLYLINE", "line",
};
inline constexpr std::string_view kHeaderNames[] = {
    "$ACADVER", "$EXTMIN",   "$EXTMAX",    "$UCSORG",   "$UCSXDIR",    "$UCSYDIR",
    "$UCSNAME", "$VIEWDIR",  "$WORLDVIEW", "$FLATLAND", "$SPLINESEGS", "$SPLINETYPE",
    "$SURFU",   "$SURFV",    "$SURFTYPE",  "$SPLFRAME", "$HANDLING",   "$HANDSEED",
    "$DIMTIX",  "$MIRRTEXT", "$USRTIMER",  "$ATTREQ",
};
inline constexpr std::string_view kReals[] = {
    "0",
    "-0",
    "-0.0",
    "1e308",
    "-1e308",
    "1e309",
    "NaN",
    "nan",
    "-nan",
    "inf",
    "-inf",
    "1",
    "-1",
    "0.5",
    "1e-16",
    "4.9e-324",
    "2.2250738585072014e-308",
    "32767.5",
    "1.#INF",
    " 1",
    "1.5 ",
    "12abc",
    "",
    "123456789012345678901234567890",
};
inline constexpr std::string_view kIntegers[] = {
    "0",     "-1",     "1",     "2",          "32767",       "-32768",
    "32768", "-32769", "65535", "2147483647", "-2147483648", "99999999999999999999",
    "64",    "128",    "255",   "256",        " 7",          "+1",
    "",      "1 2",    "0x10",
};
inline constexpr std::string_view kStrings[] = {
    "", " ", "0", "*MODEL_SPACE", "$ACADVER", "%%u", "\t", "\x1a", "{", "}", "\xff", "STANDARD",
};
// Lengths of the long strings: at the reader's line and string limits and
// beyond them.
inline constexpr std::size_t kLongStringLengths[] = {253, 254, 255, 256, 300, 4000};

// Pieces that edit_number puts into the text of a number.
inline constexpr std::string_view kNumberDigits[] = {"0", "9", "0000000000000000", "12345678901234567",
                                                     "5000000000000000000000"};
inline constexpr std::string_view kNumberPrefixes[] = {"-", "+", " ", "\t", "--", "0", "000", "."};
inline constexpr std::string_view kNumberSuffixes[] = {
    "e5", "E-5", "e+308", "e400", "e", " ", "\t", "x", ".", "\r", "d0", ".0000000000000000000000001"};

// How many copies of an entity kRepeatEntity adds: a few, and up to past
// the 1024 vertices that a mesh may have.
inline constexpr std::size_t kRepeats[] = {1, 2, 7, 63, 255, 1023, 1024, 1100};
// Copies stop at this many groups: enough to fill the longest inputs the
// fuzzer makes (64 KB), in groups of two bytes.
constexpr std::size_t kMostRepeatedGroups = 40000;

// Byte-level changes: words put into an input without groups.
inline constexpr std::string_view kByteWords[] = {
    "  0\n",
    "  0\r\n",
    "SECTION\n",
    "ENDSEC\n",
    "EOF\n",
    "\r\n",
    "\n",
    std::string_view("\0", 1),
    "AutoCAD Binary DXF\r\n\x1a",
    " 10\n",
    "999\n",
};

// Codes whose values are integers or reals in drawings of any release.
inline bool is_integer_code(int code) { return (code >= 60 && code <= 79) || (code >= 170 && code <= 175); }
inline bool is_real_code(int code) {
  return (code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239);
}

}  // namespace mutator_detail

// Mutates fuzz inputs; holds the storage that one mutation needs, so that a
// caller that keeps one mutator reuses it from input to input.
class GroupMutator {
 public:
  // Changes the fuzz input in `data` (`size` bytes, room for `max_size`)
  // by one or a few group-level mutations chosen by `seed`, keeping the two
  // leading bytes and the drawing's form; an input without groups gets a
  // byte-level change instead. Returns the new size, at most max_size.
  std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
    applied_.clear();
    MutationRandom random(seed);
    if (!parse_dxf_body(data, size, body_)) {
      applied_.push_back(MutationKind::kBytes);
      return mutate_bytes(data, size, max_size, random);
    }
    int steps = 1;
    while (steps < 4 && random.one_in(3)) ++steps;
    for (int i = 0; i < steps && !body_.groups.empty(); ++i) {
      auto kind = static_cast<MutationKind>(random.below(kGroupMutationKinds));
      if (apply(body_, kind, random)) applied_.push_back(kind);
    }
    fit(body_, max_size);
    return write_dxf_body(body_, data);
  }

  // Writes into `out` (room for `max_size`) the groups of `a` up to a point
  // chosen by `seed`, then those of `b` from another, in the form of `a`
  // and with its leading bytes. Inputs without groups are spliced byte by
  // byte. Returns the size written.
  std::size_t splice(const std::uint8_t* a, std::size_t a_size, const std::uint8_t* b, std::size_t b_size,
                     std::uint8_t* out, std::size_t max_size, unsigned seed) {
    MutationRandom random(seed);
    if (!parse_dxf_body(a, a_size, body_) || !parse_dxf_body(b, b_size, other_)) {
      return splice_bytes(a, a_size, b, b_size, out, max_size, random);
    }
    std::size_t from_a = pick_boundary(body_, random);
    std::size_t from_b = pick_boundary(other_, random);
    if (from_b == other_.groups.size()) from_b = random.below(other_.groups.size());
    body_.groups.resize(from_a);
    body_.tail = Piece{};
    for (std::size_t i = from_b; i < other_.groups.size(); ++i) {
      copy_group(other_, other_.groups[i], body_, text_);
    }
    fit(body_, max_size);
    return write_dxf_body(body_, out);
  }

  // The kinds of the steps the last call of mutate() applied, in order.
  const std::vector<MutationKind>& applied() const { return applied_; }

  // Applies one mutation of `kind` to `body`, which has a group or more.
  // Returns false, leaving `body` as it was, when the kind does not apply
  // (a swap needs two groups).
  bool apply(DxfBody& body, MutationKind kind, MutationRandom& random) {
    std::vector<DxfGroup>& groups = body.groups;
    const std::size_t n = groups.size();
    switch (kind) {
      case MutationKind::kDuplicate: {
        std::size_t i = random.below(n);
        DxfGroup copy = groups[i];
        groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i) + 1, copy);
        return true;
      }
      case MutationKind::kDelete:
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(random.below(n)));
        return true;
      case MutationKind::kSwap: {
        if (n < 2) return false;
        std::size_t i = random.below(n), j = random.below(n - 1);
        if (j >= i) ++j;
        std::swap(groups[i], groups[j]);
        return true;
      }
      case MutationKind::kMoveEntity: return move_entity(body, random);
      case MutationKind::kChangeCode: change_code(body, groups[random.below(n)], random); return true;
      case MutationKind::kChangeValue: change_value(body, groups[random.below(n)], random); return true;
      case MutationKind::kInsertEntity: insert_entity(body, random); return true;
      case MutationKind::kTruncate:
        groups.resize(random.below(n));
        body.tail = Piece{};
        return true;
      case MutationKind::kRepeatEntity: repeat_entity(body, random); return true;
      case MutationKind::kBytes: return false;
    }
    return false;
  }

 private:
  // Fills starts_ with the indices of the groups of code 0.
  void find_entity_starts(const DxfBody& body) {
    starts_.clear();
    for (std::size_t i = 0; i < body.groups.size(); ++i) {
      if (body.groups[i].code == 0) starts_.push_back(i);
    }
  }

  // A run of groups [*first, *end): from a group of code 0 to the next, or
  // where the drawing has none, a few groups from anywhere.
  void pick_run(const DxfBody& body, MutationRandom& random, std::size_t* first, std::size_t* end) {
    const std::size_t n = body.groups.size();
    find_entity_starts(body);
    if (starts_.empty()) {
      *first = random.below(n);
      *end = *first + 1 + random.below(std::min<std::size_t>(8, n - *first));
      return;
    }
    std::size_t k = random.below(starts_.size());
    *first = starts_[k];
    *end = k + 1 < starts_.size() ? starts_[k + 1] : n;
  }

  // A place between groups, mostly in front of a group of code 0; from 0
  // to the number of groups.
  std::size_t pick_boundary(const DxfBody& body, MutationRandom& random) {
    find_entity_starts(body);
    if (starts_.empty() || random.one_in(4)) return random.below(body.groups.size() + 1);
    return starts_[random.below(starts_.size())];
  }

  bool move_entity(DxfBody& body, MutationRandom& random) {
    std::size_t first, end;
    pick_run(body, random, &first, &end);
    const std::size_t n = body.groups.size();
    std::size_t to = pick_boundary(body, random);
    if (to >= first && to <= end) {  // inside the run or at its ends: elsewhere
      if (first > 0) {
        to = random.below(first);
      } else if (end < n) {
        to = end + 1 + random.below(n - end);
      } else {
        return false;  // the run is the whole drawing
      }
    }
    auto at = [&body](std::size_t i) { return body.groups.begin() + static_cast<std::ptrdiff_t>(i); };
    if (to < first) {
      std::rotate(at(to), at(first), at(end));
    } else {
      std::rotate(at(first), at(end), at(to));
    }
    return true;
  }

  void insert_entity(DxfBody& body, MutationRandom& random) {
    std::size_t first, end;
    pick_run(body, random, &first, &end);
    run_.assign(body.groups.begin() + static_cast<std::ptrdiff_t>(first),
                body.groups.begin() + static_cast<std::ptrdiff_t>(end));
    std::size_t to = pick_boundary(body, random);
    body.groups.insert(body.groups.begin() + static_cast<std::ptrdiff_t>(to), run_.begin(), run_.end());
  }

  void repeat_entity(DxfBody& body, MutationRandom& random) {
    std::size_t first, end;
    pick_run(body, random, &first, &end);
    auto at = [&body](std::size_t i) { return body.groups.begin() + static_cast<std::ptrdiff_t>(i); };
    const std::size_t length = end - first;
    std::size_t times =
        std::min(random.pick(mutator_detail::kRepeats), mutator_detail::kMostRepeatedGroups / length + 1);
    run_.clear();
    for (std::size_t i = 0; i < times; ++i) run_.insert(run_.end(), at(first), at(end));
    body.groups.insert(at(end), run_.begin(), run_.end());
  }

  void change_code(DxfBody& body, DxfGroup& g, MutationRandom& random) {
    int code;
    do {
      const mutator_detail::CodeRange& range = random.pick(mutator_detail::kPlausibleCodes);
      auto width = static_cast<std::size_t>(range.last - range.first + 1);
      code = range.first + static_cast<int>(random.below(width));
    } while (body.form == GroupForm::kBinary && (code < 0 || code > kHighestBinaryCode));
    set_code(body, g, code);
    if (body.form == GroupForm::kAscii && random.one_in(8)) {
      g.code_text = unusual_code_text(body, code, random);
    }
  }

  // A code line that the reader must bring to its usual layout first.
  Piece unusual_code_text(DxfBody& body, int code, MutationRandom& random) {
    text_ = std::to_string(code);
    switch (random.below(5)) {
      case 0:  // "0"
        break;
      case 4:  // blanks past the reader's line buffer, then the code
        text_.insert(0, 300, ' ');
        break;
      case 1:  // "     0"
        text_.insert(0, 6 - std::min<std::size_t>(6, text_.size()), ' ');
        break;
      case 2:  // "+0"
        if (code >= 0) text_.insert(0, "+");
        break;
      default:  // "  0 \t"
        text_ = "  " + text_ + " \t";
        break;
    }
    return body.add(text_);
  }

  void change_value(DxfBody& body, DxfGroup& g, MutationRandom& random) {
    using namespace mutator_detail;
    int code = g.code;
    if (random.one_in(4)) code = random.pick(kPlausibleCodes).first;  // a value of another kind
    if (code == g.code && (is_real_code(code) || is_integer_code(code)) && random.one_in(2)) {
      value_text(body, g, text_);
      edit_number(text_, random);
    } else if (code == 0 || (code == 2 && !random.one_in(4))) {
      text_ = random.pick(kNames);
    } else if (code == 9) {
      text_ = random.pick(kHeaderNames);
    } else if (is_real_code(code)) {
      text_ = random.pick(kReals);
    } else if (is_integer_code(code)) {
      text_ = random.pick(kIntegers);
    } else if (random.one_in(3)) {
      text_.assign(random.pick(kLongStringLengths), static_cast<char>('A' + random.below(26)));
    } else {
      text_ = random.pick(kStrings);
    }
    set_value_text(body, g, text_);
  }

  // A small change to the text of a number, of the kind that takes the
  // reader's number parsing off its usual path.
  static void edit_number(std::string& text, MutationRandom& random) {
    using namespace mutator_detail;
    const std::size_t at = random.below(text.size() + 1);
    switch (random.below(7)) {
      case 0:  // more digits than a double holds exactly
        text.append(random.pick(kNumberDigits));
        break;
      case 1: text.insert(at, "."); break;
      case 2: text.insert(0, random.pick(kNumberPrefixes)); break;
      case 3: text.append(random.pick(kNumberSuffixes)); break;
      case 4:
        if (at < text.size()) text[at] = static_cast<char>('0' + random.below(10));
        break;
      case 5: text.resize(at); break;
      default: text.insert(at, 1, random.pick(kNumberDigits)[0]); break;
    }
  }

  // Drops the tail, then groups from the end, until `body` fits in
  // `max_size` bytes; a head longer than that is cut.
  static void fit(DxfBody& body, std::size_t max_size) {
    std::size_t size = body_size(body);
    if (size <= max_size) return;
    size -= body.tail.length;
    body.tail = Piece{};
    while (size > max_size && !body.groups.empty()) {
      size -= group_size(body, body.groups.back());
      body.groups.pop_back();
    }
    body.head = std::min(body.head, max_size);
  }

  // A byte or a few changed, put in or taken out after the leading bytes.
  static std::size_t mutate_bytes(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                  MutationRandom& random) {
    size = std::min(size, max_size);
    const std::size_t first = std::min(size, kLeadingBytes);
    const std::size_t room = max_size - size;
    const std::size_t at = first + random.below(size - first + 1);  // may be the end
    switch (random.below(4)) {
      case 0:
        if (at < size) {
          data[at] ^= static_cast<std::uint8_t>(1u << random.below(8));
          return size;
        }
        [[fallthrough]];
      case 1:
        if (at < size) {
          std::memmove(data + at, data + at + 1, size - at - 1);
          return size - 1;
        }
        [[fallthrough]];
      case 2:
        if (room > 0) {
          std::memmove(data + at + 1, data + at, size - at);
          data[at] = static_cast<std::uint8_t>(random.next());
          return size + 1;
        }
        return size;
      default: {
        std::string_view word = random.pick(mutator_detail::kByteWords);
        std::size_t n = std::min(word.size(), room);
        std::memmove(data + at + n, data + at, size - at);
        std::memcpy(data + at, word.data(), n);
        return size + n;
      }
    }
  }

  // The first bytes of `a` (its leading bytes at least), then bytes of `b`
  // from a point chosen at random.
  static std::size_t splice_bytes(const std::uint8_t* a, std::size_t a_size, const std::uint8_t* b,
                                  std::size_t b_size, std::uint8_t* out, std::size_t max_size,
                                  MutationRandom& random) {
    const std::size_t lead = std::min({a_size, kLeadingBytes, max_size});
    std::size_t from_a = std::min(lead + random.below(a_size - lead + 1), max_size);
    std::size_t from_b = random.below(b_size + 1);
    std::size_t n = std::min(b_size - from_b, max_size - from_a);
    std::memcpy(out, a, from_a);
    if (n > 0) std::memcpy(out + from_a, b + from_b, n);
    return from_a + n;
  }

  DxfBody body_, other_;
  std::vector<DxfGroup> run_;
  std::vector<std::size_t> starts_;
  std::string text_;
  std::vector<MutationKind> applied_;
};

// LLVMFuzzerCustomMutator's shape: see GroupMutator::mutate.
inline std::size_t mutate_dxf_groups(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                     unsigned seed) {
  GroupMutator mutator;
  return mutator.mutate(data, size, max_size, seed);
}

// LLVMFuzzerCustomCrossOver's shape: see GroupMutator::splice.
inline std::size_t splice_dxf_groups(const std::uint8_t* a, std::size_t a_size, const std::uint8_t* b,
                                     std::size_t b_size, std::uint8_t* out, std::size_t max_size,
                                     unsigned seed) {
  GroupMutator mutator;
  return mutator.splice(a, a_size, b, b_size, out, max_size, seed);
}

}  // namespace travo::fuzz

#endif  // TRAVO_FUZZ_GROUP_MUTATOR_H_
