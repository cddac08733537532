// The rules for the units of a later-release drawing.
#include "later/unit_rules.h"

#include <array>
#include <cctype>

#include "later/header_variables.h"
#include "later/release10_groups.h"

namespace travo {
namespace {

// Turns header variables, table heads, table entries, block markers and entities into their
// Release 10 form. The clean functions fill the caller's record with the groups that stay, then
// map the names in that copy through DrawingNames, so the input stays as read. Where such a
// function returns false, the unit is left out and the caller's record is not to be used.
// map_entity_names works the other way and changes the entity itself. One DrawingNames is passed
// from unit to unit, and the order of lookups shows in the renamings it reports.
constexpr std::array<std::string_view, 17> kRelease9Entities = {
    "LINE",   "POINT",  "CIRCLE",   "ARC",    "TRACE",  "SOLID",  "TEXT",      "SHAPE", "INSERT",
    "ATTDEF", "ATTRIB", "POLYLINE", "VERTEX", "SEQEND", "3DFACE", "DIMENSION", "3DLINE"};

bool equals_any_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper takes only EOF or values that fit an unsigned char; without the cast, a byte above
    // 127 could arrive as a negative number.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The value of the variable's first value group, or "" when it has none.
std::string_view first_value(const EntityRecord& record) {
  return record.size() > 1 ? std::string_view(record[1].value()) : std::string_view();
}

void map_group(EntityRecord& record, int code, NameKind kind, DrawingNames& names) {
  // Group 0 of the record opens the unit and holds no name to map, so the search starts at 1.
  // Every group with the code is mapped, not just the first.
  for (std::size_t i = 1; i < record.size(); ++i) {
    if (record[i].code == code) names.map_name(kind, record[i]);
  }
}

}  // namespace

TableKind table_kind(std::string_view name) {
  static constexpr std::pair<std::string_view, TableKind> kKinds[] = {
      {"LTYPE", TableKind::kLtype},  {"LAYER", TableKind::kLayer}, {"STYLE", TableKind::kStyle},
      {"VIEW", TableKind::kView},    {"UCS", TableKind::kUcs},     {"VPORT", TableKind::kVport},
      {"DWGMGR", TableKind::kDwgmgr}};
  for (const auto& [table, kind] : kKinds) {
    // The match is exact: "LAYER" gives kLayer, while "layer" ends as kOther.
    if (name == table) return kind;
  }
  return TableKind::kOther;
}

void copy_record(const EntityRecord& record, EntityRecord& copy) {
  // Clearing first lets one record be filled again and again, but `record` and `copy` must be
  // different objects, or nothing would be left to copy.
  copy.clear();
  for (const Group& group : record) copy.add(group);
}

bool clean_header_variable(const EntityRecord& variable, EntityRecord& cleaned, DrawingNames& names) {
  std::string_view name = variable.name();
  if (name == "$ACADVER") {
    // The version as read goes to `names` before it is replaced: a drawing with AC1015 hands that
    // on, while `cleaned` gets AC1006.
    names.set_acadver(first_value(variable));
    cleaned.clear();
    cleaned.add(9, name);
    cleaned.add(1, "AC1006");
    return true;
  }
  // Noted ahead of the release test below, so that the code page reaches `names` whether or not
  // the variable itself is kept.
  if (name == "$DWGCODEPAGE") names.set_dwgcodepage(first_value(variable));
  if (!is_release10_variable(name)) return false;
  copy_release10_groups(variable, cleaned);
  // The 9 group counts as one, so a size below 2 means that no value is left.
  if (cleaned.size() < 2) return false;
  if (std::optional<NamedValue> named = named_value(name))
    map_group(cleaned, named->code, named->kind, names);
  return true;
}

void clean_table_head(const EntityRecord& head, EntityRecord& cleaned) {
  copy_release10_groups(head, cleaned, {5});
}

bool clean_table_entry(TableKind kind, const EntityRecord& entry, EntityRecord& cleaned,
                       DrawingNames& names) {
  const Group* name = entry.find(2);
  if (kind == TableKind::kLtype && name != nullptr &&
      (equals_any_case(name->value(), "BYBLOCK") || equals_any_case(name->value(), "BYLAYER"))) {
    // This return comes before `cleaned` is touched, so the record may still hold an earlier
    // entry.
    return false;
  }
  // The later groups are taken out of the copy in place, which keeps `entry` as read.
  copy_record(entry, cleaned);
  switch (kind) {
    case TableKind::kLtype:
      // 9, 44 to 46, 50, 74 and 75 describe the shapes and texts in the
      // line of a complex linetype, which Release 9 does not draw.
      remove_later_groups(cleaned, {5, 9, 44, 45, 46, 50, 74, 75});
      map_group(cleaned, 2, NameKind::linetype, names);
      break;
    case TableKind::kLayer:
      remove_later_groups(cleaned, {5});
      map_group(cleaned, 2, NameKind::layer, names);
      map_group(cleaned, 6, NameKind::linetype, names);
      break;
    case TableKind::kStyle:
      remove_later_groups(cleaned, {5});
      map_group(cleaned, 2, NameKind::text_style, names);
      break;
    case TableKind::kView:
      remove_later_groups(cleaned, {5});
      map_group(cleaned, 2, NameKind::view, names);
      break;
    // UCS, VPORT and DWGMGR entries come here: they lose group 5, and none of their names is
    // mapped.
    default: remove_later_groups(cleaned, {5}); break;
  }
  return true;
}

void clean_block_marker(const EntityRecord& marker, EntityRecord& cleaned, DrawingNames& names) {
  // A block's 3 repeats its name and its 1 names the drawing of an external
  // reference; Release 10 writes neither.
  copy_release10_groups(marker, cleaned, {1, 3, 4});
  map_group(cleaned, 8, NameKind::layer, names);
  map_group(cleaned, 2, NameKind::block, names);
}

bool is_release9_entity(std::string_view name) {
  for (std::string_view entity : kRelease9Entities) {
    if (name == entity) return true;
  }
  return false;
}

bool is_out_of_picture(const EntityRecord& entity) {
  const auto [space, invisible] = entity.find_each<2>({67, 60});
  // Just the value 1 counts for either group, so an entity with 67 = 0 and 60 = 0 stays in the
  // picture.
  return EntityRecord::integer_of(space, 0) == 1 || EntityRecord::integer_of(invisible, 0) == 1;
}

void clean_release9_entity(const EntityRecord& entity, EntityRecord& cleaned, DrawingNames& names) {
  // `type` is a view that is read until the loop ends, so `entity` must stay unchanged and be
  // another record than `cleaned`.
  std::string_view type = entity.name();
  bool dimension = type == "DIMENSION";
  bool attribute = type == "ATTDEF" || type == "ATTRIB";
  // 48 is the linetype scale of an entity and 60 its visibility, which
  // later releases added; a DIMENSION's 3 names its dimension style, which
  // goes with the DIMSTYLE table.
  if (dimension) {
    copy_release10_groups(entity, cleaned, {3, 48, 60});
  } else {
    copy_release10_groups(entity, cleaned, {48, 60});
  }
  for (std::size_t i = 1; i < cleaned.size(); ++i) {
    Group& group = cleaned[i];
    switch (group.code) {
      case 8: names.map_name(NameKind::layer, group); break;
      case 6: names.map_name(NameKind::linetype, group); break;
      case 7: names.map_name(NameKind::text_style, group); break;
      case 1: names.translate_text(group); break;
      // What a 2 means depends on the type: a tag in ATTDEF and ATTRIB, a block name in DIMENSION
      // and INSERT. In other types, such as SHAPE, it passes unchanged.
      case 2:
        if (attribute) {
          names.clean_tag(group);
        } else if (dimension || type == "INSERT") {
          names.map_name(NameKind::block, group);
        }
        break;
      case 3:
        // A DIMENSION's 3 was removed above, and a 3 in any type but ATTDEF is left as it is.
        if (type == "ATTDEF") names.translate_text(group);
        break;
      default: break;
    }
  }
}

namespace {

// Maps the name of the group at `i`, of `kind`, in place.
void map_in_place(EntityRecord& entity, std::size_t i, NameKind kind, DrawingNames& names) {
  const std::string_view name = names.mapped_name(kind, entity[i].value());
  // A name that maps to itself is not written, so a value as read is set aside just for names that
  // change.
  if (name != entity[i].value()) entity.change_keeping_as_read(i, name);
}

}  // namespace

void map_entity_names(EntityRecord& entity, DrawingNames& names) {
  // The layers in the one pass that finds whether a linetype or a text
  // style follows anywhere, most entities naming neither.
  bool linetype = false, text_style = false;
  for (std::size_t i = 1; i < entity.size(); ++i) {
    const int code = entity[i].code;
    if (code == 8) map_in_place(entity, i, NameKind::layer, names);
    // Linetypes and text styles are only noted here. Mapped at once, a 6 that stands before the 8
    // would be looked up, and its renaming reported, ahead of the layer.
    linetype = linetype || code == 6;
    text_style = text_style || code == 7;
  }
  // The flag in the condition ends the loop at once for an entity without a 6.
  for (std::size_t i = 1; linetype && i < entity.size(); ++i) {
    if (entity[i].code == 6) map_in_place(entity, i, NameKind::linetype, names);
  }
  for (std::size_t i = 1; text_style && i < entity.size(); ++i) {
    if (entity[i].code == 7) map_in_place(entity, i, NameKind::text_style, names);
  }
}

}  // namespace travo
