/*
 * Parses a car's number from its ID.
 */
#include "garage/car_info.h"

#include <cctype>

namespace vantrel {

int CarInfo::NumberOf(const std::string& id) {
  // At most nine digits remain, so 999999999 still fits an int.
  if (id.size() <= 3 || id.size() > 12) return 0;
  int number = 0;
  for (size_t i = 3; i < id.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(id[i]))) return 0;
    number = number * 10 + (id[i] - '0');
  }
  return number;
}

}  // namespace vantrel
