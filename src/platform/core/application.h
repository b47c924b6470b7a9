// The device the game runs on: screen size and density, frame-rate target,
// sleep setting, quality preset, the private writable folder and the
// device language. A front end fills it at start; game code reads it.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height, float dpi);
  static constexpr int NeverSleep = -1;
  static int sleepTimeout();
  static void setSleepTimeout(int value);
};

class Application {
 public:
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  // The application's private writable folder (preferences, painted cars).
  static const std::filesystem::path& persistentDataPath();
  static void setPersistentDataPath(const std::filesystem::path& path);
  // The device language as a locale tag ("en_US.UTF-8", "zh_CN").
  static const std::string& systemLanguage();
  static void setSystemLanguage(const std::string& tag);
  static bool isHeadless();
  static void setHeadless(bool headless);
  // Ends the game after the current frame.
  static void Quit();
  // The device back to its defaults (1280 x 720 at 160 dpi, headless, no
  // data folder, no language, quality 0), as before a front end fills it.
  static void ResetDevice();
};

class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  // Lights drawn per pixel; the others light per vertex (none below 0).
  static int pixelLightCount();
  static void setPixelLightCount(int count);
  static bool anisotropicFiltering();
  static void setAnisotropicFiltering(bool on);
};

}  // namespace vantrel
