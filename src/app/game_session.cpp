#include "app/game_session.h"

#include <signal.h>

#include <csignal>

#include "content/content.h"
#include "frontend/ad_overlay.h"
#include "hud/launch_statistics.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/services/ad_service.h"
#include "platform/services/notifications.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"
#include "state/game_state_reset.h"
#include "state/game_store_page.h"
#include "state/language_manager.h"

namespace vantrel {

namespace {
volatile std::sig_atomic_t gTerminationSignal = 0;

extern "C" void OnTerminationSignal(int signal) { gTerminationSignal = signal; }
}  // namespace

bool GameSession::terminationRequested() { return gTerminationSignal != 0; }
int GameSession::terminationSignal() { return gTerminationSignal; }

void GameSession::InstallSignalHandlers() {
  // No SA_RESTART: a script read from standard input must return from its
  // blocked read so that the game can end in order.
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

GameSession::GameSession(const GameOptions& options) : options_(options) {
  ResetGameState();
  Application::setHeadless(options.headless);
  Screen::SetResolution(options.screenWidth, options.screenHeight, options.dpi);
  Random::InitState(options.seed);
  if (options.freshSeed)
    Debug::Log("random seed " + std::to_string(options.seed) + " (--seed " +
               std::to_string(options.seed) + " replays this run)");

  if (options.headless) {
    manualClock_ = std::make_unique<ManualClock>(options.clock.value_or(SystemClock().Now()));
    Clock::Use(manualClock_.get());
  } else if (options.clock) {
    // A desktop run with a given clock still follows real time from there.
    manualClock_ = std::make_unique<ManualClock>(*options.clock);
    Clock::Use(manualClock_.get());
  }

  // The device language is known before any start-up runs.
  LanguageManager::ChooseFromDevice(options.language);
  Application::setSystemLanguage(
      options.language.empty() ? std::string() : (options.language == "zh" ? "zh_CN" : "en_US"));

  LaunchStatistics::SetServerAddress(options.statsUrl);
  GameStorePage::SetUri(options.storeUri);
  Application::setPersistentDataPath(options.dataDir);
  store_ = PreferenceStore::Open(options.dataDir, Clock::Now().ToCompactString());
  PlayerPrefs::Use(store_.get());

  RegisterContent();
  engine_ = std::make_unique<Engine>();
  // The engine's services exist before the first scene, so the first
  // frame's touches and GUI pass find them listening.
  AdService& ads = engine_->service<AdService>();
  ads.SetChannel(GameChannel());
  // Headless, rewarded videos answer at once (scripts choose grant or deny).
  if (options.headless) ads.SetScriptPolicy(true);
  engine_->service<EventSystem>();
  engine_->service<GuiSystem>();
  // Notifications that fell due while the game was closed show on the
  // first frame; the desktop installs its sender before that frame.
  engine_->service<Notifications>();
}

GameSession::~GameSession() {
  End();
  engine_.reset();
  PlayerPrefs::Use(nullptr);
  Clock::Use(nullptr);
}

void GameSession::Begin() {
  // The ad service's overlay lives above every panel for the whole run.
  AdOverlay::Ensure();
  // A missing start scene is logged by the load; the run goes on empty.
  if (!engine_->LoadSceneNow(kStartSceneName))
    Debug::LogError(std::string("no start scene ") + kStartSceneName);
}

void GameSession::Frame(float seconds) {
  engine_->RunFrame(seconds);
  if (manualClock_) manualClock_->Advance(seconds);
}

void GameSession::End() {
  if (ended_) return;
  ended_ = true;
  engine_->Quit();
}

}  // namespace vantrel
