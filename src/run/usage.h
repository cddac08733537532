// The texts of --help and --version.
#ifndef TRAVO_RUN_USAGE_H_
#define TRAVO_RUN_USAGE_H_

#include <string>

namespace travo {

std::string usage_text();
std::string version_text();

}  // namespace travo

#endif  // TRAVO_RUN_USAGE_H_
