// The harness's command and paths for the HUD writer and the minimap:
// `hud ...` posts messages as a mission controller would, `minimap show|hide`
// holds or releases the map button's view; paths `hud` and `minimap`.
#pragma once

namespace vantrel {

void RegisterHudScriptCommands();

}  // namespace vantrel
