// The desktop front end: an SDL2 window with an OpenGL 3.3 core context
// (through libepoxy), the world and UI renderers, input routing, the
// SDL2_mixer sound and screenshots. It attaches to a GameSession's engine
// and draws at the end of every engine frame, so frames run by the play loop
// and frames run by a script both show in the window.
//
// Frames are drawn into an off-screen buffer of the window's size and then
// copied to the window, so that a screenshot reads exactly the last frame
// whether the window is visible, covered or hidden.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/input_router.h"
#include "desktop/scene_target.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace vantrel {

class StorePageOpener;
class NotificationSender;

class Engine;
class GameSession;
class MixerAudioBackend;
class SceneRenderer;
class Texture2D;
class UiRenderer;
struct RenderView;

struct DesktopSettings {
  int width = 1280;
  int height = 720;
  bool hidden = false;  // benchmarks and tests that need no visible window
  bool vsync = true;
  bool sound = true;
  // The costly parts of the world's look: the sun's shadows and the
  // smoothing of edges (see Antialiasing).
  bool shadows = true;
  Antialiasing antialiasing = Antialiasing::Auto;
};

class DesktopFrontEnd {
 public:
  DesktopFrontEnd();
  ~DesktopFrontEnd();
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

  // True when SDL can reach a display (X11 or Wayland).
  static bool DisplayAvailable();

  // Opens the window, the GL context, the renderers and (if asked and a
  // device exists) the sound. False, with a message for the player in
  // `error`, when there is no display or no OpenGL 3.3.
  [[nodiscard]] bool Open(const DesktopSettings& settings, std::string& error);

  // Draws after every frame of this engine, installs the sound back end and
  // the camera read-back hook, and sizes Screen to the window. Call once,
  // before the session begins.
  void Attach(Engine& engine, float dpi);
  // Undoes Attach's global hooks; the destructor does it too.
  void Detach();

  // Handles the window's events. With `routeInput`, the mouse, touches,
  // keys and gamepad go to the router (a script run keeps its own input).
  // False once the player closed the window.
  bool PumpEvents(bool routeInput);
  // Hands the routed input to the engine; once per frame, before it runs.
  void FlushInput(Engine& engine);
  InputRouter& router() { return router_; }
  // A script run drives the engine itself: the window's events are then
  // handled after each drawn frame (input other than the script's is
  // dropped), and closing the window stops the script as Ctrl-C does.
  void SetScriptMode(bool on) { scriptMode_ = on; }

  // Draws the current state of the world and UI and shows it.
  void RenderNow(Engine& engine);

  // The last drawn frame: RGBA rows from the bottom.
  std::vector<uint8_t> ReadFrame(int& width, int& height);
  [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

  void ToggleFullscreen();
  int width() const { return width_; }
  int height() const { return height_; }
  // Window points to drawable pixels (they differ on high-density screens).
  float pixelScale() const { return pixelScale_; }
  SDL_Window* window() const { return window_; }
  bool soundOpen() const;
  // Draw calls of the world in the last frame (for the benchmark), and of
  // those the shadow casters'.
  int worldDrawCalls() const;
  int shadowDrawCalls() const;
  // Switches the look's costly parts on an open window (DesktopSettings).
  void SetLook(bool shadows, Antialiasing antialiasing);
  // Whether the last frame's world was multisampled, or went through the
  // edge filter.
  bool multisampled() const;
  bool edgeFiltered() const;

 private:
  void EnsureFrameBuffer();
  // The world and both UI toolkits into framebuffer `target` (0: the window).
  void DrawFrameInto(unsigned target, Engine& engine);
  void UpdateSize();
  void HandleEvent(const SDL_Event& event, bool routeInput);
  void DrawLedSigns(SceneRenderer& renderer, const RenderView& view);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<MixerAudioBackend> audio_;
  InputRouter router_;
  Engine* engine_ = nullptr;
  float dpi_ = 160;
  int width_ = 1, height_ = 1;
  float pixelScale_ = 1;
  unsigned fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
  bool drewFrame_ = false;
  Engine* drawnEngine_ = nullptr;  // whose frame the window shows
  bool closed_ = false;
  bool attached_ = false;
  bool scriptMode_ = false;
  // Hands store pages to the system; installed on the engine's service.
  std::unique_ptr<StorePageOpener> uriOpener_;
  std::unique_ptr<NotificationSender> notificationSender_;
  bool stopRaised_ = false;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our finger number
  struct SignPicture {
    uint64_t version = 0;
    std::shared_ptr<Texture2D> texture;
  };
  std::map<const void*, SignPicture> signs_;  // by LedSign, live ones only
  _SDL_GameController* pad_ = nullptr;
};

// Plays the game in a window: the start scene, then a real frame loop with
// real frame times, until the player closes the window or the game quits.
// With options.script, the script's frames run in the window instead; with
// options.screenshot, the window's picture after options.screenshotAfter
// seconds of play is saved and the game ends. Returns the exit status.
struct GameOptions;
int RunDesktopGame(const GameOptions& options, DesktopFrontEnd& frontEnd);

// Registers the script commands that only a window can carry out (see
// desktop_script_commands.cpp); the front end must outlive every run.
void RegisterDesktopScriptCommands(DesktopFrontEnd& frontEnd);

}  // namespace vantrel
