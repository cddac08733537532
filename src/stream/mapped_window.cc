// Windows of the TRANSLATE file mapped for reading, each guarded against
// SIGBUS while it is mapped.
#include "stream/mapped_window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#include "stream/bus_fault_guard.h"

namespace travo {

// Keeps one stretch of a file mapped and registered with the SIGBUS guard. Address, length and
// slot are set together once both steps succeed, and cleared together. The window learns of faults
// only when asked, by querying its slot.
std::size_t MappedWindow::page_size() {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

bool MappedWindow::map(int fd, std::uint64_t offset, std::size_t length) {
  unmap();
  if (length == 0) return false;
  void* at = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(offset));
  if (at == MAP_FAILED) return false;
  int slot = guard_range(static_cast<const char*>(at), length);
  // Unguarded pages are not kept: the members stay empty, as unmap() left them.
  if (slot < 0) {
    munmap(at, length);
    return false;
  }
  madvise(at, length, MADV_SEQUENTIAL);
  data_ = static_cast<char*>(at);
  length_ = length;
  slot_ = slot;
  return true;
}

void MappedWindow::unmap() {
  if (data_ == nullptr) return;
  // Before munmap, since the system may hand the freed addresses to another mapping at once.
  unguard_range(slot_);
  munmap(data_, length_);
  data_ = nullptr;
  length_ = 0;
  slot_ = -1;
}

std::size_t MappedWindow::readable_length() const {
  const char* fault = slot_ >= 0 ? first_fault_in_range(slot_) : nullptr;
  return fault == nullptr ? length_ : static_cast<std::size_t>(fault - data_);
}

void MappedWindow::swap(MappedWindow& other) {
  std::swap(data_, other.data_);
  std::swap(length_, other.length_);
  std::swap(slot_, other.slot_);
}

}  // namespace travo
