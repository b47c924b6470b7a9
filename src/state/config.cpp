/*
 * Expands the shared field list into one assignment per field, restoring each default.
 */
#include "state/config.h"

namespace vantrel {

void Config::Reset() {
#define VANTREL_CONFIG_RESET(type, name, value) name = value;
  VANTREL_CONFIG_FIELDS(VANTREL_CONFIG_RESET)
#undef VANTREL_CONFIG_RESET
}

}  // namespace vantrel
