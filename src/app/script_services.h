// The harness's paths `audio.NAME` (an object's sound source: whether it
// plays and where) and `storepage` (the store pages asked for).
#pragma once

namespace vantrel {

void RegisterServiceScriptPaths();

}  // namespace vantrel
