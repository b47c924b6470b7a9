#include "car/car_info_in_game.h"

#include <cctype>

namespace vantrel {

bool CarInfoInGame::IsSafeId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

}  // namespace vantrel
