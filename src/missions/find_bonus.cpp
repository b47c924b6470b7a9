#include "missions/find_bonus.h"

namespace vantrel {

void FindBonus::Start() { Object::Destroy(&gameObject(), kLifetime); }

}  // namespace vantrel
