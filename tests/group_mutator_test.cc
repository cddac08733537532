// Tests of the fuzz target's structure-aware mutator: mutants of drawings
// stay whole groups in their form, fit, keep the switch bytes, repeat for
// a seed, and each kind of mutation does what it says.
#include "fuzz/group_mutator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/translation_harness.h"

namespace travo::fuzz {
namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// The pointer looks into `s` itself, so it holds only while that string lives and isn't resized.
const std::uint8_t* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// The input is taken with its two switch bytes in front. Some callers pass a temporary string and
// read the body afterwards, so the result must not depend on the input outliving this call.
DxfBody parsed(const std::string& input) {
  DxfBody body;
  parse_dxf_body(bytes(input), input.size(), body);
  return body;
}

// Reduces a body to pairs of code and value text. Bodies read from ASCII and from binary input can
// then be compared group by group, while the switch bytes, the form and any tail stay out of the
// comparison.
Groups groups_of(const DxfBody& body) {
  Groups out;
  std::string text;
  for (const DxfGroup& g : body.groups) {
    value_text(body, g, text);
    out.emplace_back(g.code, text);
  }
  return out;
}

// `input` mutated with `seed` in a buffer of room `max_size`.
std::string mutant(GroupMutator& mutator, const std::string& input, std::size_t max_size, unsigned seed) {
  std::string buffer = input;
  // The mutator works in place, so the buffer needs room for the whole input even where `max_size`
  // is smaller, and for growth up to `max_size` where it is larger.
  buffer.resize(std::max(input.size(), max_size));
  std::size_t n =
      mutator.mutate(reinterpret_cast<std::uint8_t*>(buffer.data()), input.size(), max_size, seed);
  EXPECT_LE(n, max_size);
  buffer.resize(n);
  return buffer;
}

// A new mutator for each call, so nothing can carry over from an earlier input; the seed test
// compares this with a mutator that is reused.
std::string mutant(const std::string& input, std::size_t max_size, unsigned seed) {
  GroupMutator mutator;
  return mutant(mutator, input, max_size, seed);
}

std::string spliced(const std::string& a, const std::string& b, std::size_t max_size, unsigned seed) {
  // The splice writes into a buffer of its own, exactly `max_size` long, and the string is then
  // cut to the length returned.
  std::string out(max_size, '\0');
  std::size_t n = splice_dxf_groups(bytes(a), a.size(), bytes(b), b.size(),
                                    reinterpret_cast<std::uint8_t*>(out.data()), max_size, seed);
  EXPECT_LE(n, max_size);
  out.resize(n);
  return out;
}

// A fuzz input: the switch bytes, then the drawing.
std::string input(const char* lead, const std::string& drawing) { return std::string(lead, 2) + drawing; }

std::string house() { return test::read_file(std::string(TRAVO_SAMPLE_DIR) + "/house.dxf"); }
std::string house_ascii() { return input("\x16\x3e", house()); }
// The first 22 bytes of a binary DXF are its sentinel: 18 characters of text, CR, LF, 0x1A and a
// zero byte. They are dropped here, so the groups follow the switch bytes directly.
std::string house_binary() { return input("\x01\x3e", test::to_binary(house()).substr(22)); }

// The sample and the public drawings as ASCII and binary fuzz inputs (both
// layouts of binary), those that are whole groups to their last byte.
std::vector<std::string> whole_drawing_inputs() {
  std::vector<std::string> drawings = {house()};
  for (const std::string& name : test::corpus_drawing_names()) {
    drawings.push_back(test::read_file(std::string(TRAVO_CORPUS_DIR) + "/" + name));
  }
  std::vector<std::string> inputs;
  for (const std::string& drawing : drawings) {
    // A corpus drawing that is binary already is kept as it is; the others are converted, so each
    // drawing is tried in binary both with its sentinel and without.
    std::string binary = drawing.starts_with("AutoCAD Binary DXF") ? drawing : test::to_binary(drawing);
    for (std::string in :
         {input("\x00\x00", drawing), input("\x00\x00", binary), input("\x81\x20", binary.substr(22))}) {
      DxfBody body = parsed(in);
      // An input that already ends in a partial group, or has no groups, would fail the checks for
      // whole groups through no doing of the mutator, so it is left out.
      if (!body.groups.empty() && body.tail.length == 0) inputs.push_back(in);
    }
  }
  return inputs;
}

// Checks the ground the other tests stand on: they expect no tail in mutants of the sample, and
// count on enough groups for different seeds to give different results.
TEST(GroupMutator, TheSampleIsWholeGroupsInBothForms) {
  for (const std::string& in : {house_ascii(), house_binary()}) {
    DxfBody body = parsed(in);
    EXPECT_GT(body.groups.size(), 100u);
    EXPECT_EQ(body.tail.length, 0u);
  }
}

TEST(GroupMutator, MutantsOfDrawingsAreWholeGroupsInTheSameForm) {
  for (const std::string& in : whole_drawing_inputs()) {
    const DxfBody original = parsed(in);
    // One mutator serves all seeds of an input, so storage left by one mutation must not show in
    // the next.
    GroupMutator mutator;
    for (unsigned seed = 0; seed < 40; ++seed) {
      std::string out = mutant(mutator, in, in.size() + 8192, seed);
      DxfBody body = parsed(out);
      ASSERT_EQ(body.form, original.form) << in.substr(0, 60) << " seed " << seed;
      ASSERT_EQ(body.tail.length, 0u) << in.substr(0, 60) << " seed " << seed;
      // `head` counts the bytes ahead of the groups. They must come back unchanged, as they
      // include the switch bytes.
      ASSERT_EQ(out.substr(0, original.head), in.substr(0, original.head)) << seed;
    }
  }
}

TEST(GroupMutator, MutantsFitTheirRoom) {
  for (const std::string& in : {house_ascii(), house_binary()}) {
    // Rooms from the input's full size down to nothing. All but the first are smaller than the
    // input, so the mutator has to shorten it as well as change it.
    for (std::size_t max_size : {in.size(), in.size() / 2, std::size_t{40}, std::size_t{24}, std::size_t{2},
                                 std::size_t{1}, std::size_t{0}}) {
      for (unsigned seed = 0; seed < 30; ++seed) {
        std::string out = mutant(in, max_size, seed);
        ASSERT_LE(out.size(), max_size);
        // Two switch bytes can't fit in a room of one or none, so only the size is checked there.
        if (max_size < 2) continue;
        EXPECT_EQ(out.substr(0, 2), in.substr(0, 2)) << max_size;
        // A mutant cut down to its room must still end where a group ends.
        EXPECT_EQ(parsed(out).tail.length, 0u) << max_size << " seed " << seed;
      }
    }
  }
}

TEST(GroupMutator, SameSeedGivesTheSameMutant) {
  GroupMutator reused;
  mutant(reused, house_binary(), 100000, 7);  // storage left from another input
  for (const std::string& in : {house_ascii(), house_binary(), input("\x00\x00", "no groups")}) {
    std::set<std::string> mutants;
    for (unsigned seed = 0; seed < 60; ++seed) {
      // Each seed runs three times: twice with a new mutator and once with the reused one. All
      // three results must agree byte for byte.
      std::string out = mutant(in, in.size() + 4096, seed);
      EXPECT_EQ(mutant(in, in.size() + 4096, seed), out) << seed;
      EXPECT_EQ(mutant(reused, in, in.size() + 4096, seed), out) << seed;
      mutants.insert(out);
    }
    // A mutator that ignored its seed would pass the equality checks above, so more than half of
    // the 60 seeds must also give mutants that differ from each other.
    EXPECT_GT(mutants.size(), 30u) << in.substr(0, 40);
  }
}

TEST(GroupMutator, SeedsReachEveryKindOfMutation) {
  for (const std::string& in : {house_ascii(), house_binary()}) {
    GroupMutator mutator;
    std::set<MutationKind> reached;
    for (unsigned seed = 0; seed < 300; ++seed) {
      mutant(mutator, in, in.size() + 4096, seed);
      // `applied()` is read after each call and gathered over the seeds, since one call need not
      // reach more than a few kinds.
      reached.insert(mutator.applied().begin(), mutator.applied().end());
    }
    // The cast relies on the kinds that work on groups being numbered from 0 without gaps, with
    // `kBytes` outside that range.
    for (int k = 0; k < kGroupMutationKinds; ++k) {
      EXPECT_EQ(reached.count(static_cast<MutationKind>(k)), 1u) << "kind " << k;
    }
    // The sample has groups, so the fallback that changes plain bytes must not be used.
    EXPECT_EQ(reached.count(MutationKind::kBytes), 0u);
  }
}

TEST(GroupMutator, InputWithoutGroupsGetsAByteChange) {
  GroupMutator mutator;
  const std::string in = input("\x21\x09", "not a drawing");
  std::set<std::string> mutants;
  for (unsigned seed = 0; seed < 40; ++seed) {
    std::string out = mutant(mutator, in, in.size() + 64, seed);
    EXPECT_EQ(mutator.applied(), std::vector<MutationKind>{MutationKind::kBytes});
    EXPECT_EQ(out.substr(0, 2), in.substr(0, 2));
    // The change must be a real one: writing back the byte that was there would fail here.
    EXPECT_NE(out, in) << seed;
    mutants.insert(out);
  }
  EXPECT_GT(mutants.size(), 20u);
}

// A small drawing of groups that all differ.
std::string small_drawing() {
  // With no two groups equal, a swap always shows as two changed places, and a deleted or doubled
  // group can't be mistaken for a neighbour. The 14 groups form seven runs that start with code 0,
  // from SECTION to EOF.
  return test::groups({"0",  "SECTION", "2", "ENTITIES", "0", "LINE",   "8",  "WALLS", "10", "1.5",
                       "20", "2.5",     "0", "POLYLINE", "8", "ROOF",   "66", "1",     "0",  "VERTEX",
                       "10", "3.5",     "0", "SEQEND",   "0", "ENDSEC", "0",  "EOF"});
}

// Removes the half-open range from `first` up to but not including `end`. `g` is a copy, so the
// caller's groups stay as they were.
Groups without(Groups g, std::size_t first, std::size_t end) {
  g.erase(g.begin() + static_cast<std::ptrdiff_t>(first), g.begin() + static_cast<std::ptrdiff_t>(end));
  return g;
}

// `at` may equal the size of `g`, which appends the run.
Groups with(Groups g, std::size_t at, const Groups& run) {
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
  return g;
}

// The entities of `g`: runs from a group of code 0 to the next.
std::vector<std::pair<std::size_t, std::size_t>> entity_runs(const Groups& g) {
  // Each run is a pair of indexes, the second one past the last group. In the small drawing LINE
  // gives (2, 6) and POLYLINE (6, 9). Markers such as SECTION and ENDSEC count as entities too,
  // and groups ahead of the first code 0 belong to no run.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].first != 0) continue;
    std::size_t end = i + 1;
    while (end < g.size() && g[end].first != 0) ++end;
    runs.emplace_back(i, end);
  }
  return runs;
}

// Tries the removal of each group in turn and accepts if one of them gives `after`.
bool one_removed(const Groups& before, const Groups& after) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (without(before, i, i + 1) == after) return true;
  }
  return false;
}

bool one_doubled(const Groups& before, const Groups& after) {
  // The copy must stand right behind its original, and taking it out must give back `before`.
  // Writing the bound as `i + 1` keeps an empty list from wrapping around.
  for (std::size_t i = 0; i + 1 < after.size(); ++i) {
    if (after[i] == after[i + 1] && without(after, i + 1, i + 2) == before) return true;
  }
  return false;
}

bool two_swapped(const Groups& before, const Groups& after) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) changed.push_back(i);
  }
  // The count of changed places is tested before they are indexed. Exactly two places may differ,
  // and each must hold what the other held.
  return before.size() == after.size() && changed.size() == 2 && before[changed[0]] == after[changed[1]] &&
         before[changed[1]] == after[changed[0]];
}

// `after` is `before` with one entity moved (`copied` false) or copied
// (true) to another place.
bool entity_placed(const Groups& before, const Groups& after, bool copied) {
  for (auto [first, end] : entity_runs(before)) {
    Groups run(before.begin() + static_cast<std::ptrdiff_t>(first),
               before.begin() + static_cast<std::ptrdiff_t>(end));
    Groups rest = copied ? before : without(before, first, end);
    // Every place is tried, the end and the middle of other entities included. A moved entity put
    // back where it was would match too, so an unchanged drawing is refused.
    for (std::size_t at = 0; at <= rest.size(); ++at) {
      if (with(rest, at, run) == after && after != before) return true;
    }
  }
  return false;
}

// One group of `after` differs from `before`, in its value only (`code`
// false) or in its code, to one that matters (true).
bool one_changed(const Groups& before, const Groups& after, bool code, bool ascii) {
  if (before.size() != after.size()) return false;
  std::size_t changes = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changes;
    // A change of value must leave the code alone.
    if (!code && before[i].first != after[i].first) return false;
    if (code) {
      int c = after[i].first;
      bool matters =
          (c >= 10 && c <= 30) || (c >= 210 && c <= 230) || (c >= 40 && c <= 42) || (c >= 70 && c <= 75);
      // Together with the ranges above, these are the codes a change may lead to: 10 to 40 is
      // accepted, 10 to 5 is not.
      for (int m : {0, 2, 8, 38, 39, 62, 66, 999, -1}) matters = matters || c == m;
      if (!matters) return false;
      // Only ASCII must keep the value's text. In binary DXF the code decides how the value is
      // stored, so a new code may bring another value with it.
      if (ascii && before[i].second != after[i].second) return false;
    }
  }
  // No change at all gives false as well, which is why the caller first skips mutations that left
  // the groups equal.
  return changes == 1;
}

// `after` is `before` with an entity followed by one copy of it or more.
bool entity_repeated(const Groups& before, const Groups& after) {
  for (auto [first, end] : entity_runs(before)) {
    std::size_t length = end - first;
    // The growth must be a whole number of copies. If LINE, four groups long, takes the drawing
    // from 14 groups to 22, two copies are expected right behind the original.
    if (length == 0 || (after.size() - before.size()) % length != 0) continue;
    Groups copies;
    Groups run(before.begin() + static_cast<std::ptrdiff_t>(first),
               before.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t i = 0; i < (after.size() - before.size()) / length; ++i) {
      copies.insert(copies.end(), run.begin(), run.end());
    }
    if (!copies.empty() && with(before, end, copies) == after) return true;
  }
  return false;
}

bool cut_after_a_group(const Groups& before, const Groups& after) {
  // The size test comes first so that `std::equal` can't read past the end of `before`. A cut that
  // leaves no groups counts too.
  return after.size() < before.size() && std::equal(after.begin(), after.end(), before.begin());
}

// Ties a kind to the check that recognises its effect on the groups before and after. Only the
// check for a changed code makes use of `ascii`.
struct KindCase {
  MutationKind kind;
  std::function<bool(const Groups&, const Groups&, bool ascii)> did;
};

TEST(GroupMutator, EachKindChangesTheGroupsAsItSays) {
  const KindCase cases[] = {
      {MutationKind::kDuplicate, [](auto& b, auto& a, bool) { return one_doubled(b, a); }},
      {MutationKind::kDelete, [](auto& b, auto& a, bool) { return one_removed(b, a); }},
      {MutationKind::kSwap, [](auto& b, auto& a, bool) { return two_swapped(b, a); }},
      {MutationKind::kMoveEntity, [](auto& b, auto& a, bool) { return entity_placed(b, a, false); }},
      {MutationKind::kInsertEntity, [](auto& b, auto& a, bool) { return entity_placed(b, a, true); }},
      {MutationKind::kChangeCode,
       [](auto& b, auto& a, bool ascii) { return one_changed(b, a, true, ascii); }},
      {MutationKind::kChangeValue,
       [](auto& b, auto& a, bool ascii) { return one_changed(b, a, false, ascii); }},
      {MutationKind::kTruncate, [](auto& b, auto& a, bool) { return cut_after_a_group(b, a); }},
      {MutationKind::kRepeatEntity, [](auto& b, auto& a, bool) { return entity_repeated(b, a); }},
  };
  const std::string forms[] = {input("\x00\x00", small_drawing()),
                               input("\x01\x00", test::to_binary(small_drawing()).substr(22))};
  std::set<MutationKind> tried;
  for (const KindCase& c : cases) tried.insert(c.kind);
  // A kind added to the mutator without a case here makes this count fail.
  EXPECT_EQ(tried.size(), static_cast<std::size_t>(kGroupMutationKinds));
  GroupMutator mutator;
  for (const KindCase& c : cases) {
    for (const std::string& in : forms) {
      const DxfBody original = parsed(in);
      const bool ascii = original.form == GroupForm::kAscii;
      int done = 0;
      for (unsigned seed = 0; seed < 40; ++seed) {
        // `apply` changes the body in place, so each seed starts from a fresh parse.
        DxfBody body = parsed(in);
        MutationRandom random(seed);
        ASSERT_TRUE(mutator.apply(body, c.kind, random));
        std::string out;
        // The body is written out and read again, so the checks cover the bytes produced and not
        // just the groups in memory.
        write_dxf_body(body, out);
        DxfBody again = parsed(out);
        ASSERT_EQ(again.tail.length, 0u) << static_cast<int>(c.kind) << " seed " << seed;
        Groups before = groups_of(original), after = groups_of(again);
        // A code or value changed to the one it had is no change.
        if (before == after &&
            (c.kind == MutationKind::kChangeCode || c.kind == MutationKind::kChangeValue)) {
          continue;
        }
        EXPECT_TRUE(c.did(before, after, ascii))
            << static_cast<int>(c.kind) << " seed " << seed << (ascii ? " ascii" : " binary");
        ++done;
      }
      // Skipped seeds are not counted, so at most nine of the 40 may leave the groups as they
      // were.
      EXPECT_GT(done, 30) << static_cast<int>(c.kind);
    }
  }
}

// Besides values from the tables, a number's own text comes back edited:
// "1.5" as "1.5e5", "-1.5", "1.50000000000000000" and the like.
TEST(GroupMutator, NumbersAreAlsoEditedInPlace) {
  const std::string in = input("\x00\x00", test::groups({"10", "1.5"}));
  std::set<std::string> tabled;
  // Values from this table may contain the same digits, so they are set aside and not taken for
  // edits of the number's own text.
  for (std::string_view v : mutator_detail::kReals) tabled.insert(std::string(v));
  std::set<std::string> edited;
  GroupMutator mutator;
  for (unsigned seed = 0; seed < 200; ++seed) {
    DxfBody body = parsed(in);
    MutationRandom random(seed);
    mutator.apply(body, MutationKind::kChangeValue, random);
    std::string value(body.value(body.groups[0]));
    // Looking for "15" as well catches edits that lose the decimal point.
    if (value.find("1.5") != std::string::npos || value.find("15") != std::string::npos) {
      if (tabled.count(value) == 0 && value != "1.5") edited.insert(value);
    }
  }
  EXPECT_GT(edited.size(), 10u);
}

TEST(GroupMutator, SwapNeedsTwoGroups) {
  DxfBody body = parsed(input("\x00\x00", test::groups({"0", "EOF"})));
  MutationRandom random(1);
  GroupMutator mutator;
  EXPECT_FALSE(mutator.apply(body, MutationKind::kSwap, random));
  // A refused mutation must also leave the body untouched.
  EXPECT_EQ(groups_of(body), (Groups{{0, "EOF"}}));
}

TEST(GroupMutator, SplicesAPrefixOfTheFirstWithASuffixOfTheSecond) {
  const std::string a = house_ascii(), b = input("\x00\x00", small_drawing());
  const Groups ga = groups_of(parsed(a)), gb = groups_of(parsed(b));
  std::set<std::size_t> sizes;
  for (unsigned seed = 0; seed < 60; ++seed) {
    // There is room for both inputs in full, so the size limit never forces a cut.
    std::string out = spliced(a, b, a.size() + b.size(), seed);
    EXPECT_EQ(out.substr(0, 2), a.substr(0, 2));
    DxfBody body = parsed(out);
    ASSERT_EQ(body.tail.length, 0u);
    Groups g = groups_of(body);
    bool joined = false;
    // Looks for a split `k` where the first `k` groups open `ga` and the rest close `gb`. At least
    // one group must come from the second input, while the first may give none. With 20 groups in
    // the result, `k` must be 6 or more, as the small drawing has only 14.
    for (std::size_t k = 0; k <= g.size() && k <= ga.size() && !joined; ++k) {
      std::size_t rest = g.size() - k;
      joined = rest <= gb.size() && rest > 0 &&
               std::equal(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(k), ga.begin()) &&
               std::equal(g.begin() + static_cast<std::ptrdiff_t>(k), g.end(),
                          gb.end() - static_cast<std::ptrdiff_t>(rest));
    }
    EXPECT_TRUE(joined) << seed;
    sizes.insert(g.size());
  }
  // Many different lengths show that the cut points move with the seed.
  EXPECT_GT(sizes.size(), 10u);
}

TEST(GroupMutator, SpliceTakesTheFormOfTheFirst) {
  const std::string ascii = house_ascii(), binary = house_binary();
  // Both orders are tried, so the second input's groups have to be rewritten from binary to ASCII
  // and from ASCII to binary.
  for (const auto& [a, b] : {std::pair(ascii, binary), std::pair(binary, ascii)}) {
    const GroupForm form = parsed(a).form;
    for (unsigned seed = 0; seed < 30; ++seed) {
      std::string out = spliced(a, b, a.size() + b.size(), seed);
      DxfBody body = parsed(out);
      EXPECT_EQ(out.substr(0, 2), a.substr(0, 2));
      EXPECT_EQ(body.form, form);
      EXPECT_EQ(body.tail.length, 0u) << seed;
    }
  }
}

TEST(GroupMutator, SpliceFitsItsRoom) {
  const std::string a = house_ascii(), b = house_binary();
  for (std::size_t max_size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{50}, a.size()}) {
    for (unsigned seed = 0; seed < 20; ++seed) {
      EXPECT_LE(spliced(a, b, max_size, seed).size(), max_size);
      // Here the first input has no groups to take a prefix from, and the limit must hold all the
      // same.
      EXPECT_LE(spliced(input("\x00\x00", "no"), b, max_size, seed).size(), max_size);
    }
  }
}

// Random bytes, and inputs cut at every length from drawings of both
// forms: no mutation or splice reads or writes out of bounds (the
// sanitizer build checks), each fits and keeps the switch bytes.
TEST(GroupMutator, HostileInputsAreMutatedSafely) {
  // Starts with inputs shorter than the switch bytes or ending just after them. Where a zero byte
  // matters the length is given, as a plain literal would stop at it.
  std::vector<std::string> inputs = {"",
                                     "\x01",
                                     std::string("\x01\x00", 2),
                                     std::string("\x01\x00\x0a", 3),
                                     input("\x00\x00", "AutoCAD Binary DXF\r\n\x1a"),
                                     input("\x00\x00", "  0\n"),
                                     input("\x00\x00", "\n\n\n\n")};
  // The fixed seed makes the random inputs the same on each run.
  MutationRandom bytes_of(12);
  for (std::size_t size = 0; size < 300; size += 7) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(bytes_of.next());
    inputs.push_back(s);
  }
  const std::string small_binary = input("\x01\x00", test::to_binary(small_drawing()).substr(22));
  // Cuts at every third length, so the input can end inside a group's code as well as inside its
  // value.
  for (std::size_t n = 0; n <= small_binary.size(); n += 3) inputs.push_back(small_binary.substr(0, n));
  GroupMutator mutator;
  for (const std::string& in : inputs) {
    for (unsigned seed = 0; seed < 25; ++seed) {
      // The first room leaves no space to grow, the second leaves 300 bytes.
      for (std::size_t room : {in.size(), in.size() + 300}) {
        std::string out = mutant(mutator, in, room, seed);
        // An input or mutant under two bytes has no full pair of switch bytes to compare.
        if (in.size() >= 2 && out.size() >= 2) {
          EXPECT_EQ(out.substr(0, 2), in.substr(0, 2));
        }
        // The damaged input takes both places in the splice, first as the source of the prefix,
        // then of the suffix.
        EXPECT_LE(spliced(in, small_binary, room, seed).size(), room);
        EXPECT_LE(spliced(small_binary, in, room, seed).size(), room);
      }
    }
  }
}

}  // namespace
}  // namespace travo::fuzz
