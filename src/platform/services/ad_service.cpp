#include "platform/services/ad_service.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {

// A rewarded video from the moment it is asked for until it is answered.
// The flag makes the first answer win, whoever gives it.
struct AdService::VideoRequest {
  std::string reason;
  std::function<void(bool)> done;
  OwnerToken owner;
  bool answered = false;
};

AdService::AdService(Engine& engine) : engine_(engine) {
  engine_.AddHook(Engine::Hook::BeforeUpdate, [this] { DeliverDue(); });
}

AdService::~AdService() = default;

void AdService::SetScriptPolicy(std::optional<bool> grant) { policy_ = grant; }

void AdService::SetPresenter(AdPresenter* presenter) {
  if (presenter == presenter_) return;
  presenter_ = presenter;
  // The old presenter's overlays are gone with it; nobody will finish them.
  auto cutOff = std::move(showing_);
  showing_.clear();
  for (auto& request : cutOff) Resolve(request, false);
}

void AdService::RequestRewardedVideo(const std::string& reason, std::function<void(bool)> done,
                                     OwnerToken owner) {
  Record({"ADShowVideo", reason, true});
  auto request = std::make_shared<VideoRequest>();
  request->reason = reason;
  request->done = std::move(done);
  request->owner = std::move(owner);

  if (policy_.has_value() || presenter_ == nullptr) {
    Resolve(request, policy_.value_or(true));
    return;
  }

  showing_.push_back(request);
  // Only the service holds requests strongly, so a live request means a live
  // service; a presenter that outlives the service answers into nothing.
  std::weak_ptr<VideoRequest> weakRequest = request;
  auto answer = [this, weakRequest](bool granted) {
    if (auto locked = weakRequest.lock()) Resolve(locked, granted);
  };
  try {
    presenter_->ShowRewardedVideo(reason, std::move(answer));
  } catch (const std::exception& e) {
    Debug::LogError("rewarded video '" + reason + "' could not be shown: " + e.what());
    Resolve(request, false);
  } catch (...) {
    Debug::LogError("rewarded video '" + reason + "' could not be shown");
    Resolve(request, false);
  }
}

void AdService::Resolve(const std::shared_ptr<VideoRequest>& request, bool granted) {
  if (request->answered) return;
  request->answered = true;
  std::erase(showing_, request);
  // The delivery keeps the request alive; the presenter only holds it weakly.
  Defer(request->owner, [request, granted] {
    if (request->done) request->done(granted);
  });
}

void AdService::ShowAlert(const std::string& text) {
  Record({"ADShowAlert", text});
  alerts_.push_back(text);
  if (alerts_.size() > kKeptAlerts) alerts_.erase(alerts_.begin());
  Debug::Log("Alert: " + text);
  if (presenter_ != nullptr) presenter_->ShowAlert(text);
}

void AdService::ShowNative(const std::string& code, std::optional<bool> extra) {
  if (extra.has_value()) {
    Record({"ADShowNative", code, *extra});
  } else {
    Record({"ADShowNative", code});
  }
}

void AdService::ShowInterstitial() { Record({"TestADInterstitial"}); }

void AdService::RequestChannelInfo(std::function<void(const ChannelObj&)> done, OwnerToken owner) {
  Record({"onChannelInfo"});
  // The record is read at delivery, so a channel set at start-up (after an
  // early request) is the one the caller sees.
  Defer(std::move(owner), [this, done = std::move(done)] {
    if (done) done(channel_);
  });
}

void AdService::RequestCustomImage(int slot, std::function<void(std::shared_ptr<Sprite>)> done,
                                   OwnerToken owner) {
  Record({"CustomizeImg", slot});
  Defer(std::move(owner), [done = std::move(done)] {
    if (done) done(nullptr);
  });
}

void AdService::RequestOperation(int n) { Record({"onReqOperate", n}); }

void AdService::ShowScreen(const std::string& message) {
  Record({message});
  if (message == "onVibrateShort" || message == "onVibrateLong") return;
  if (presenter_ != nullptr) presenter_->ShowScreen(message);
}

void AdService::RecordUnknown(const std::string& message, std::vector<nlohmann::json> args) {
  std::vector<nlohmann::json> entry{message};
  for (auto& arg : args) entry.push_back(std::move(arg));
  Record(std::move(entry));
  Debug::LogWarning("ad service: unknown message \"" + message + "\"");
}

std::vector<std::vector<nlohmann::json>> AdService::TakeRecorded() {
  return std::exchange(recorded_, {});
}

void AdService::Record(std::vector<nlohmann::json> entry) { recorded_.push_back(std::move(entry)); }

void AdService::Defer(OwnerToken owner, std::function<void()> run) {
  pending_.push_back({engine_.time().frameCount, std::move(owner), std::move(run)});
}

void AdService::DeliverDue() {
  const int64_t now = engine_.time().frameCount;
  // Take the due answers out first: a callback may ask for more, and those
  // wait for the next frame.
  std::vector<Delivery> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Delivery& d) { return d.frame >= now; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& delivery : due) {
    if (delivery.owner.has_value() && delivery.owner->expired()) continue;
    CallGuarded("ad service answer", delivery.run);
  }
}

}  // namespace vantrel
