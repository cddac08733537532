// What the conversions of later-release entities know of the run and of the
// drawing: the chord tolerance, the text encoding, the dimension variables
// of the header and the names of the blocks.
#ifndef TRAVO_LATER_CONVERSION_SETTINGS_H_
#define TRAVO_LATER_CONVERSION_SETTINGS_H_

#include "later/block_names.h"
#include "later/drawing_names.h"
#include "translation/text_decoding.h"

namespace travo {

// The dimension variables that draw leaders and tolerance frames, as the
// header gives them ($DIMASZ, $DIMTXT, $DIMGAP, $DIMSCALE, $DIMTAD). The
// defaults are AutoCAD's own, those of a drawing whose header does not set
// them.
struct DimensionVariables {
  double arrow_size = 0.18;   // $DIMASZ
  double text_height = 0.18;  // $DIMTXT
  double gap = 0.09;          // $DIMGAP
  double scale = 1.0;         // $DIMSCALE; 0 counts as 1
  int text_above = 0;         // $DIMTAD: 0 text centred on the line, else above it
};

struct LaterConversionSettings {
  // The chord tolerance of flattened curves in drawing units, as /T sets
  // it; 0 for the default, relative to each curve's size
  // (default_chord_tolerance).
  double chord_tolerance = 0;
  // How the drawing stores the texts that conversions write as TEXT.
  DrawingEncoding encoding;
  DimensionVariables dimensions;
  // The drawing's names, for the block names (group 2) of entities that
  // arrive as read (ACAD_TABLE, ARC_DIMENSION): the name the block got in
  // the BLOCKS section. nullptr keeps such names as they are.
  DrawingNames* names = nullptr;
  // The blocks defined so far, by their names in the CREATE file; nullptr
  // counts every block as defined.
  const BlockNames* blocks = nullptr;
};

}  // namespace travo

#endif  // TRAVO_LATER_CONVERSION_SETTINGS_H_
