/*
 * Keeps the device's settings in one process-wide record that the static getters and setters read
 * and write. Setting a value only stores it: nothing here calls the platform, so whoever applies a
 * setting has to read it back. Quit is the exception, as it passes the request on to the current
 * engine.
 */
#include "platform/core/application.h"

#include "platform/core/engine.h"

namespace vantrel {

namespace {
struct DeviceState {
  int width = 1280;
  int height = 720;
  float dpi = 160;
  int sleepTimeout = 0;
  int targetFrameRate = -1;
  int qualityLevel = 0;
  int pixelLightCount = 4;
  bool anisotropicFiltering = false;
  bool headless = true;
  std::filesystem::path dataPath;
  std::string language;
};
// Built on first use, so code that runs during static initialisation can already call the
// accessors.
DeviceState& State() {
  static DeviceState state;
  return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
void Screen::SetResolution(int width, int height, float dpi) {
  State().width = width;
  State().height = height;
  State().dpi = dpi;
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::setSleepTimeout(int value) { State().sleepTimeout = value; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { State().targetFrameRate = fps; }
// The reference is to the stored path itself: a caller that keeps it sees later changes, including
// the reset to empty.
const std::filesystem::path& Application::persistentDataPath() { return State().dataPath; }
void Application::setPersistentDataPath(const std::filesystem::path& path) {
  State().dataPath = path;
}
const std::string& Application::systemLanguage() { return State().language; }
void Application::setSystemLanguage(const std::string& tag) { State().language = tag; }
bool Application::isHeadless() { return State().headless; }
void Application::setHeadless(bool headless) { State().headless = headless; }
// Without a current engine the request is dropped, not kept for a later one.
void Application::Quit() {
  if (Engine* e = Engine::current()) e->RequestQuit();
}

void Application::ResetDevice() { State() = DeviceState(); }

int QualitySettings::GetQualityLevel() { return State().qualityLevel; }
// Only the level changes; the light count and the filtering keep their values.
void QualitySettings::SetQualityLevel(int level, bool) { State().qualityLevel = level; }
int QualitySettings::pixelLightCount() { return State().pixelLightCount; }
void QualitySettings::setPixelLightCount(int count) {
  State().pixelLightCount = count < 0 ? 0 : count;
}
bool QualitySettings::anisotropicFiltering() { return State().anisotropicFiltering; }
void QualitySettings::setAnisotropicFiltering(bool on) { State().anisotropicFiltering = on; }

}  // namespace vantrel
