// The walk over the sections of the TRANSLATE file.
#ifndef TRAVO_SECTIONS_SECTION_DRIVER_H_
#define TRAVO_SECTIONS_SECTION_DRIVER_H_

#include "sections/parallel_entities.h"
#include "translation/translation.h"

namespace travo {

// Translates the TRANSLATE file from its first group to its EOF group,
// writing both output files' section frames and handing each section body to
// its translator; the ENTITIES section is shared out among threads as
// `parallel` says. A drawing of a later release is read as the Release 10
// drawing it holds (later/later_front_end.h). Returns after the EOF group
// has been written.
void translate_sections(Translation& t, const ParallelSettings& parallel);

}  // namespace travo

#endif  // TRAVO_SECTIONS_SECTION_DRIVER_H_
