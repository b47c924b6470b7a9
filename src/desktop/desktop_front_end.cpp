/*
 * Runs the game's window on SDL and OpenGL: it turns window events into input, draws the frames
 * and gives an engine its sound, page opener and notification sender. Open comes first; Attach
 * then ties an engine to the window and hooks the drawing to the end of its frames, and Detach
 * cuts those ties. PumpEvents collects input in the router, and FlushInput hands it to the engine.
 * UpdateSize keeps the pixel size and scale that event positions, drawing and the engine's Screen
 * share.
 */
#include "desktop/desktop_front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "desktop/dbus_notification_sender.h"
#include "desktop/mixer_audio_backend.h"
#include "desktop/png_writer.h"
#include "desktop/scene_renderer.h"
#include "desktop/system_uri_opener.h"
#include "desktop/ui_renderer.h"
#include "frontend/game_panel.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/services/led_sign.h"
#include "platform/services/notifications.h"
#include "platform/services/store_page.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {
// Scancodes name places on the keyboard, so W, A, S and D keep their positions on any layout. For
// a key the game does not use, the result is false and key is left unset.
bool KeyFor(SDL_Scancode code, KeyCode& key) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
      key = KeyCode::Escape;
      return true;
    case SDL_SCANCODE_AC_BACK:
      key = KeyCode::Escape;
      return true;
    case SDL_SCANCODE_SPACE:
      key = KeyCode::Space;
      return true;
    case SDL_SCANCODE_RETURN:
      key = KeyCode::Return;
      return true;
    case SDL_SCANCODE_LEFT:
      key = KeyCode::LeftArrow;
      return true;
    case SDL_SCANCODE_RIGHT:
      key = KeyCode::RightArrow;
      return true;
    case SDL_SCANCODE_UP:
      key = KeyCode::UpArrow;
      return true;
    case SDL_SCANCODE_DOWN:
      key = KeyCode::DownArrow;
      return true;
    case SDL_SCANCODE_W:
      key = KeyCode::W;
      return true;
    case SDL_SCANCODE_A:
      key = KeyCode::A;
      return true;
    case SDL_SCANCODE_S:
      key = KeyCode::S;
      return true;
    case SDL_SCANCODE_D:
      key = KeyCode::D;
      return true;
    case SDL_SCANCODE_F11:
      key = KeyCode::F11;
      return true;
    case SDL_SCANCODE_L:
      key = KeyCode::L;
      return true;
    default:
      return false;
  }
}
}  // namespace

DesktopFrontEnd::DesktopFrontEnd() = default;

// The order matters: Detach first takes the engine's pointers to objects owned here, then the GL
// objects go while their context is current, then the context, the window and at last SDL itself.
DesktopFrontEnd::~DesktopFrontEnd() {
  Detach();
  audio_.reset();
  if (window_) {
    SDL_GL_MakeCurrent(window_, context_);
    if (ui_) ui_->Shutdown();
    ui_.reset();
    scene_.reset();
    if (fbo_) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteTextures(1, &fboColor_);
      glDeleteRenderbuffers(1, &fboDepth_);
    }
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
  }
  if (pad_) SDL_GameControllerClose(pad_);
  SDL_Quit();
}

bool DesktopFrontEnd::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either variable is enough, and an empty one counts as unset. Without both, SDL is not even
  // tried.
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Undoes the trial start, so the question leaves video as it was; a video system already running
  // returned above and is not touched.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// On failure the reason is in error, and whatever was already created stays for the destructor to
// release. A missing audio device is no failure.
bool DesktopFrontEnd::Open(const DesktopSettings& settings, std::string& error) {
  // Touches arrive as touches; SDL must not copy them into mouse events too.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for the window (") + SDL_GetError() +
            "); run with --headless to play without one";
    return false;
  }
  // The result is not checked: without controller support the keys, the mouse and touches still
  // work.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow("Vantrel Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("this display offers no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The version comes as major * 10 + minor, so 3.3 is 33 and 4.6 is 46. The query needs the
  // context made current just above.
  if (epoxy_gl_version() < 33) {
    error = "this display offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "; the game needs 3.3";
    return false;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

  scene_ = std::make_unique<SceneRenderer>();
  if (!scene_->Init(error)) {
    error = "the graphics driver refused a shader: " + error;
    return false;
  }
  // Has to follow the creation of scene_, because SetLook does nothing without it.
  SetLook(settings.shadows, settings.antialiasing);
  ui_ = std::make_unique<UiRenderer>();
  if (!ui_->Init(window_, context_, error)) return false;
  scene_->AddWorldPass(
      [this](SceneRenderer& renderer, const RenderView& view) { DrawLedSigns(renderer, view); });
  RegisterGeneratedReflections();
  UpdateSize();

  if (settings.sound) {
    audio_ = std::make_unique<MixerAudioBackend>();
    std::string soundError;
    if (!audio_->Open(soundError)) {
      std::cerr << "vantrel: no audio device (" << soundError << "); playing without sound\n";
      // Dropping the backend is what makes the rest run silently: each later use of audio_ checks
      // it first.
      audio_.reset();
    }
  }
  return true;
}

bool DesktopFrontEnd::soundOpen() const { return audio_ && audio_->isOpen(); }

int DesktopFrontEnd::worldDrawCalls() const { return scene_ ? scene_->drawCallsLastFrame() : 0; }

int DesktopFrontEnd::shadowDrawCalls() const {
  return scene_ ? scene_->shadowDrawCallsLastFrame() : 0;
}

void DesktopFrontEnd::SetLook(bool shadows, Antialiasing antialiasing) {
  if (scene_) scene_->SetFeatures({shadows, antialiasing});
}

bool DesktopFrontEnd::multisampled() const {
  return scene_ && scene_->smoothing() == SceneTarget::Smoothing::Multisample;
}

bool DesktopFrontEnd::edgeFiltered() const {
  return scene_ && scene_->smoothing() == SceneTarget::Smoothing::EdgeFilter;
}

// The engine's services get plain pointers to objects owned here, so Detach must run before this
// object goes away. The opener and the sender are made once and kept for a later Attach.
void DesktopFrontEnd::Attach(Engine& engine, float dpi) {
  engine_ = &engine;
  dpi_ = dpi;
  attached_ = true;
  if (!uriOpener_) uriOpener_ = std::make_unique<SystemUriOpener>(scriptMode_);
  engine.service<StorePage>().SetOpener(uriOpener_.get());
  if (!notificationSender_)
    notificationSender_ = std::make_unique<DbusNotificationSender>(scriptMode_);
  engine.service<Notifications>().SetSender(notificationSender_.get());
  // Works on Screen only because attached_ is already true; the engine thus has the window's size
  // before its next frame.
  UpdateSize();
  if (audio_) Audio::UseBackend(audio_.get());
  Camera::SetImmediateRenderer([this](Camera& camera) {
    if (scene_) scene_->RenderCamera(camera);
  });
  // Detach does not remove the hook, so the hook checks for itself that this engine is still the
  // attached one.
  engine.AddHook(Engine::Hook::EndOfFrame, [this, &engine] {
    if (!attached_ || engine_ != &engine) return;
    RenderNow(engine);
    // In script mode the events are pumped here without routing them to the game, so real input
    // cannot disturb the script. Closing the window then raises SIGTERM, once only.
    if (scriptMode_ && !PumpEvents(false) && !stopRaised_) {
      stopRaised_ = true;
      std::raise(SIGTERM);
    }
  });
}

void DesktopFrontEnd::Detach() {
  if (!attached_) return;
  attached_ = false;
  Camera::SetImmediateRenderer(nullptr);
  // ReadFrame draws from this engine again, so the pointer must not outlast the attachment.
  drawnEngine_ = nullptr;
  if (audio_) Audio::UseBackend(nullptr);
  if (engine_) engine_->service<StorePage>().SetOpener(nullptr);
  if (engine_) engine_->service<Notifications>().SetSender(nullptr);
  engine_ = nullptr;
}

void DesktopFrontEnd::UpdateSize() {
  if (!window_) return;
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  // On a high-density display the window's points and pixels differ: 1280 points over 2560 pixels
  // give a scale of 2.
  pixelScale_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
  if (pw != width_ || ph != height_) {
    // Kept at 1 or more, so that later sizes and buffers are never empty.
    width_ = std::max(1, pw);
    height_ = std::max(1, ph);
  }
  // Screen follows the window (its drawable pixels).
  if (attached_ && (Screen::width() != width_ || Screen::height() != height_))
    Screen::SetResolution(width_, height_, dpi_);
}

void DesktopFrontEnd::ToggleFullscreen() {
  if (!window_) return;
  // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts as
  // full and is left.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateSize();
}

// ---------------------------------------------------------------- events

bool DesktopFrontEnd::PumpEvents(bool routeInput) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, routeInput);
  // The controller's axes are polled on each routed pump, after the events, so one that was just
  // unplugged is no longer read.
  if (routeInput && pad_) {
    auto axis = [&](SDL_GameControllerAxis a) {
      // SDL's axes run from -32768 to 32767 and its triggers from 0, so full right gives exactly 1
      // and full left a hair beyond -1.
      return static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
    };
    router_.Gamepad(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY),
                    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  UpdateSize();
  return !closed_;
}

void DesktopFrontEnd::HandleEvent(const SDL_Event& event, bool routeInput) {
  // The UI renderer sees every event, also when the game's input is not routed.
  if (ui_) ui_->ProcessEvent(event);
  // Window points to pixels with the origin at the bottom left.
  auto toPixels = [&](float x, float y) {
    // With a scale of 2 and a height of 1440 pixels, the window point (50, 100) becomes (100,
    // 1240).
    return Vector2(x * pixelScale_, static_cast<float>(height_) - y * pixelScale_);
  };
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases that happen while another window has the focus do not arrive here, so a held
          // key would stay down.
          if (routeInput) router_.ReleaseAll();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (engine_) engine_->SetApplicationPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (engine_) engine_->SetApplicationPaused(false);
          break;
        default:
          break;
      }
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // The first controller is kept; others plugged in meanwhile are ignored.
      if (!pad_) pad_ = SDL_GameControllerOpen(event.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The removal event carries an instance id, not the device index of the added event, so the
      // open controller is simply asked whether it is still there.
      if (pad_ && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // PumpEvents stops reading a closed controller, so without these zeros its last stick
        // position would go on driving.
        router_.Gamepad(0, 0, 0, 0);
      }
      return;
    default:
      break;
  }
  // Stands before the routing check, so F11 works in script mode too. Repeats are skipped, or a
  // held key would keep switching back and forth.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
      event.key.keysym.scancode == SDL_SCANCODE_F11)
    ToggleFullscreen();
  if (!routeInput) return;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are dropped, since the finger events below
      // already report them and one finger would act as two pointers.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        router_.PointerDown(
            0, toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        router_.PointerUp(
            0, toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        router_.PointerMove(
            0, toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A finger that goes down takes the lowest id from 1 that no finger
      // holds (the mouse is 0), keeps it until it lifts, and leaves it for
      // the next, as a touch screen numbers its touches.
      auto it = fingers_.find(event.tfinger.fingerId);
      if (it == fingers_.end()) {
        // Movement or lifting of a finger whose press was not routed is ignored: it has no id
        // here.
        if (event.type != SDL_FINGERDOWN) break;
        // With ids 1, 2 and 3 held and 2 lifted, the next finger gets 2.
        int next = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [next](const auto& held) { return held.second == next; }))
          ++next;
        it = fingers_.emplace(event.tfinger.fingerId, next).first;
      }
      // Finger positions are 0..1 of the window.
      const Vector2 at(event.tfinger.x * static_cast<float>(width_),
                       (1 - event.tfinger.y) * static_cast<float>(height_));
      if (event.type == SDL_FINGERDOWN) {
        router_.PointerDown(it->second, at);
      } else if (event.type == SDL_FINGERMOTION) {
        router_.PointerMove(it->second, at);
      } else {
        router_.PointerUp(it->second, at);
        fingers_.erase(it);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      KeyCode key;
      if (KeyFor(event.key.keysym.scancode, key)) router_.Key(key, event.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

void DesktopFrontEnd::FlushInput(Engine& engine) {
  router_.Flush(engine.input());
  // The touch buttons show for fingers and the mouse, not for keys or pads.
  if (GamePanel* panel = GamePanel::Live())
    panel->SetHoldButtonsShown(router_.lastDriver() == InputRouter::Driver::Pointer);
}

// ---------------------------------------------------------------- drawing

void DesktopFrontEnd::EnsureFrameBuffer() {
  // The objects are created once, on first need, and only their storage is made anew when the size
  // changes.
  if (fbo_ && fboWidth_ == width_ && fboHeight_ == height_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &fboColor_);
    glGenRenderbuffers(1, &fboDepth_);
  }
  fboWidth_ = width_;
  fboHeight_ = height_;
  glBindTexture(GL_TEXTURE_2D, fboColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has no mipmaps, and OpenGL's default minifying filter would need them for it to be
  // sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            fboDepth_);
}

// Target 0 is the window, anything else a frame buffer object. The scene is drawn first and the UI
// over it, so the target and viewport are set again in between, whatever the scene's passes left
// bound.
void DesktopFrontEnd::DrawFrameInto(unsigned target, Engine& engine) {
  scene_->RenderFrame(target, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width_, height_);
  const GuiSystem* gui = engine.findService<GuiSystem>();
  // Stands in for an engine that has no GuiSystem.
  static const std::vector<GuiDrawCommand> kNoGui;
  ui_->Render(scene_->cache(), width_, height_, BuildUIDrawList(),
              gui ? gui->LastPassDrawList() : kNoGui);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DesktopFrontEnd::RenderNow(Engine& engine) {
  if (!window_ || !scene_) return;
  SDL_GL_MakeCurrent(window_, context_);
  UpdateSize();
  // Straight into the window: drawing off screen and copying the picture
  // over cost the software renderer a tenth of its frame. A screenshot
  // draws the frame again off screen (ReadFrame).
  DrawFrameInto(0, engine);
  SDL_GL_SwapWindow(window_);
  // These two let ReadFrame draw the frame again later.
  drewFrame_ = true;
  drawnEngine_ = &engine;
  if (audio_) audio_->Sync(engine);
}

// The signs' text is written into a picture with the UI's font whenever it
// changes (one field per segment, lit dots on a dark board) and shown on the
// board's face, which looks along the sign's forward axis.
void DesktopFrontEnd::DrawLedSigns(SceneRenderer& renderer, const RenderView& view) {
  if (!engine_) return;
  std::vector<SceneRenderer::WorldQuad> quads;
  // Collects the pictures of the signs seen in this call; the swap at the end drops those of signs
  // that are gone or disabled, so a sign enabled again has its picture written anew.
  std::map<const void*, SignPicture> live;
  for (LedSign* sign : FindObjectsOfType<LedSign>()) {
    if (!sign->isActiveAndEnabled()) continue;
    SignPicture picture = signs_.count(sign) ? signs_[sign] : SignPicture{};
    // The copy shares its texture with the stored picture, and rasterizing happens only when the
    // sign's version has moved on.
    if (!picture.texture || picture.version != sign->version()) {
      constexpr int kW = 256, kH = 64;
      picture.texture = std::make_shared<Texture2D>(kW, kH, "LED sign");
      picture.texture->Fill(Color(0.03f, 0.03f, 0.035f, 1));
      const std::vector<std::string> segments = sign->segments();
      // Three segments get 85 pixels each, with one left over at the right. The lower limit of 1
      // avoids a division by zero for a sign without segments.
      const int field = kW / static_cast<int>(std::max<size_t>(1, segments.size()));
      for (size_t i = 0; i < segments.size(); ++i)
        ui_->RasterizeText(*picture.texture, segments[i], 50, sign->textColor,
                           static_cast<int>(i) * field, 4, field, 56);
      // The gaps between the lamps of a dot-matrix board.
      auto& px = picture.texture->mutablePixels();
      // Every third column and row is halved, which leaves lamps of 2 by 2 pixels: a value of 200
      // in a gap becomes 100. A pixel where both meet is halved once, and alpha is not touched.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (x % 3 == 2 || y % 3 == 2)
            for (int k = 0; k < 3; ++k) px[(static_cast<size_t>(y) * kW + x) * 4 + k] /= 2;
      picture.version = sign->version();
    }
    live[sign] = picture;
    const Transform& t = sign->transform();
    SceneRenderer::WorldQuad q;
    // Seen from the front the board's left is the sign's +X.
    q.corners[0] = t.TransformPoint({2.8f, 2.95f, 0.16f});
    q.corners[1] = t.TransformPoint({2.8f, 4.25f, 0.16f});
    q.corners[2] = t.TransformPoint({-2.8f, 4.25f, 0.16f});
    q.corners[3] = t.TransformPoint({-2.8f, 2.95f, 0.16f});
    q.texture = picture.texture;
    quads.push_back(q);
  }
  signs_.swap(live);
  renderer.DrawWorldQuads(view, quads);
}

// Gives RGBA bytes with the bottom row first, as OpenGL reads them. Before the first frame and
// after Detach the result is empty and both sizes are 0.
std::vector<uint8_t> DesktopFrontEnd::ReadFrame(int& width, int& height) {
  width = height = 0;
  if (!window_ || !scene_ || !drewFrame_ || !drawnEngine_) return {};
  SDL_GL_MakeCurrent(window_, context_);
  // The window's own picture is gone with the swap; the same state draws
  // the same frame again, off screen, where it can be read.
  EnsureFrameBuffer();
  DrawFrameInto(fbo_, *drawnEngine_);
  width = fboWidth_;
  height = fboHeight_;
  // The cast comes first so that the product is computed in size_t: 1920 by 1080 needs 8294400
  // bytes, and larger frames could overflow an int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows are packed without padding, which matches the size of the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window shows no transparency: the picture is opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool DesktopFrontEnd::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  const std::vector<uint8_t> pixels = ReadFrame(w, h);
  // ReadFrame reports failure only through an empty result, so the message is chosen here; errors
  // in writing the file come from WritePngFile.
  if (pixels.empty()) {
    error = "no frame has been drawn yet";
    return false;
  }
  return WritePngFile(file, w, h, pixels, true, &error);
}

}  // namespace vantrel
