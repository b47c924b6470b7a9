/*
 * Finds the painting saved for a car from its ID. The ID is checked before it becomes part of a
 * path, and a null result leaves the car's texture as it was.
 */
#include "car/car_info_in_game.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/jpeg.h"
#include "state/config.h"

namespace vantrel {

bool CarInfoInGame::IsSafeId(const std::string& id) {
  // Dots and slashes are refused, so an ID such as "../a" cannot lead out of the data folder.
  if (id.empty() || id.size() > 32) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

std::shared_ptr<Texture2D> CarInfoInGame::LoadPainting(const std::string& id) {
  if (!IsSafeId(id)) {
    if (!id.empty())
      Debug::LogWarning("car ID \"" + id + "\" cannot name a file; stock paint kept");
    return nullptr;
  }
  const std::filesystem::path file = Application::persistentDataPath() / (id + ".jpg");
  // With an error code, a failed lookup reads as no painting instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  JpegResult loaded = LoadJpegFile(file);
  if (!loaded.texture) {
    Debug::LogWarning("painted texture not used: " + loaded.error);
    return nullptr;
  }
  if (Config::DEBUG) Debug::Log("Load texture from Disk");
  return loaded.texture;
}

}  // namespace vantrel
