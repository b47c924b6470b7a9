#include "app/script_services.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/script_paths.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/store_page.h"

namespace vantrel {

namespace {
// audio.NAME: {"clip":...,"playing":bool,"time":seconds,"loop":bool} of the
// sound source on the first object named NAME.
PathValue ReadAudio(const std::string& rest) {
  if (rest.empty()) return PathValue::Fail("usage: audio.OBJECT");
  GameObject* go = GameObject::Find(rest);
  if (!go) return PathValue::Fail("no object named " + rest);
  const AudioSource* source = go->GetComponent<AudioSource>();
  if (!source) return PathValue::Fail(rest + " has no sound source");
  return PathValue::Ok({{"clip", source->clip ? nlohmann::json(source->clip->name) : nullptr},
                        {"playing", source->isPlaying()},
                        {"time", source->time()},
                        {"loop", source->loop}});
}

// storepage: the store-page URIs accepted since the last read, oldest
// first (headless there is no opener; the requests are only recorded).
PathValue ReadStorePage(const std::string& rest) {
  if (!rest.empty()) return PathValue::Fail("no such path: storepage." + rest);
  Engine* engine = Engine::current();
  if (!engine) return PathValue::Fail("no engine runs");
  return PathValue::Ok(engine->service<StorePage>().TakeOpened());
}
}  // namespace

void RegisterServiceScriptPaths() {
  RegisterPathRoot("audio", ReadAudio);
  RegisterPathRoot("storepage", ReadStorePage);
}

}  // namespace vantrel
