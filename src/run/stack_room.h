// Grows the run's stack ahead of the translation, while there is room for it.
#ifndef TRAVO_RUN_STACK_ROOM_H_
#define TRAVO_RUN_STACK_ROOM_H_

namespace travo {

// Touches the stack down to a depth no translation reaches, so that the
// pages are the process's from the start. Under a limit on the address
// space (ulimit -v) the stack could otherwise fail to grow later, when the
// run's buffers have taken what the limit allows, and the process would be
// killed by SIGSEGV where it should stop with "Out of memory".
void grow_stack_ahead();

}  // namespace travo

#endif  // TRAVO_RUN_STACK_ROOM_H_
