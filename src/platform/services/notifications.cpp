/*
 * Keeps a list of notifications in the preferences and shows each one once its time has come. The
 * public calls start with Refresh, which reloads the list if the stored text has changed, and
 * those that alter the list end with Persist, which writes it back. ShowDue runs on every frame's
 * BeforeUpdate hook and moves due entries from pending_ to shown_. Throughout, pending_ is sorted
 * by due time and holds at most one entry per id.
 */
#include "platform/services/notifications.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/preferences.h"

namespace vantrel {

namespace {

bool EarlierFirst(const ScheduledNotification& a, const ScheduledNotification& b) {
  // Equal due times fall back to the id, so the order is the same after every reload.
  return a.due != b.due ? a.due < b.due : a.id < b.id;
}

// The store keeps whole seconds; a due time between two seconds is kept as
// the later one, so a notification never shows before it is due.
DateTime CeilToSecond(DateTime t) {
  const int64_t ms = t.milliseconds();
  // The remainder of a negative number is negative in C++, so it is shifted into 0 to 999. For
  // 12300 the rest is 300 and the result 13000; for -1500 the rest is 500 and the result -1000.
  const int64_t rest = ((ms % 1000) + 1000) % 1000;
  return rest == 0 ? t : DateTime::FromMilliseconds(ms - rest + 1000);
}

}  // namespace

Notifications::Notifications(Engine& engine) {
  engine.AddHook(Engine::Hook::BeforeUpdate, [this] { ShowDue(); });
}

void Notifications::Refresh() {
  const std::string text = PlayerPrefs::GetString(kStoreKey);
  // Makes the call cheap enough for every frame: the text is parsed only when it differs from the
  // last one seen. loaded_ lets the first call through even when the text is empty.
  if (loaded_ && text == storedText_) return;
  loaded_ = true;
  // Remembered before parsing, so a list that does not parse is warned about once, not on every
  // frame.
  storedText_ = text;
  pending_.clear();
  if (text.empty()) return;
  // With exceptions turned off, bad text yields a discarded value, which is not an array and so
  // takes the warning below.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    Debug::LogWarning("notifications: the stored list does not parse; it is ignored");
    return;
  }
  for (const nlohmann::json& entry : list) {
    ScheduledNotification n;
    std::optional<DateTime> due;
    // The object test must come first, since value() throws on anything else. A missing key gives
    // null, which fails its type test.
    if (entry.is_object() && entry.value("id", nlohmann::json()).is_number_integer() &&
        entry.value("title", nlohmann::json()).is_string() &&
        entry.value("text", nlohmann::json()).is_string() &&
        entry.value("due", nlohmann::json()).is_string())
      due = DateTime::Parse(entry["due"].get<std::string>());
    if (!due) {
      Debug::LogWarning("notifications: a stored entry that does not parse is ignored: " +
                        entry.dump());
      continue;
    }
    n.id = entry["id"].get<int>();
    n.title = entry["title"].get<std::string>();
    n.text = entry["text"].get<std::string>();
    const nlohmann::json icon = entry.value("icon", nlohmann::json());
    if (icon.is_string()) n.icon = icon.get<std::string>();
    n.due = *due;
    // When an id occurs twice in the stored list, the later entry wins.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const ScheduledNotification& p) { return p.id == n.id; }),
                   pending_.end());
    pending_.push_back(std::move(n));
  }
  std::sort(pending_.begin(), pending_.end(), EarlierFirst);
}

void Notifications::Persist() {
  nlohmann::json list = nlohmann::json::array();
  for (const ScheduledNotification& n : pending_) {
    nlohmann::json entry = {
        {"id", n.id}, {"title", n.title}, {"text", n.text}, {"due", n.due.ToString()}};
    if (!n.icon.empty()) entry["icon"] = n.icon;
    list.push_back(std::move(entry));
  }
  // Updated along with the store, so the next Refresh recognises its own text and does not parse
  // it again.
  storedText_ = pending_.empty() ? std::string() : list.dump();
  if (pending_.empty())
    PlayerPrefs::DeleteKey(kStoreKey);
  else
    PlayerPrefs::SetString(kStoreKey, storedText_);
  // A failed commit is logged by the store and retried by its next save.
  PlayerPrefs::Save();
}

bool Notifications::Schedule(int id, const std::string& title, const std::string& text,
                             double delaySeconds, const std::string& icon) {
  const std::string what = "notifications: " + std::to_string(id) + " refused: ";
  if (title.empty() || title.size() > kMaxTitleLength) {
    Debug::LogWarning(what + "the title is empty or longer than " +
                      std::to_string(kMaxTitleLength) + " bytes");
    return false;
  }
  if (text.empty() || text.size() > kMaxTextLength) {
    Debug::LogWarning(what + "the text is empty or longer than " + std::to_string(kMaxTextLength) +
                      " bytes");
    return false;
  }
  // The finite test rejects NaN, which would slip through both comparisons.
  if (!std::isfinite(delaySeconds) || delaySeconds < 0 || delaySeconds > kMaxDelaySeconds) {
    Debug::LogWarning(what + "the delay must be from 0 to ten years");
    return false;
  }
  // Picks up changes made to the store first, because Persist rewrites the whole list from
  // pending_.
  Refresh();
  // Scheduling an id that is already waiting replaces it.
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](const ScheduledNotification& p) { return p.id == id; }),
                 pending_.end());
  ScheduledNotification n{id, title, text, icon,
                          CeilToSecond(Clock::Now().AddSeconds(delaySeconds))};
  Debug::Log("notifications: " + std::to_string(id) + " due " + n.due.ToString());
  pending_.push_back(std::move(n));
  std::sort(pending_.begin(), pending_.end(), EarlierFirst);
  Persist();
  return true;
}

bool Notifications::Cancel(int id) {
  Refresh();
  const auto before = pending_.size();
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](const ScheduledNotification& p) { return p.id == id; }),
                 pending_.end());
  // An unknown id leaves the store unwritten.
  if (pending_.size() == before) return false;
  Debug::Log("notifications: " + std::to_string(id) + " cancelled");
  Persist();
  return true;
}

int Notifications::ShowDue() {
  Refresh();
  const DateTime now = Clock::Now();
  int count = 0;
  // The list is sorted, so the first entry not yet due ends the loop. Entries that fell due while
  // the game was not running are shown on the first frame.
  while (!pending_.empty() && pending_.front().due <= now) {
    ShownNotification shown{pending_.front(), now, false};
    pending_.erase(pending_.begin());
    const ScheduledNotification& n = shown.notification;
    // Without a sender, or when it reports failure, the notification still counts as shown and is
    // recorded, so it is not tried again.
    shown.onDesktop = sender_ && sender_->Show(kAppName, n.icon, n.title, n.text);
    Debug::Log("notifications: " + std::to_string(n.id) + " shown" +
               (shown.onDesktop ? "" : " (recorded only)") + ": " + n.title + " - " + n.text);
    shown_.push_back(std::move(shown));
    ++count;
  }
  // One write covers the whole batch, and frames with nothing due write nothing.
  if (count > 0) Persist();
  return count;
}

std::vector<ScheduledNotification> Notifications::Scheduled() {
  Refresh();
  return pending_;
}

}  // namespace vantrel
