// The hidden bonus pickups: one payment per pickup and installation into the
// one coin balance, however many colliders of the car enter at once and
// whenever the game stops; the message, the count, the distance culling in
// free ride only, and the coin totals of the achievements with their
// celebration.
#include "missions/stars_main.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/panels_missions.h"
#include "content/pickups_layer.h"
#include "frontend/ui_manager.h"
#include "frontend/win_panel.h"
#include "missions/achievement.h"
#include "missions/find_bonus.h"
#include "missions/stars_one.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class StarsMainTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterPickupContent();
  }

  // "MainStars" with pickups 1..count in a row along +X, 100 m apart, and
  // a car of four box colliders on the player-car layer, parked away from
  // all of them.
  void Build(int count = 3) {
    Engine::BuildScope scope;
    GameObject* mainGo = GameObject::Create(StarsMain::kObjectName);
    main = mainGo->AddComponent<StarsMain>();
    main->balloonExplode = "Pickups/Burst";
    main->FindBonusUi = "UI/FindBonus";
    for (int id = 1; id <= count; ++id) {
      GameObject* go = GameObject::Create("Pickup" + std::to_string(id), &mainGo->transform());
      go->transform().setPosition({100.0f * id, 1, 0});
      auto* trigger = go->AddComponent<SphereCollider>();
      trigger->setRadius(3);
      trigger->setIsTrigger(true);
      go->AddComponent<StarsOne>()->ID = id;
    }
    if (!car) {
      GameObject* body = GameObject::Create("Player");
      body->setLayer(StarsOne::kPlayerCarLayer);
      auto* rb = body->AddComponent<Rigidbody>();
      rb->setUseGravity(false);
      rb->setIsKinematic(true);
      const Vector3 corners[] = {
          {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
      for (const Vector3& at : corners) {
        GameObject* part = GameObject::Create("Part", &body->transform());
        part->setLayer(StarsOne::kPlayerCarLayer);
        part->transform().setLocalPosition(at);
        part->AddComponent<BoxCollider>()->setSize({1, 1, 1});
      }
      body->transform().setPosition({0, 1, -500});
      car = body;
    }
  }

  // Puts the car on pickup `id` (or anywhere) and runs a few physics steps.
  void DriveTo(Vector3 at) {
    car->transform().setPosition(at);
    RunFrames(4);
  }
  void DriveInto(int id) { DriveTo({100.0f * id, 1, 0}); }
  void DriveAway() { DriveTo({0, 1, -500}); }

  // The pickup of that ID, switched off or not.
  StarsOne* Star(int id) {
    for (const Ref<StarsOne>& star : main->allStars)
      if (star && star->ID == id) return star.get();
    ADD_FAILURE() << "no pickup " << id;
    return nullptr;
  }
  static int Pref(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
  static int Messages() { return static_cast<int>(FindObjectsOfType<FindBonus>().size()); }
  static BrawnManager& store() { return BrawnManager::instance(); }

  StarsMain* main = nullptr;
  GameObject* car = nullptr;
};

TEST_F(StarsMainTest, FourCollidersEnteringInOneStepPayOnce) {
  store().SetCoins(250);
  Build();
  RunFrames(1);
  DriveInto(2);

  EXPECT_EQ(store().Coins(), 10250);
  EXPECT_EQ(Config::COINS, 10250);
  EXPECT_EQ(Pref(PrefKeys::kPoliceCarCoins), 10250);
  EXPECT_EQ(Pref(PrefKeys::kCoins), 10250);
  EXPECT_EQ(Pref(PrefKeys::kFindStars), 1);
  EXPECT_EQ(Pref(PrefKeys::StarPickup(2)), 1);
  EXPECT_EQ(Pref(PrefKeys::StarPickup(1)), 0);
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(FindObjectsOfType<ParticleEmitter>().size(), 1u);  // one burst
  EXPECT_FALSE(Star(2)->Available);
  EXPECT_FALSE(Star(2)->gameObject().activeSelf());

  // Leaving and coming back: the spent pickup is off and pays nothing.
  DriveAway();
  DriveInto(2);
  EXPECT_EQ(store().Coins(), 10250);
  EXPECT_EQ(main->findStars, 1);
  // Even a pickup switched back on by force stays spent.
  main->ActiveAllStars(true);
  EXPECT_FALSE(Star(2)->gameObject().activeSelf());
  Star(2)->OnTriggerEnter(*car->GetComponentInChildren<BoxCollider>());
  EXPECT_EQ(store().Coins(), 10250);

  // The four entries of one step delivered to a pickup that is still
  // switched on, each collider in turn, as an engine that switches objects
  // off at the end of the step would deliver them.
  for (BoxCollider* part : car->GetComponentsInChildren<BoxCollider>())
    Star(3)->OnTriggerEnter(*part);
  EXPECT_EQ(store().Coins(), 20250);
  EXPECT_EQ(Pref(PrefKeys::kFindStars), 2);
  EXPECT_EQ(Messages(), 2);
}

TEST_F(StarsMainTest, TheMessageCountsOutOfTenAndGoesAfterEightSeconds) {
  PlayerPrefs::SetInt(PrefKeys::kFindStars, 2);
  Build();
  RunFrames(1);
  DriveInto(3);
  std::vector<FindBonus*> shown = FindObjectsOfType<FindBonus>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->txtText->text, "You found 10 000 Coins !");
  EXPECT_EQ(shown[0]->txtText2->text, "(Bonus : 3 / 10)");
  RunSeconds(7.8f);
  EXPECT_EQ(Messages(), 1);
  RunSeconds(0.4f);
  EXPECT_EQ(Messages(), 0);

  EXPECT_EQ(StarsMain::FoundText(500), "You found 500 Coins !");
  EXPECT_EQ(StarsMain::CountText(10), "(Bonus : 10 / 10)");
  LanguageManager::mLanguage = LanguageManager::Chinese;
  EXPECT_EQ(StarsMain::FoundText(10000), "你找到了 10 000 金币！");
  EXPECT_EQ(StarsMain::CountText(4), "（奖励：4 / 10）");
}

TEST_F(StarsMainTest, CollectedPickupsStayOffInTheNextRun) {
  PlayerPrefs::SetInt(PrefKeys::StarPickup(1), 1);
  PlayerPrefs::SetInt(PrefKeys::StarPickup(3), 1);
  Build();
  RunFrames(1);
  EXPECT_FALSE(Star(1)->Available);
  EXPECT_FALSE(Star(1)->gameObject().activeSelf());
  EXPECT_TRUE(Star(2)->Available);
  EXPECT_TRUE(Star(2)->gameObject().activeSelf());
  EXPECT_FALSE(Star(3)->gameObject().activeSelf());
  main->ActiveAllStars(false);
  EXPECT_FALSE(Star(2)->gameObject().activeSelf());
  main->ActiveAllStars(true);
  EXPECT_TRUE(Star(2)->gameObject().activeSelf());
  EXPECT_FALSE(Star(1)->gameObject().activeSelf());
}

TEST_F(StarsMainTest, OnlyThePlayersCarCollects) {
  Build(1);
  RunFrames(1);
  GameObject* other = GameObject::Create("TrafficCar");
  other->AddComponent<Rigidbody>()->setIsKinematic(true);
  other->AddComponent<BoxCollider>();
  other->transform().setPosition({100, 1, 0});
  RunFrames(4);
  EXPECT_TRUE(Star(1)->Available);
  EXPECT_EQ(store().Coins(), 0);
}

TEST_F(StarsMainTest, CullingByGroundDistanceOnlyInFreeRideRefreshFrames) {
  Build(1);
  RunFrames(1);
  Config::ObjectDistance = 500;
  // 300 east and 250 north: 550 on the ground, although about 391 straight.
  car->transform().setPosition({100 - 300, 1, -250});
  RunFrames(1);
  EXPECT_TRUE(Star(1)->gameObject().activeSelf()) << "no refresh frame yet";
  Config::refreshObjectQuality = true;
  RunFrames(1);
  EXPECT_FALSE(Star(1)->gameObject().activeSelf());

  car->transform().setPosition({100 - 300, 1, -200});  // 500: at the limit
  RunFrames(1);
  EXPECT_TRUE(Star(1)->gameObject().activeSelf());

  // During a mission the pickups keep their state.
  Config::MissionStep = Config::mstepInGame;
  car->transform().setPosition({100 - 900, 1, -200});
  RunFrames(1);
  EXPECT_TRUE(Star(1)->gameObject().activeSelf());
  // And one found during a mission still pays and is stored.
  Config::refreshObjectQuality = false;
  DriveInto(1);
  EXPECT_EQ(store().Coins(), 10000);
  EXPECT_EQ(Pref(PrefKeys::StarPickup(1)), 1);
  // A collected pickup is never switched on by the culling.
  Config::MissionStep = Config::mstepNone;
  Config::refreshObjectQuality = true;
  RunFrames(1);
  EXPECT_FALSE(Star(1)->gameObject().activeSelf());
}

// A store on disk, and a second connection that can refuse one key, as a
// game killed in the middle of its writes would leave the file.
class StarsMainDiskTest : public StarsMainTest {
 protected:
  void SetUp() override {
    StarsMainTest::SetUp();
    dir = fs::temp_directory_path() /
          ("vantrel-pickups-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Open();
  }
  void TearDown() override {
    PlayerPrefs::Use(nullptr);
    disk.reset();
    fs::remove_all(dir);
  }
  void Open() {
    disk = PreferenceStore::Open(dir, "20260101T000000");
    PlayerPrefs::Use(disk.get());
    BrawnManager::ResetInstance();
  }
  // The process dies: whatever was not committed is gone.
  void Crash() {
    PlayerPrefs::Use(nullptr);
    disk.reset();
    for (GameObject* go : {GameObject::Find(StarsMain::kObjectName)})
      if (go) Object::Destroy(go);
    RunFrames(1);
    main = nullptr;
    Open();
  }
  void Sql(const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
  }

  fs::path dir;
  std::unique_ptr<PreferenceStore> disk;
};

TEST_F(StarsMainDiskTest, AStopBeforeTheCommitLeavesNothingAndThePickupPaysOnceLater) {
  store().SetCoins(300);
  // The pickup's own flag cannot be written: the commit of the payment
  // fails part way, as if the game stopped between its writes.
  Sql("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'star-1' "
      "BEGIN SELECT RAISE(ABORT, 'stopped'); END");
  Build(1);
  RunFrames(1);
  DriveInto(1);
  Crash();
  // Neither the coins, nor the count, nor the flag reached the disk.
  EXPECT_EQ(store().Coins(), 300);
  EXPECT_EQ(Pref(PrefKeys::kCoins), 0);
  EXPECT_EQ(Pref(PrefKeys::kFindStars), 0);
  EXPECT_EQ(Pref(PrefKeys::StarPickup(1)), 0);

  // The next run finds the pickup still there, and it pays once.
  Sql("DROP TRIGGER refuse");
  Build(1);
  RunFrames(1);
  ASSERT_TRUE(Star(1)->Available);
  DriveAway();
  DriveInto(1);
  Crash();
  EXPECT_EQ(store().Coins(), 10300);
  EXPECT_EQ(Pref(PrefKeys::kCoins), 10300);
  EXPECT_EQ(Pref(PrefKeys::kFindStars), 1);
  EXPECT_EQ(Pref(PrefKeys::StarPickup(1)), 1);

  // And the run after that finds it spent.
  Build(1);
  RunFrames(1);
  EXPECT_FALSE(Star(1)->Available);
  DriveAway();
  DriveInto(1);
  EXPECT_EQ(store().Coins(), 10300);
}

TEST_F(StarsMainTest, AchievementsFollowTheCoinTotalsInOrder) {
  struct Case {
    std::vector<int> reached;  // achievements already stored
    int coins;
    int grants;
  };
  const Case cases[] = {
      {{}, 1499, 0},
      {{}, 1500, 1},
      {{}, 50000, 1},  // the first one first
      {{1}, 3999, 0},
      {{1}, 4000, 2},
      {{1, 2}, 7000, 3},
      {{1, 2, 3}, 8499, 0},
      {{1, 2, 3}, 8500, 4},
      {{1, 2, 3, 4}, 10000, 5},
      {{1, 2, 3, 4, 5}, 1000000, 0},
      {{2}, 5000, 1},  // a gap is filled before anything above it
  };
  for (const Case& c : cases) {
    PlayerPrefs::ResetInMemory();
    for (int n : c.reached) PlayerPrefs::SetInt(PrefKeys::Achievement(n), 1);
    EXPECT_EQ(Achievement::NextToGrant(c.coins), c.grants) << c.coins << " coins";
  }
}

TEST_F(StarsMainTest, TheCelebrationPlaysItsFireworksAndGoesAfterTwelveSeconds) {
  GameObject* shown = Achievement::Show();
  ASSERT_NE(shown, nullptr);
  auto* celebration = shown->GetComponent<Achievement>();
  GameObject* fireworks[] = {celebration->Firework1.get(), celebration->Firework2.get(),
                             celebration->Firework3.get()};
  for (GameObject* fw : fireworks) ASSERT_NE(fw, nullptr);
  Audio::TakeStartedSounds();
  RunFrames(2);
  EXPECT_EQ(Audio::TakeStartedSounds(), std::vector<std::string>{"Sounds/Win"});
  EXPECT_FALSE(fireworks[0]->activeSelf());
  RunSeconds(0.25f);
  EXPECT_TRUE(fireworks[0]->activeSelf());
  EXPECT_FALSE(fireworks[1]->activeSelf());
  RunSeconds(0.6f);
  EXPECT_TRUE(fireworks[2]->activeSelf());
  RunSeconds(10.9f);
  EXPECT_NE(FindObjectOfType<Achievement>(), nullptr);
  RunSeconds(0.4f);
  EXPECT_EQ(FindObjectOfType<Achievement>(), nullptr);

  // The return button removes it at once; the garage button opens the
  // showroom.
  Achievement::Show();
  RunFrames(1);
  FindObjectOfType<Achievement>()->RetourBT();
  RunFrames(1);
  EXPECT_EQ(FindObjectOfType<Achievement>(), nullptr);
  Achievement::Show();
  RunFrames(1);
  FindObjectOfType<Achievement>()->GarageBT();
  RunFrames(2);
  EXPECT_EQ(SceneManager::activeSceneName(), "Garage");
}

TEST_F(StarsMainTest, AWinThatReachesACoinTotalShowsTheCelebrationOnce) {
  RegisterMissionScreens();
  engine.service<AdService>().SetScriptPolicy(true);
  InitMissions::setAllMissions();
  {
    Engine::BuildScope scope;
    BuildGuiManager();
  }
  auto win = [](int id) {
    Config::currentMISSION = (*Config::AllMissions)[id - 1];
    Config::winNbStar = 1;
    Config::Step = Config::stepWinMission;
    UIManager::instance().ShowPanel<WinPanel>();
  };
  auto close = [this] {
    UIManager::instance().HidePanel<WinPanel>();
    RunFrames(40);
  };
  store().SetCoins(1400);
  win(1);  // 500 coins: 1900 reaches the first total
  RunFrames(1);
  EXPECT_EQ(Pref(PrefKeys::Achievement(1)), 1);
  ASSERT_EQ(FindObjectsOfType<Achievement>().size(), 1u);
  FindObjectOfType<Achievement>()->RetourBT();
  close();
  win(1);  // 2400: no new total
  RunFrames(1);
  EXPECT_EQ(store().Coins(), 2400);
  EXPECT_EQ(FindObjectsOfType<Achievement>().size(), 0u);
}

}  // namespace
}  // namespace vantrel
