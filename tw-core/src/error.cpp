/*
 * Turns an errno value or a std::error_code into an Error holding the system's message and number.
 */
#include "tw/error.hpp"

#include <cstring>

namespace tw {

Error os_error(int e) {
  return Error(std::string(std::strerror(e)) + " (os error " + std::to_string(e) + ")");
}

Error os_error(const std::error_code& ec) {
  return Error(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
}

}  // namespace tw
