// What an entity handler leaves for the dispatcher to write.
#ifndef TRAVO_TRANSLATION_HANDLER_RESULT_H_
#define TRAVO_TRANSLATION_HANDLER_RESULT_H_

namespace travo {

// While an entity is read, anything but kWriteNoncompatible also means that
// it is still compatible, so that its groups go on to compatible_buffer.
enum class HandlerResult {
  kWriteNoncompatible,  // noncompatible_buffer to the non-compatible file
  kWriteCompatible,     // compatible_buffer to the CREATE file
  kWriteNothing,        // the handler wrote everything itself
};

inline bool is_compatible(HandlerResult keep) { return keep != HandlerResult::kWriteNoncompatible; }

}  // namespace travo

#endif  // TRAVO_TRANSLATION_HANDLER_RESULT_H_
