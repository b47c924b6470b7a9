// The game's entry to the ad service: routing of messages and arguments,
// the placement wrappers, the bilingual alert and owner-guarded answers.
#include "frontend/ad_show.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "state/language_manager.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

using Json = nlohmann::json;
using Recorded = std::vector<std::vector<Json>>;

// Tests send requests through AdShow or ClientIdeSystem::Control, run frames to let answers
// arrive, then compare the service's message log. TakeRecorded() also empties that log, so each
// comparison sees just what was sent since the previous one.
class AdShowTest : public EngineFixture {
 protected:
  AdService& ads() { return engine.service<AdService>(); }
};

TEST_F(AdShowTest, WrappersSendTheirMessagesAndCodes) {
  // A row's expected value is a list of messages, each holding the name first and its arguments
  // after it; AdPause is the row with two. Since send is a plain function pointer, a wrapper
  // needing an argument goes in through a lambda without captures, as ReqOperate does.
  struct Case {
    const char* name;
    void (*send)();
    Recorded expected;
  };
  const Case cases[] = {
      {"AdCom", AdShow::AdCom, {{"ADShowNative", "101"}}},
      {"AdLoad", AdShow::AdLoad, {{"ADShowNative", "102"}}},
      {"AdWin", AdShow::AdWin, {{"ADShowNative", "103", true}}},
      {"AdLost", AdShow::AdLost, {{"ADShowNative", "104", true}}},
      {"AdLevelChoose", AdShow::AdLevelChoose, {{"ADShowNative", "105"}}},
      {"AdHome", AdShow::AdHome, {{"ADShowNative", "106"}}},
      {"AdOther", AdShow::AdOther, {{"ADShowNative", "107"}}},
      {"AdInGame", AdShow::AdInGame, {{"ADShowNative", "108"}}},
      {"AdInGamePause", AdShow::AdInGamePause, {{"ADShowNative", "109"}}},
      {"AdStartToGame", AdShow::AdStartToGame, {{"ADShowNative", "110"}}},
      {"AdLoadEnd", AdShow::AdLoadEnd, {{"ADShowNative", "144"}}},
      {"AdPause", AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial"}}},
      {"AdYscl", AdShow::AdYscl, {{"YinSiZhengCe"}}},
      {"AdMore", AdShow::AdMore, {{"ADShowMoreExciting"}}},
      {"AdQuit", AdShow::AdQuit, {{"ADShowQuit"}}},
      {"AdLogout", AdShow::AdLogout, {{"onLogout"}}},
      {"VibrateShort", AdShow::VibrateShort, {{"onVibrateShort"}}},
      {"VibrateLong", AdShow::VibrateLong, {{"onVibrateLong"}}},
      {"ReqOperate", [] { AdShow::ReqOperate(3); }, {{"onReqOperate", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    EXPECT_EQ(ads().TakeRecorded(), c.expected);
  }
}

TEST_F(AdShowTest, AlertAndTranslationFollowTheLanguage) {
  const struct {
    int language;
    const char* text;
  } cases[] = {{LanguageManager::Chinese, "领取体力失败!"},
               {LanguageManager::English, "Failed to collect brawns!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageManager::mLanguage = c.language;
    EXPECT_EQ(AdShow::AdFanYi("领取体力失败!", "Failed to collect brawns!"), c.text);
    // Reading the log here also proves it is empty before AdAlert, so the next check sees the
    // alert alone.
    EXPECT_TRUE(ads().TakeRecorded().empty()) << "AdFanYi sent a message";

    AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
    // The language is resolved before sending: the message carries one chosen text, not the pair.
    EXPECT_EQ(ads().TakeRecorded(), (Recorded{{"ADShowAlert", c.text}}));
    EXPECT_EQ(ads().alerts().back(), c.text);
  }
}

// A panel that asks for a video and closes itself in the same frame, as a
// panel hidden by its own button does.
class ClosingPanel : public Component {
 public:
  // Borrowed from the test and must be set before the first frame. The panel left alive by the
  // first loop pass outlives its vector, so nothing may use this pointer after the answer.
  std::vector<bool>* results = nullptr;
  bool closeAfterAsking = false;
  bool asked = false;

  void Update() override {
    // exchange returns the old value while setting the flag: the first Update gets false and asks,
    // later ones get true and leave.
    if (std::exchange(asked, true)) return;
    // The callback copies the results pointer instead of capturing the panel, while the last
    // argument names the panel as owner, which ties the answer to its lifetime.
    AdShow::ShowVideo(
        "Brawns", [r = results](bool ok) { r->push_back(ok); }, this);
    if (closeAfterAsking) Object::Destroy(&gameObject());
  }
};

TEST_F(AdShowTest, VideoAnswerReachesOnlyALiveOwner) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "owner closed" : "owner alive");
    std::vector<bool> results;
    auto* panel = GameObject::Create("BrawnPanel")->AddComponent<ClosingPanel>();
    panel->results = &results;
    panel->closeAfterAsking = close;
    RunFrames(1);  // asks, and is destroyed at the end of this frame when closing
    // Even a live owner gets nothing in the frame that asks; the answer comes in the next one.
    EXPECT_TRUE(results.empty());
    RunFrames(1);
    EXPECT_EQ(results, close ? std::vector<bool>{} : std::vector<bool>{true});
    // Closing the owner drops only the answer. The request itself is logged in both passes, and
    // just once, although the live panel is updated again.
    EXPECT_EQ(ads().TakeRecorded(), (Recorded{{"ADShowVideo", "Brawns", true}}));
  }
}

TEST_F(AdShowTest, DenyPolicyGivesFalseThroughTheEntry) {
  ads().SetScriptPolicy(false);
  std::vector<bool> results;
  // Bypasses the ShowVideo wrapper, handing over the reason, the flag and the callback directly,
  // so the denial is checked at the entry itself.
  ClientIdeSystem::Control("ADShowVideo",
                           {std::string("Coins"), true,
                            std::function<void(bool)>([&](bool ok) { results.push_back(ok); })});
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(AdShowTest, ChannelAndPictureRequestsAnswerNextFrame) {
  ChannelObj fixed;
  fixed.moreGames = true;
  fixed.entranceArr = {false, true};
  fixed.safeSize = 30;
  ads().SetChannel(fixed);

  // An optional tells "not answered yet" apart from an answer that holds default values.
  std::optional<ChannelObj> channel;
  bool pictureAnswered = false;
  std::shared_ptr<Sprite> picture = MakeSprite("default", nullptr);
  AdShow::ChannelInfo([&](const ChannelObj& c) { channel = c; });
  AdShow::CustomizeImg(2, [&](std::shared_ptr<Sprite> s) {
    pictureAnswered = true;
    if (s) picture = s;  // none leaves the default
  });
  EXPECT_FALSE(channel.has_value());
  EXPECT_FALSE(pictureAnswered);
  RunFrames(1);
  ASSERT_TRUE(channel.has_value());
  EXPECT_TRUE(channel->moreGames);
  EXPECT_EQ(channel->entranceArr, (std::vector<bool>{false, true}));
  EXPECT_EQ(channel->safeSize, 30);
  // Needed beside the name check below: an unanswered request would leave the default picture in
  // place too.
  EXPECT_TRUE(pictureAnswered);
  EXPECT_EQ(picture->name, "default");
  EXPECT_EQ(ads().TakeRecorded(), (Recorded{{"onChannelInfo"}, {"CustomizeImg", 2}}));
}

TEST_F(AdShowTest, EntryReadsArgumentsByKindAndRecordsUnknownMessages) {
  // The number 105 is logged as the string "105", the same form AdLevelChoose produces.
  ClientIdeSystem::Control("ADShowNative", {105});
  // An unknown message keeps its arguments in order and by kind, so 2 stays a number, while the
  // callback is left out of the record.
  ClientIdeSystem::Control("ADShowMystery",
                           {std::string("a"), 2, false, std::function<void(bool)>([](bool) {})});
  ClientIdeSystem::Control("ADShowVideo");  // no reason, no callback: still one message
  EXPECT_EQ(ads().TakeRecorded(), (Recorded{{"ADShowNative", "105"},
                                            {"ADShowMystery", "a", 2, false},
                                            {"ADShowVideo", "", true}}));
  // Three messages went in but one line was logged, so only the unknown name is reported. The size
  // is asserted because lines[0] is read next.
  const auto lines = Debug::TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ADShowMystery"), std::string::npos);
  RunFrames(1);  // the missing callback is not called
}

// Uses plain TEST because the fixture would supply an engine, and these calls must run while none
// is current.
TEST(AdShowWithoutEngineTest, ControlDoesNothing) {
  ASSERT_EQ(Engine::current(), nullptr);
  bool called = false;
  AdShow::ShowVideo("Coins", [&](bool) { called = true; });
  AdShow::AdAlert("中", "en");
  AdShow::AdHome();
  // Created only after the calls, so a request held back for a later engine would show up as an
  // answer or a log entry. One frame is enough, since scripted answers arrive on the next frame.
  Engine engine;
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(called);
  EXPECT_TRUE(engine.service<AdService>().TakeRecorded().empty());
}

}  // namespace
}  // namespace vantrel
