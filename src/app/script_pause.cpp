/*
 * Answers the pausegui root by copying the pause dialog's fields into one JSON object and
 * returning either all of it or the single key named after the dot.
 */
#include "app/script_pause.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/script_paths.h"
#include "hud/pause_gui.h"
#include "platform/core/object.h"

namespace vantrel {

namespace {
// The first live pause dialog's captions and choices, or null when the
// scene has none.
PathValue ReadPauseGui(const std::string& rest) {
  const PauseGui* pause = FindObjectOfType<PauseGui>(true);
  if (!pause) {
    // The bare path lets a script test for the dialog's absence; asking for a field of a missing
    // dialog is an error.
    if (rest.empty()) return PathValue::Ok(nullptr);
    return PathValue::Fail("the scene has no pause dialog");
  }
  const nlohmann::json all = {
      {"shown", pause->dialogShown()},     {"textQuality", pause->textQuality},
      {"textControl", pause->textControl}, {"ctrlSelected", pause->ctrlSelected},
      {"textRespawn", pause->textRespawn}, {"btRetryingMission", pause->btRetryingMission},
      {"optLefthand", pause->optLefthand}, {"sliderQuality", pause->sliderQuality}};
  if (rest.empty()) return PathValue::Ok(all);
  // Indexing a const JSON object with a missing key is undefined, so contains must come first.
  if (!all.contains(rest)) return PathValue::Fail("no such path: pausegui." + rest);
  return PathValue::Ok(all[rest]);
}
}  // namespace

void RegisterPauseScriptPaths() { RegisterPathRoot("pausegui", ReadPauseGui); }

}  // namespace vantrel
