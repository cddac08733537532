// The generic entity translator.
#include "translation/entity_filter.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "stream/binary_run.h"
#include "stream/format.h"
#include "stream/integer_text.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {

HandlerResult filter_group(Translation& t, int code, HandlerResult keep, const GroupLists& lists) {
  if (is_extrusion_code(code)) return t.options.strict_ucs ? HandlerResult::kWriteNoncompatible : keep;
  if (code_in_list(*lists.drop, code)) return keep;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    set_code_line(t.code_line, (*lists.renumber_to)[slot - 1]);
  } else if (code_in_list(*lists.reject, code)) {
    keep = HandlerResult::kWriteNoncompatible;
  }
  if (is_compatible(keep)) {
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, t.value_line);
  }
  return keep;
}

namespace {

// Groups that pass unchanged, gathered where they stand in the input and
// appended to an entity buffer in one piece (the input buffer keeps
// kTextSlack readable bytes after what it holds). flush() must come before
// any read other than read_plain_groups, which may refill the input buffer.
class UnchangedRun {
 public:
  explicit UnchangedRun(EntityBuffer& buffer) : buffer_(buffer) {}
  void add(const PlainGroup& group) {
    if (start_ + length_ != group.text) {
      flush();
      start_ = group.text;
    }
    length_ += group.length;
  }
  void flush() {
    if (length_ == 0) return;
    buffer_.append_padded(start_, length_);
    length_ = 0;
  }

 private:
  EntityBuffer& buffer_;
  const char* start_ = nullptr;
  std::size_t length_ = 0;
};

// filter_group for a group where it stands in the input, of an entity that
// stays compatible (no `reject` codes, not /UCS): it is left out, written
// with its renumbered code line, or added to `run` as it is.
void filter_plain_group(Translation& t, const PlainGroup& group, const GroupLists& lists,
                        const UnlistedCodes& unlisted, UnchangedRun& run) {
  const int code = group.code;
  if (is_extrusion_code(code) || unlisted.drops(code, *lists.drop)) return;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    run.flush();
    set_code_line(t.code_line, (*lists.renumber_to)[slot - 1]);
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, group.value_text());
    return;
  }
  run.add(group);
}

// Bytes of compatible_buffer that one run of binary groups may fill.
constexpr std::size_t kBinaryRunBytes = 1024;

// filter_compatible_entity in binary input: the groups come in runs where
// they can, and one by one between.
HandlerResult filter_compatible_binary_entity(Translation& t, HandlerResult keep, const GroupLists& lists,
                                              const UnlistedCodes& unlisted) {
  const BinaryRunCodes run_codes = binary_run_codes(lists);
  for (;;) {
    append_binary_run(t, run_codes);
    // The group after the run, as read_entity_group reads it.
    const int code = t.reader.read_code(t.code_line);
    if (code == 0) return keep;
    t.reader.read_value(t.value_line, code);
    if (unlisted.holds(code)) {
      append_to_buffer(t.compatible_buffer, t.code_line);
      append_to_buffer(t.compatible_buffer, t.value_line);
    } else {
      filter_group(t, code, keep, lists);
    }
  }
}

// filter_entity for an entity that stays compatible: its text as read is
// never written, so that only compatible_buffer is filled. Groups held
// whole in the input are looked at where they stand, without a copy into
// the line buffers.
HandlerResult filter_compatible_entity(Translation& t, HandlerResult keep, const GroupLists& lists,
                                       const UnlistedCodes& unlisted) {
  if (t.reader.binary_input) return filter_compatible_binary_entity(t, keep, lists, unlisted);
  UnchangedRun run(t.compatible_buffer);
  int code;
  for (;;) {
    t.reader.read_plain_groups([&](const PlainGroup& group) {
      if (unlisted.holds(group.code)) {
        run.add(group);
      } else {
        filter_plain_group(t, group, lists, unlisted, run);
      }
    });
    run.flush();
    if (!read_entity_group(t, code)) break;
    if (unlisted.holds(code)) {
      append_to_buffer(t.compatible_buffer, t.code_line);
      append_to_buffer(t.compatible_buffer, t.value_line);
    } else {
      filter_group(t, code, keep, lists);
    }
  }
  return keep;
}

}  // namespace

void append_binary_run(Translation& t, const BinaryRunCodes& codes) {
  char* room = t.compatible_buffer.room_for(kBinaryRunBytes);
  if (room == nullptr) return;
  char* end = read_binary_run(t.reader, room, room + kBinaryRunBytes, codes);
  t.compatible_buffer.added(static_cast<std::size_t>(end - room));
}

BinaryRunCodes binary_run_codes(const GroupLists& lists) {
  BinaryRunCodes codes;
  for (int slot = 0; slot < 8 && (*lists.renumber_from)[slot] != 0; ++slot) {
    codes.renumber((*lists.renumber_from)[slot], (*lists.renumber_to)[slot]);
  }
  for (int slot = 0; slot < 8 && (*lists.drop)[slot] != 0; ++slot) codes.drop((*lists.drop)[slot]);
  for (int slot = 0; slot < 8 && (*lists.reject)[slot] != 0; ++slot) codes.stop_at((*lists.reject)[slot]);
  return codes;
}

HandlerResult filter_entity(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                            const CodeList& drop_codes, const CodeList& renumber_from,
                            const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  return filter_entity(t, keep, lists, UnlistedCodes(lists));
}

HandlerResult filter_entity(Translation& t, HandlerResult keep, const GroupLists& lists,
                            const UnlistedCodes& unlisted) {
  if (is_compatible(keep) && !can_turn_noncompatible(t, *lists.reject)) {
    begin_compatible_entity(t);
    return filter_compatible_entity(t, keep, lists, unlisted);
  }
  begin_entity(t);
  int code;
  while (read_entity_group(t, code)) {
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    if (!unlisted.holds(code)) {
      keep = filter_group(t, code, keep, lists);
    } else if (is_compatible(keep)) {  // as filter_group passes it
      append_to_buffer(t.compatible_buffer, t.code_line);
      append_to_buffer(t.compatible_buffer, t.value_line);
    }
  }
  return keep;
}

void move_entity_whole(Translation& t) {
  filter_entity(t, HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_CODES, NO_CODES, NO_CODES);
  write_noncompatible(t, t.noncompatible_buffer);
}

}  // namespace travo
