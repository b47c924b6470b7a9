/*
 * Turns the game's ad calls into a message name with a loose argument list, and routes each to the
 * matching AdService request. The AdShow methods are thin wrappers that fix the message and
 * arguments. They go through Control, or through ControlOwned when a component owns the callback,
 * and both end in Route, which picks arguments out by type. With no current engine a request is
 * dropped and its callback is not called.
 */
#include "frontend/ad_show.h"

#include <optional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/language_manager.h"

namespace vantrel {

namespace {

// The first argument of kind T, wherever it stands: callers of the entry
// have been loose about the order of trailing flags, so position is not
// relied upon.
template <class T>
const T* FirstOf(const std::vector<AdArg>& args) {
  // The scan stops at the first match, so a second argument of the same type is not seen. The
  // pointer refers into args and is valid only as long as that vector is unchanged.
  for (const AdArg& arg : args)
    if (const T* value = std::get_if<T>(&arg)) return value;
  return nullptr;
}

template <class T>
T FirstOr(const std::vector<AdArg>& args, T fallback) {
  const T* value = FirstOf<T>(args);
  // Copies the value out, leaving args intact. With no int in the list, FirstOr<int>(args, 0)
  // gives 0.
  return value != nullptr ? *value : std::move(fallback);
}

// The plain arguments as recorded for the harness; callbacks are left out.
std::vector<nlohmann::json> PlainArgs(const std::vector<AdArg>& args) {
  std::vector<nlohmann::json> plain;
  // Order is kept, but a skipped callback closes the gap: text, callback, 5 is recorded as text,
  // 5.
  for (const AdArg& arg : args) {
    if (const auto* s = std::get_if<std::string>(&arg)) {
      plain.emplace_back(*s);
    } else if (const auto* i = std::get_if<int>(&arg)) {
      plain.emplace_back(*i);
    } else if (const auto* b = std::get_if<bool>(&arg)) {
      plain.emplace_back(*b);
    }
  }
  return plain;
}

void Route(const std::string& message, const std::vector<AdArg>& args,
           AdService::OwnerToken owner) {
  Engine* engine = Engine::current();
  if (engine == nullptr) return;
  AdService& service = engine->service<AdService>();

  if (message == "ADShowVideo") {
    service.RequestRewardedVideo(FirstOr<std::string>(args, ""),
                                 FirstOr<std::function<void(bool)>>(args, nullptr),
                                 std::move(owner));
  } else if (message == "ADShowNative") {
    std::string code = FirstOr<std::string>(args, "");
    // The code may come as text or as a number, so 103 and "103" ask for the same thing. Text wins
    // when both are given, and with neither the code stays empty.
    if (code.empty())
      if (const int* number = FirstOf<int>(args)) code = std::to_string(*number);
    // Optional, so that a missing flag stays distinct from one given as false.
    std::optional<bool> extra;
    if (const bool* flag = FirstOf<bool>(args)) extra = *flag;
    service.ShowNative(code, extra);
  } else if (message == "TestADInterstitial") {
    service.ShowInterstitial();
  } else if (message == "ADShowAlert") {
    service.ShowAlert(FirstOr<std::string>(args, ""));
  } else if (message == "onChannelInfo") {
    service.RequestChannelInfo(FirstOr<std::function<void(const ChannelObj&)>>(args, nullptr),
                               std::move(owner));
  } else if (message == "CustomizeImg") {
    service.RequestCustomImage(FirstOr<int>(args, 0),
                               FirstOr<std::function<void(std::shared_ptr<Sprite>)>>(args, nullptr),
                               std::move(owner));
  } else if (message == "onReqOperate") {
    service.RequestOperation(FirstOr<int>(args, 0));
  } else if (message == "YinSiZhengCe" || message == "ADShowMoreExciting" ||
             message == "ADShowQuit" || message == "onLogout" || message == "onVibrateShort" ||
             message == "onVibrateLong") {
    service.ShowScreen(message);
  } else {
    // Unrecognised names are recorded with their arguments instead of being dropped.
    service.RecordUnknown(message, PlainArgs(args));
  }
}

// The string is spelled out because a bare char pointer also converts to bool, and Route would
// then find a flag where it looks for a code.
void Native(const char* code) { ClientIdeSystem::Control("ADShowNative", {std::string(code)}); }

// The flag reaches ShowNative as extra = true, while Native leaves extra unset.
void NativeWithFlag(const char* code) {
  ClientIdeSystem::Control("ADShowNative", {std::string(code), true});
}

}  // namespace

void ClientIdeSystem::Control(const std::string& message, std::vector<AdArg> args) {
  // No owner is attached, so callbacks tied to a component's life should go through ControlOwned.
  Route(message, args, std::nullopt);
}

void ClientIdeSystem::ControlOwned(const std::string& message, std::vector<AdArg> args,
                                   const Component* owner) {
  AdService::OwnerToken token;
  // Only the life token travels with the request, not the component pointer. A null owner leaves
  // the token as it was default-made.
  if (owner != nullptr) token = owner->lifeToken();
  Route(message, args, std::move(token));
}

void AdShow::AdCom() { Native("101"); }
void AdShow::AdLoad() { Native("102"); }
void AdShow::AdWin() { NativeWithFlag("103"); }
void AdShow::AdLost() { NativeWithFlag("104"); }
void AdShow::AdLevelChoose() { Native("105"); }
void AdShow::AdHome() { Native("106"); }
void AdShow::AdOther() { Native("107"); }
void AdShow::AdInGame() { Native("108"); }
void AdShow::AdInGamePause() { Native("109"); }
void AdShow::AdStartToGame() { Native("110"); }
void AdShow::AdLoadEnd() { Native("144"); }

// Makes two requests in order: the native ad with code 101, then the interstitial.
void AdShow::AdPause() {
  AdCom();
  ClientIdeSystem::Control("TestADInterstitial");
}

void AdShow::AdYscl() { ClientIdeSystem::Control("YinSiZhengCe"); }
void AdShow::AdMore() { ClientIdeSystem::Control("ADShowMoreExciting"); }
void AdShow::AdQuit() { ClientIdeSystem::Control("ADShowQuit"); }
void AdShow::AdLogout() { ClientIdeSystem::Control("onLogout"); }
void AdShow::VibrateShort() { ClientIdeSystem::Control("onVibrateShort"); }
void AdShow::VibrateLong() { ClientIdeSystem::Control("onVibrateLong"); }

void AdShow::AdAlert(const std::string& chinese, const std::string& english) {
  // The language is chosen at the time of the call, so an alert already sent does not follow a
  // later change.
  ClientIdeSystem::Control("ADShowAlert", {AdFanYi(chinese, english)});
}

std::string AdShow::AdFanYi(const std::string& chinese, const std::string& english) {
  // Any setting other than Chinese gets the English text.
  return LanguageManager::mLanguage == LanguageManager::Chinese ? chinese : english;
}

void AdShow::ShowVideo(const std::string& reason, std::function<void(bool)> done,
                       const Component* owner) {
  // The three arguments differ in type, so Route finds the reason and the callback wherever they
  // stand; it does not read the flag for this message.
  ClientIdeSystem::ControlOwned("ADShowVideo", {reason, true, std::move(done)}, owner);
}

void AdShow::ChannelInfo(std::function<void(const ChannelObj&)> done, const Component* owner) {
  ClientIdeSystem::ControlOwned("onChannelInfo", {std::move(done)}, owner);
}

void AdShow::CustomizeImg(int slot, std::function<void(std::shared_ptr<Sprite>)> done,
                          const Component* owner) {
  // The slot is the only int in the list, which is how Route recognises it.
  ClientIdeSystem::ControlOwned("CustomizeImg", {slot, std::move(done)}, owner);
}

void AdShow::ReqOperate(int n) { ClientIdeSystem::Control("onReqOperate", {n}); }

}  // namespace vantrel
