// The harness's command and path for the free ride's pursuits:
// `pursuit start [ROUTE]` offers one (the alert shows as it would by
// itself), `pursuit accept|decline` answers it, `pursuit auto on|off`
// allows or stops the offers that come by themselves; path `pursuit`.
#pragma once

namespace vantrel {

void RegisterPursuitScriptCommands();

}  // namespace vantrel
