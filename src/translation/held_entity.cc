// Writing an entity that stays compatible into the CREATE file's buffer as
// it is read.
#include "translation/held_entity.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "stream/binary_run.h"
#include "stream/group_reader.h"
#include "stream/output_channel.h"
#include "stream/text_scan.h"
#include "translation/entity_groups.h"

namespace travo {
namespace {

// The text of the entity being read: held in the CREATE file's buffer,
// stored from out_ on, or, once it outgrows the buffer, in
// compatible_buffer, which then takes the rest. A stop before finish()
// leaves held text out of the file.
class HeldText {
 public:
  // Starts the entity whose "  0" and name lines are in code_line and
  // value_line. Empties both entity buffers.
  explicit HeldText(Translation& t) : t_(t), file_(t.create_file) {
    t.compatible_buffer.clear();
    t.noncompatible_buffer.clear();
    out_ = file_.held_end();
    held_ = out_ != nullptr;
    if (held_) end_ = file_.room_end() - kTextSlack;
    add(t.code_line);
    add(t.value_line);
  }
  ~HeldText() {
    if (held_) file_.drop_held();
  }
  HeldText(const HeldText&) = delete;
  HeldText& operator=(const HeldText&) = delete;

  // Adds a text followed by kTextSlack readable bytes, each "\n" stored as
  // "\r\n".
  void add_padded(const char* text, std::size_t n) {
    if (held_ && room(2 * n)) {
      out_ += copy_as_crlf(out_, text, n);
      return;
    }
    t_.compatible_buffer.append_padded(text, n);
  }
  // Adds a line; one of up to sixteen bytes whose only line end is its
  // last byte, as the reader's lines are, is stored without a copy that
  // looks for line ends.
  void add(const Line& line) {
    const std::size_t n = static_cast<std::size_t>(line.length);
    if (n - 1 < 16 && (newline_mask(line.text) & ((2u << (n - 1)) - 1)) == 1u << (n - 1)) {
      add_plain_line(line.text, n);
      return;
    }
    add_padded(line.text, n);
  }
  // Adds a line of `n` bytes (one or more) whose only line end is its last
  // byte, followed by kTextSlack readable bytes.
  void add_plain_line(const char* text, std::size_t n) {
    if (held_ && room(n + 1)) {
      store_line(text, n);
      return;
    }
    t_.compatible_buffer.append_padded(text, n);
  }
  // Adds a group where it stands in the input.
  void add_group(const PlainGroup& group) {
    if (held_ && room(group.length + 2)) {
      store_line(group.text, 4);
      store_line(group.text + 4, group.length - 4);
      return;
    }
    t_.compatible_buffer.append_padded(group.text, group.length);
  }

  // Binary input: adds the groups from here that read_binary_run takes.
  void add_binary_run(GroupReader& reader, const BinaryRunCodes& codes) {
    if (held_ && room(kBinaryRunGroupRoom)) {
      out_ = read_binary_run_crlf(reader, out_, end_, codes);
      return;
    }
    append_binary_run(t_, codes);
  }

  // Ends the entity: true when its text is written to the CREATE file,
  // false when it is in compatible_buffer.
  bool finish() {
    if (!held_) return false;
    file_.hold_to(out_);
    file_.commit_held();
    held_ = false;
    return true;
  }

 private:
  // True when `n` bytes and the scratch after them fit at out_, room made
  // where needed; false, with the held text moved to compatible_buffer,
  // where the file's buffer cannot hold them.
  bool room(std::size_t n) { return out_ + n <= end_ || make_room(n); }
  bool make_room(std::size_t n);
  // Stores the line of `n` bytes at out_, its line end as CR LF.
  void store_line(const char* text, std::size_t n) {
    if (n <= 16) {
      copy16(out_, text);
    } else {
      std::memcpy(out_, text, n);
    }
    out_[n - 1] = '\r';
    out_[n] = '\n';
    out_ += n + 1;
  }
  // Puts the held text, its line ends as read, in compatible_buffer, and
  // holds no more.
  void move_to_buffer();

  Translation& t_;
  OutputChannel& file_;
  bool held_;
  char* out_;
  char* end_ = nullptr;  // where stored bytes must end, the scratch after
};

bool HeldText::make_room(std::size_t n) {
  file_.hold_to(out_);
  if (!file_.make_held_room(n)) {
    move_to_buffer();
    return false;
  }
  out_ = file_.held_end();
  end_ = file_.room_end() - kTextSlack;
  return true;
}

void HeldText::move_to_buffer() {
  constexpr std::size_t kPiece = 4096;
  char piece[kPiece + 1];
  std::string_view held = file_.held_text();
  while (!held.empty()) {
    std::size_t take = held.size() < kPiece ? held.size() : kPiece;
    if (held[take - 1] == '\r' && take < held.size() && held[take] == '\n') ++take;  // the pair kept whole
    std::size_t n = copy_crlf_as_lf(piece, held.data(), take);
    t_.compatible_buffer.append(std::string_view(piece, n));
    held.remove_prefix(take);
  }
  file_.drop_held();
  held_ = false;
}

// filter_group for a group where it stands in the input, of an entity that
// stays compatible: it is left out, or added with its code line
// renumbered or as it is.
void add_plain_group(Translation& t, const PlainGroup& group, const GroupLists& lists,
                     const UnlistedCodes& unlisted, HeldText& text) {
  const int code = group.code;
  if (is_extrusion_code(code) || unlisted.drops(code, *lists.drop)) return;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    set_code_line(t.code_line, (*lists.renumber_to)[slot - 1]);
    text.add(t.code_line);
    text.add_plain_line(group.text + 4, group.length - 4);
    return;
  }
  text.add_group(group);
}

// The same for the group in code_line and value_line.
void add_read_group(Translation& t, int code, const GroupLists& lists, HeldText& text) {
  if (is_extrusion_code(code) || code_in_list(*lists.drop, code)) return;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    set_code_line(t.code_line, (*lists.renumber_to)[slot - 1]);
  }
  text.add(t.code_line);
  text.add(t.value_line);
}

// Reads the rest of the entity into `text`, as filter_entity filters it:
// groups held whole in the input where they stand, any other through the
// line buffers.
void add_groups(Translation& t, const GroupLists& lists, const UnlistedCodes& unlisted, HeldText& text) {
  int code;
  for (;;) {
    t.reader.read_plain_groups([&](const PlainGroup& group) {
      if (unlisted.holds(group.code)) {
        text.add_group(group);
      } else {
        add_plain_group(t, group, lists, unlisted, text);
      }
    });
    if (!read_entity_group(t, code)) return;
    if (unlisted.holds(code)) {
      text.add(t.code_line);
      text.add(t.value_line);
    } else {
      add_read_group(t, code, lists, text);
    }
  }
}

// add_groups for binary input: the groups come in runs where they can,
// and one by one between.
void add_binary_groups(Translation& t, const GroupLists& lists, const UnlistedCodes& unlisted,
                       HeldText& text) {
  const BinaryRunCodes run_codes = binary_run_codes(lists);
  int code;
  for (;;) {
    text.add_binary_run(t.reader, run_codes);
    if (!read_entity_group(t, code)) return;
    if (unlisted.holds(code)) {
      text.add(t.code_line);
      text.add(t.value_line);
    } else {
      add_read_group(t, code, lists, text);
    }
  }
}

}  // namespace

bool write_compatible_entity(Translation& t, const GroupLists& lists, const UnlistedCodes& unlisted) {
  HeldText text(t);
  if (t.reader.binary_input) {
    add_binary_groups(t, lists, unlisted, text);
  } else {
    add_groups(t, lists, unlisted, text);
  }
  return text.finish();
}

}  // namespace travo
