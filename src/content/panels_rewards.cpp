// The panels' resources of this group; filled in with the panels.
#include "content/content.h"

namespace vantrel {

void RegisterRewardPanels() {}

}  // namespace vantrel
