// AdService: the local advertising and operations service that ships with
// the game.
//
// The game asks it for rewarded videos, native placements, alerts, the
// channel record, custom pictures and operation pushes. Every answer comes
// back later on the main loop, on the BeforeUpdate hook of a frame after the
// one in which it was decided, and never inside the call that asked for it,
// so callers can rely on their own state being settled when the answer runs.
//
// Rewarded videos are decided by, in order of precedence:
//   1. a script policy (headless runs: grant or deny, no overlay);
//   2. an installed presenter (the desktop overlay, owned by the UI layer);
//   3. otherwise they are granted, so every caller can progress.
//
// Every message is also recorded as [message, args...] (callbacks left out)
// for the script harness, and each alert is logged and kept.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace vantrel {

class Engine;

// What the distribution channel allows the front end to show.
struct ChannelObj {
  bool moreGames = false;
  bool ysclBtn = true;  // the privacy-policy button
  bool showMail = true;
  bool showLogout = false;
  std::string mail = "support@vantrel.invalid";
  std::vector<bool> entranceArr;  // one flag per home entrance tile
  int safeSize = 0;               // inset of the safe area, in pixels
};

// The UI side of the service: shows videos, alerts and the service's own
// screens. Installed by the UI layer; the service does not own it.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Shows a rewarded video and calls `answer` with true when it was watched
  // to the end, false when it was closed early. Extra answers are ignored.
  virtual void ShowRewardedVideo(const std::string& reason, std::function<void(bool)> answer) = 0;
  virtual void ShowAlert(const std::string& text) = 0;
  // "YinSiZhengCe", "ADShowMoreExciting", "ADShowQuit" or "onLogout".
  virtual void ShowScreen(const std::string& /*message*/) {}
};

class AdService {
 public:
  // Present when the answer must be dropped once its owner is gone
  // (Component::lifeToken()); absent when nothing guards it.
  using OwnerToken = std::optional<std::weak_ptr<const void>>;

  static constexpr size_t kKeptAlerts = 32;

  explicit AdService(Engine& engine);
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Sets (grant or deny) or clears the script policy for rewarded videos.
  void SetScriptPolicy(std::optional<bool> grant);
  std::optional<bool> scriptPolicy() const { return policy_; }

  // Installs the presenter (not owned; null removes it). Videos still
  // showing on the previous presenter are answered false: they were cut off.
  void SetPresenter(AdPresenter* presenter);
  AdPresenter* presenter() const { return presenter_; }

  // "ADShowVideo" (reason, true, done): `done` runs exactly once, on a later
  // frame, with true when the reward is to be granted.
  void RequestRewardedVideo(const std::string& reason, std::function<void(bool)> done,
                            OwnerToken owner = std::nullopt);
  // "ADShowAlert" (text).
  void ShowAlert(const std::string& text);
  // "ADShowNative" (code[, extra]).
  void ShowNative(const std::string& code, std::optional<bool> extra = std::nullopt);
  // "TestADInterstitial" ().
  void ShowInterstitial();
  // "onChannelInfo" (done): answered on the next frame with the channel record.
  void RequestChannelInfo(std::function<void(const ChannelObj&)> done,
                          OwnerToken owner = std::nullopt);
  // "CustomizeImg" (slot, done): answered on the next frame. This service
  // has no custom pictures, so the answer is always null (keep the default).
  void RequestCustomImage(int slot, std::function<void(std::shared_ptr<Sprite>)> done,
                          OwnerToken owner = std::nullopt);
  // "onReqOperate" (n).
  void RequestOperation(int n);
  // The screens of the service ("YinSiZhengCe", "ADShowMoreExciting",
  // "ADShowQuit", "onLogout"), passed to the presenter, and the vibrations
  // ("onVibrateShort", "onVibrateLong"), which are only recorded.
  void ShowScreen(const std::string& message);
  // A message the service does not know: recorded and logged as a warning.
  void RecordUnknown(const std::string& message, std::vector<nlohmann::json> args);

  void SetChannel(ChannelObj channel) { channel_ = std::move(channel); }
  const ChannelObj& channel() const { return channel_; }

  // The messages received since the last call, oldest first; forgets them.
  std::vector<std::vector<nlohmann::json>> TakeRecorded();
  // The latest alerts, oldest first (at most kKeptAlerts).
  const std::vector<std::string>& alerts() const { return alerts_; }
  // Answers decided or awaited but not yet delivered (videos on the
  // presenter included).
  size_t pendingCount() const { return pending_.size() + showing_.size(); }

 private:
  struct VideoRequest;
  struct Delivery {
    int64_t frame;  // delivered on the first frame after this one
    OwnerToken owner;
    std::function<void()> run;
  };

  void Record(std::vector<nlohmann::json> entry);
  void Defer(OwnerToken owner, std::function<void()> run);
  void Resolve(const std::shared_ptr<VideoRequest>& request, bool granted);
  void DeliverDue();

  Engine& engine_;
  std::optional<bool> policy_;
  AdPresenter* presenter_ = nullptr;
  ChannelObj channel_;
  std::vector<Delivery> pending_;
  std::vector<std::shared_ptr<VideoRequest>> showing_;  // awaiting the presenter
  std::vector<std::vector<nlohmann::json>> recorded_;
  std::vector<std::string> alerts_;
};

}  // namespace vantrel
