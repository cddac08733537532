// Writes a large drawing of Release 2000, ASCII or binary, for timing the translator on later releases.
#ifndef TRAVO_BENCH_LATER_DRAWING_H_
#define TRAVO_BENCH_LATER_DRAWING_H_

#include <cstdint>
#include <map>
#include <string>

#include "group_sink.h"

namespace bench {

// What the entities of a later drawing are made of.
enum class Mix {
  // Entity types that Release 9 has, written as Release 2000 writes them.
  plain,
  // Mostly LWPOLYLINE, ELLIPSE, SPLINE and MTEXT, with some lines, circles,
  // arcs and texts.
  curves,
};

// Writes a whole Release 2000 drawing (AC1015) through `sink`, which should
// use Layout::release2000: a HEADER with variables of the later releases,
// an empty CLASSES section, the nine tables with their handles, owners and
// subclass markers (VPORT, LTYPE with ByBlock and ByLayer, LAYER with names
// in lower case, with a blank and with a letter of code page 1252, STYLE,
// VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), the *Model_Space and
// *Paper_Space blocks and blocks with bodies, entities of `mix` drawn by a
// generator seeded with `seed` until the file has about `size` bytes, and
// an OBJECTS section with the root dictionary. The same arguments always
// give the same bytes. Returns the entities written by kind, counted as
// travo_generate counts them.
std::map<std::string, std::uint64_t> write_later_drawing(GroupSink& sink, Mix mix, std::uint64_t seed,
                                                         std::uint64_t size);

}  // namespace bench

#endif  // TRAVO_BENCH_LATER_DRAWING_H_
