// Delivery of the ad service's answers: once, on a later frame, to a live
// owner; the policies for rewarded videos; the record kept for scripts.
#include "platform/services/ad_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

using Json = nlohmann::json;

// Keeps the answers it is given so that a test decides when, how often
// and with what they are called.
class FakePresenter : public AdPresenter {
 public:
  // Holds one callback per request, in request order, including those already answered at once, so
  // a test can call any of them again later.
  std::vector<std::function<void(bool)>> answers;
  std::vector<std::string> reasons, alertsShown, screens;
  // When set, answers at once (inside ShowRewardedVideo) with these values.
  std::vector<bool> answerImmediately;

  void ShowRewardedVideo(const std::string& reason, std::function<void(bool)> answer) override {
    reasons.push_back(reason);
    // Runs before the request returns. Two values call the same callback twice for one video,
    // which is how the table's "answers twice" case is made.
    for (bool value : answerImmediately) answer(value);
    answers.push_back(std::move(answer));
  }
  void ShowAlert(const std::string& text) override { alertsShown.push_back(text); }
  void ShowScreen(const std::string& message) override { screens.push_back(message); }
};

class AdServiceTest : public EngineFixture {
 protected:
  // Fetched from the fixture's engine on each call, so a test can choose when it first touches the
  // service; the hook order test depends on that.
  AdService& ads() { return engine.service<AdService>(); }

  // Asks for a video whose answers are appended to `results`.
  void AskVideo(const std::string& reason, AdService::OwnerToken owner = std::nullopt) {
    // The callback captures the fixture, not an owner. Without an owner token the answer is
    // delivered unconditionally; with one, delivery depends on the owner still being alive.
    ads().RequestRewardedVideo(
        reason, [this](bool ok) { results.push_back(ok); }, std::move(owner));
  }

  // A list rather than a single flag, so that a duplicate answer shows up as an extra element and
  // a missing one as an empty list.
  std::vector<bool> results;
};

struct VideoCase {
  const char* name;
  // Three states: true or false settles the video without asking the presenter, while nullopt
  // leaves it to the presenter, or grants it when there is none.
  std::optional<bool> policy;
  bool withPresenter;
  std::vector<bool> presenterAnswers;  // given inside the request
  bool expected;
};

TEST_F(AdServiceTest, EveryVideoModeAnswersExactlyOnceOnTheNextFrame) {
  const VideoCase cases[] = {
      {"no policy, no presenter", std::nullopt, false, {}, true},
      {"grant policy", true, false, {}, true},
      {"deny policy", false, false, {}, false},
      {"deny policy wins over presenter", false, true, {true}, false},
      {"presenter grants", std::nullopt, true, {true}, true},
      {"presenter refuses", std::nullopt, true, {false}, false},
      {"presenter answers twice", std::nullopt, true, {true, false}, true},
  };
  // All cases share one engine and one service, so each must set both policy and presenter afresh
  // and end with nothing pending, or its leftovers would leak into the next case.
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePresenter presenter;
    presenter.answerImmediately = c.presenterAnswers;
    ads().SetScriptPolicy(c.policy);
    ads().SetPresenter(c.withPresenter ? &presenter : nullptr);
    results.clear();

    AskVideo("Coins");
    EXPECT_TRUE(results.empty()) << "answered inside the request";
    RunFrames(1);
    EXPECT_EQ(results, std::vector<bool>{c.expected});
    // A late extra answer from the presenter pays nothing more.
    for (auto& answer : presenter.answers) answer(!c.expected);
    // Delivery takes a frame, so a late answer that had wrongly been accepted would only show up
    // after frames have run; checking straight after the loop above would prove nothing.
    RunFrames(1);
    RunFrames(1);
    EXPECT_EQ(results, std::vector<bool>{c.expected});
    // With a policy set the presenter must not be asked at all, hence 0. Otherwise each request
    // reaches it once: 1 reason and 1 answer with a presenter, 0 and 0 without.
    EXPECT_EQ(presenter.reasons.size(), c.policy.has_value() ? 0u : presenter.answers.size());
    EXPECT_EQ(ads().pendingCount(), 0u);
    // The presenter is local to this iteration, so the service must let go of its pointer before
    // the object is destroyed.
    ads().SetPresenter(nullptr);
  }
}

TEST_F(AdServiceTest, PresenterAnswerIsDeliveredTheFrameAfterItIsGiven) {
  FakePresenter presenter;
  ads().SetPresenter(&presenter);
  AskVideo("fuel");
  // Waiting frames neither time the request out nor answer it; it stays counted as pending while
  // the presenter holds the callback.
  for (int i = 0; i < 5; ++i) RunFrames(1);  // the overlay counts down
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(presenter.answers.size(), 1u);
  EXPECT_EQ(ads().pendingCount(), 1u);

  presenter.answers[0](true);
  EXPECT_TRUE(results.empty());
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdServiceTest, ReplacingThePresenterAnswersItsShowingVideosFalse) {
  FakePresenter first, second;
  ads().SetPresenter(&first);
  AskVideo("unLock");
  // Swapping presenters settles the video still showing on the first one as refused, so its caller
  // is not left waiting. That false also goes out on the next frame.
  ads().SetPresenter(&second);
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  first.answers[0](true);  // the old overlay finishing late changes nothing
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST(AdServiceLifetimeTest, AnAnswerHeldByAPresenterOutlivingTheServiceIsHarmless) {
  FakePresenter presenter;
  bool called = false;
  {
    // A local engine instead of the fixture's, because it has to be destroyed midway while the
    // presenter, declared outside the block, still holds the callback.
    Engine engine;
    AdService& ads = engine.service<AdService>();
    ads.SetPresenter(&presenter);
    ads.RequestRewardedVideo("sign", [&](bool) { called = true; });
    ASSERT_EQ(presenter.answers.size(), 1u);
  }
  presenter.answers[0](true);  // the service went with its engine
  EXPECT_FALSE(called);
}

TEST_F(AdServiceTest, AnswersForADeadOwnerAreDroppedOthersStillArrive) {
  auto goneOwner = std::make_shared<int>(1);
  auto liveOwner = std::make_shared<int>(2);
  std::vector<std::string> arrived;
  ads().RequestRewardedVideo(
      "Coins", [&](bool) { arrived.push_back("gone video"); },
      std::weak_ptr<const void>(goneOwner));
  ads().RequestChannelInfo([&](const ChannelObj&) { arrived.push_back("gone channel"); },
                           std::weak_ptr<const void>(goneOwner));
  ads().RequestRewardedVideo(
      "Coins", [&](bool) { arrived.push_back("live video"); },
      std::weak_ptr<const void>(liveOwner));
  ads().RequestCustomImage(1, [&](std::shared_ptr<Sprite>) { arrived.push_back("unowned"); });
  // The owner dies after asking but before the frame, so this passes only if the token is checked
  // at delivery. The token is weak, so the pending requests do not keep the owner alive.
  goneOwner.reset();
  RunFrames(1);
  EXPECT_EQ(arrived, (std::vector<std::string>{"live video", "unowned"}));
  // Dropped answers leave the pending count too, instead of lingering as undeliverable.
  EXPECT_EQ(ads().pendingCount(), 0u);
}

TEST_F(AdServiceTest, RequestsMadeWhileAnsweringWaitForTheFollowingFrame) {
  ads().RequestRewardedVideo("Draws", [this](bool ok) {
    results.push_back(ok);
    // Asked from inside delivery. Were it answered in the same pass, the first frame would already
    // give two results; instead they go 1, then 2.
    AskVideo("Draws");
  });
  RunFrames(1);
  EXPECT_EQ(results.size(), 1u);
  RunFrames(1);
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(AdServiceTest, RequestsFromAnEarlierHookOfTheSameFrameWaitForTheNextFrame) {
  // A hook that runs before the service's own, as the UI events do when a
  // click asks for a video.
  bool ask = false;
  engine.AddHook(Engine::Hook::BeforeUpdate, [&] {
    // The exchange clears the flag as it reads it, so the hook asks in one frame only and the
    // second frame adds no further request.
    if (std::exchange(ask, false)) AskVideo("Brawns");
  });
  // First touched after the hook above is added, so that the service's own hook comes later in the
  // frame. The other order would not exercise the case.
  ads();
  ask = true;
  RunFrames(1);
  EXPECT_TRUE(results.empty());
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdServiceTest, ChannelAndPictureAnswersArriveNextFrame) {
  std::optional<ChannelObj> seen;
  ads().RequestChannelInfo([&](const ChannelObj& c) { seen = c; });
  ads().RequestCustomImage(2, [&](std::shared_ptr<Sprite> s) {
    EXPECT_EQ(s, nullptr);
    // Dereferences the optional, so it relies on answers arriving in request order. The default
    // size is 0, which makes the result 1000.
    seen->safeSize += 1000;  // runs after the channel answer
  });
  EXPECT_FALSE(seen.has_value());
  RunFrames(1);
  ASSERT_TRUE(seen.has_value());
  EXPECT_FALSE(seen->moreGames);
  EXPECT_TRUE(seen->ysclBtn);
  EXPECT_TRUE(seen->showMail);
  EXPECT_FALSE(seen->showLogout);
  EXPECT_EQ(seen->mail, "support@vantrel.invalid");
  EXPECT_TRUE(seen->entranceArr.empty());
  EXPECT_EQ(seen->safeSize, 1000);

  ChannelObj custom;
  custom.moreGames = true;
  custom.showLogout = true;
  custom.mail = "help@example.invalid";
  custom.entranceArr = {true, false, true};
  custom.safeSize = 44;
  ads().RequestChannelInfo([&](const ChannelObj& c) { seen = c; });
  // The channel is read when the answer is delivered, not when it is requested, so values set in
  // between still reach the caller.
  ads().SetChannel(custom);  // set before the answer goes out: the caller sees it
  RunFrames(1);
  EXPECT_TRUE(seen->moreGames);
  EXPECT_TRUE(seen->showLogout);
  EXPECT_EQ(seen->mail, "help@example.invalid");
  EXPECT_EQ(seen->entranceArr, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(seen->safeSize, 44);
}

TEST_F(AdServiceTest, RecordsEveryMessageWithoutCallbacksAndTakingClearsIt) {
  FakePresenter presenter;
  ads().SetPresenter(&presenter);
  ads().SetScriptPolicy(true);
  AskVideo("Coins");
  ads().ShowNative("106");
  ads().ShowNative("103", true);
  ads().ShowInterstitial();
  ads().ShowAlert("Congratulations!");
  ads().RequestOperation(1);
  ads().RequestCustomImage(1, nullptr);
  ads().RequestChannelInfo(nullptr);
  ads().ShowScreen("YinSiZhengCe");
  ads().ShowScreen("onVibrateShort");
  ads().RecordUnknown("ADMystery", {7, "x"});

  // One entry per call, in call order, with the message name first and its arguments after it. An
  // optional argument left out is absent, not null: compare the two native entries.
  const std::vector<std::vector<Json>> expected = {
      {"ADShowVideo", "Coins", true},
      {"ADShowNative", "106"},
      {"ADShowNative", "103", true},
      {"TestADInterstitial"},
      {"ADShowAlert", "Congratulations!"},
      {"onReqOperate", 1},
      {"CustomizeImg", 1},
      {"onChannelInfo"},
      {"YinSiZhengCe"},
      {"onVibrateShort"},
      {"ADMystery", 7, "x"},
  };
  EXPECT_EQ(ads().TakeRecorded(), expected);
  EXPECT_TRUE(ads().TakeRecorded().empty());
  // Screens reach the presenter, vibrations do not; null callbacks are safe.
  EXPECT_EQ(presenter.screens, std::vector<std::string>{"YinSiZhengCe"});
  EXPECT_EQ(presenter.alertsShown, std::vector<std::string>{"Congratulations!"});
  // Taking the record leaves pending answers alone, so the video asked for earlier is still
  // delivered.
  RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdServiceTest, AlertsAreLoggedAndTheLatestKept) {
  // Three more than are kept, so alerts 0, 1 and 2 fall out and "alert 3" becomes the oldest.
  const size_t total = AdService::kKeptAlerts + 3;
  for (size_t i = 0; i < total; ++i) ads().ShowAlert("alert " + std::to_string(i));
  ASSERT_EQ(ads().alerts().size(), AdService::kKeptAlerts);
  EXPECT_EQ(ads().alerts().front(), "alert 3");
  EXPECT_EQ(ads().alerts().back(), "alert " + std::to_string(total - 1));

  const auto lines = Debug::TakeCaptured();
  // The log has a line for each alert, including the three no longer kept; the limit applies only
  // to the list.
  ASSERT_EQ(lines.size(), total);
  EXPECT_NE(lines[0].find("alert 0"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
