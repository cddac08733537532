// Filling closed standard descriptors with /dev/null.
#include "run/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace travo {

bool open_missing_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free number: with the lower ones filled
    // already, that is `fd` itself.
    if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
  }
  return true;
}

}  // namespace travo
