// ClientIdeSystem and AdShow: the game's side of the ad service.
//
// ClientIdeSystem::Control is the one entry through which the game talks to
// the advertising and operations service: a message name and its arguments,
// routed to the AdService of the running engine (nothing happens without
// one). AdShow wraps the placements and the bilingual alert so that panels
// do not spell out message names and codes.
//
// Threading: main thread only; callbacks arrive on the main loop, on a
// later frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/texture.h"
#include "platform/services/ad_service.h"

namespace vantrel {

class Component;

using AdArg = std::variant<std::string, int, bool, std::function<void(bool)>,
                           std::function<void(const ChannelObj&)>,
                           std::function<void(std::shared_ptr<Sprite>)>>;

class ClientIdeSystem {
 public:
  // Sends `message` with `args`:
  //   "ADShowVideo" (reason, true, function<void(bool)>)
  //   "ADShowNative" (code[, bool])      "TestADInterstitial" ()
  //   "ADShowAlert" (text)               "onReqOperate" (n)
  //   "onChannelInfo" (function<void(const ChannelObj&)>)
  //   "CustomizeImg" (slot, function<void(std::shared_ptr<Sprite>)>)
  //   "YinSiZhengCe", "ADShowMoreExciting", "ADShowQuit", "onLogout",
  //   "onVibrateShort", "onVibrateLong" ()
  // Arguments of the wrong kind are read as empty (a missing callback is
  // simply not called). Any other message is recorded and logged.
  static void Control(const std::string& message, std::vector<AdArg> args = {});
  // As Control, but the answer is dropped if `owner` has died by then.
  static void ControlOwned(const std::string& message, std::vector<AdArg> args,
                           const Component* owner);
};

class AdShow {
 public:
  // Native placements ("ADShowNative" with their code).
  static void AdCom();          // "101"
  static void AdLoad();         // "102"
  static void AdWin();          // "103", true
  static void AdLost();         // "104", true
  static void AdLevelChoose();  // "105"
  static void AdHome();         // "106"
  static void AdOther();        // "107"
  static void AdInGame();       // "108"
  static void AdInGamePause();  // "109"
  static void AdStartToGame();  // "110"
  static void AdLoadEnd();      // "144"
  // The common placement, then "TestADInterstitial".
  static void AdPause();

  // The service's own screens.
  static void AdYscl();        // "YinSiZhengCe" (privacy policy)
  static void AdMore();        // "ADShowMoreExciting"
  static void AdQuit();        // "ADShowQuit"
  static void AdLogout();      // "onLogout"
  static void VibrateShort();  // "onVibrateShort"
  static void VibrateLong();   // "onVibrateLong"

  // "ADShowAlert" with the text of the current language.
  static void AdAlert(const std::string& chinese, const std::string& english);
  // The text of the current language; sends nothing.
  static std::string AdFanYi(const std::string& chinese, const std::string& english);

  // "ADShowVideo" (reason, true, done). With an owner, the answer is dropped
  // if the owner has been destroyed by the time it arrives.
  static void ShowVideo(const std::string& reason, std::function<void(bool)> done,
                        const Component* owner = nullptr);
  // "onChannelInfo" (done).
  static void ChannelInfo(std::function<void(const ChannelObj&)> done,
                          const Component* owner = nullptr);
  // "CustomizeImg" (slot, done); a null picture means "keep the default".
  static void CustomizeImg(int slot, std::function<void(std::shared_ptr<Sprite>)> done,
                           const Component* owner = nullptr);
  // "onReqOperate" (n).
  static void ReqOperate(int n);
};

}  // namespace vantrel
