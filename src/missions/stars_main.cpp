/*
 * Pays for collected pickups and hides the distant ones in free ride. Collect spends the pickup
 * and stages its flag, then GetOneMore stages the count and the coin copy and ends in the store's
 * AddCoins, which saves the lot. Anything to be kept with the coins must therefore be staged
 * before that last call.
 */
#include "missions/stars_main.h"

#include <cstdint>
#include <limits>

#include "missions/find_bonus.h"
#include "missions/stars_one.h"
#include "platform/core/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

namespace {

// The balance after `amount` more coins, saturating as the store does.
int32_t BalanceAfter(int32_t balance, int32_t amount) {
  // Adding in 64 bits avoids signed overflow: 2147483000 plus 10000 is held at 2147483647.
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace

std::string StarsMain::FoundText(int coins) {
  const std::string amount = Utils::FormatSpaceNumber(coins);
  if (LanguageManager::mLanguage == LanguageManager::Chinese)
    return "你找到了 " + amount + " 金币！";
  return "You found " + amount + " Coins !";
}

std::string StarsMain::CountText(int found) {
  const std::string count = std::to_string(found) + " / " + std::to_string(kPickupCount);
  if (LanguageManager::mLanguage == LanguageManager::Chinese) return "（奖励：" + count + "）";
  return "(Bonus : " + count + ")";
}

void StarsMain::Awake() {
  allStars.clear();
  for (StarsOne* star : gameObject().GetComponentsInChildren<StarsOne>(true))
    allStars.emplace_back(star);
  findStars = PlayerPrefs::GetInt(PrefKeys::kFindStars, 0);
  FindPlayer();
}

void StarsMain::FindPlayer() {
  // The search by name runs only while the reference is empty, so Update can call this in each
  // refresh.
  if (!player) player = GameObject::Find("Player");
}

bool StarsMain::Collect(StarsOne& star) {
  if (!star.Available) return false;
  star.Available = false;
  // Must precede GetOneMore, whose save would otherwise miss the flag.
  PlayerPrefs::SetInt(PrefKeys::StarPickup(star.ID), 1);
  GetOneMore(star.transform().position());
  star.gameObject().SetActive(false);
  return true;
}

void StarsMain::GetOneMore(Vector3 pos) {
  findStars += 1;
  PlayerPrefs::SetInt(PrefKeys::kFindStars, findStars);

  if (!balloonExplode.empty())
    Resources::Instantiate(balloonExplode, pos + Vector3(0, 1, 0), transform().rotation());
  ShowMessage();

  // The copy "coins" is staged first; the store's own key and the one save
  // of everything staged (the pickup's flag and the count included) follow
  // in AddCoins.
  BrawnManager& store = BrawnManager::instance();
  // Reads the balance before AddCoins raises it; with the two calls swapped, GiveCoins would be
  // counted twice in the copy.
  PlayerPrefs::SetInt(PrefKeys::kCoins, BalanceAfter(store.Coins(), GiveCoins));
  store.AddCoins(GiveCoins);
}

void StarsMain::ShowMessage() {
  if (FindBonusUi.empty()) return;
  GameObject* message = Resources::Instantiate(FindBonusUi);
  // A message that cannot be built is skipped, and the caller still pays the coins.
  if (!message) return;
  auto* bonus = message->GetComponent<FindBonus>();
  if (!bonus) return;
  if (Text* first = bonus->txtText.get()) first->text = FoundText(GiveCoins);
  if (Text* second = bonus->txtText2.get()) second->text = CountText(findStars);
}

void StarsMain::ActiveAllStars(bool yes) {
  for (const Ref<StarsOne>& ref : allStars) {
    StarsOne* star = ref.get();
    if (!star) continue;
    // A spent pickup is switched off even when yes is true.
    star->gameObject().SetActive(yes && star->Available);
  }
}

void StarsMain::Update() {
  if (!Config::refreshObjectQuality || Config::MissionStep != Config::mstepNone) return;
  FindPlayer();
  const GameObject* car = player.get();
  if (!car) return;
  const Vector3 at = car->transform().position();
  for (const Ref<StarsOne>& ref : allStars) {
    StarsOne* star = ref.get();
    if (!star || !star->Available) continue;
    // The loop runs over the stored list, switched-off pickups included, so one comes back when
    // the car returns. A pickup at exactly ObjectDistance counts as near.
    const bool near =
        Utils::DistanceFast(star->transform().position(), at) <= Config::ObjectDistance;
    if (star->gameObject().activeSelf() != near) star->gameObject().SetActive(near);
  }
}

}  // namespace vantrel
