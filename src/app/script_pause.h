// The harness's path `pausegui`: what the pause dialog shows.
#pragma once

namespace vantrel {

void RegisterPauseScriptPaths();

}  // namespace vantrel
