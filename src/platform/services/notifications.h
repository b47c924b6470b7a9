// Notifications: local notifications scheduled and cancelled by identifier,
// shown when they fall due.
//
// A scheduled notification is kept in the preference store (key
// "notifications", a JSON list) with its due time, so it survives the
// process: it is shown on the first frame, in this run or a later one, on
// which the wall clock (platform/core/clock) is at or past its due time,
// unless it was cancelled first. Keeping it in the store rather than a file
// of its own gives it the store's crash-safe commits, and a wiped store (a
// fresh installation) forgets it with everything else.
//
// A due notification goes to the installed sender (the desktop's
// notification service). Without one (headless, or no session bus), or
// when the sender fails, it is recorded instead; every shown notification
// is listed by Shown(), so a script can read what the player would have
// seen.
//
// Threading: main thread only. The sender is called on the main thread
// and must not wait long (the desktop one answers within half a second).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace vantrel {

class Engine;

class NotificationSender {
 public:
  virtual ~NotificationSender() = default;
  // Shows one notification now; false when nothing took it.
  virtual bool Show(const std::string& appName, const std::string& icon, const std::string& title,
                    const std::string& text) = 0;
};

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string icon;  // an icon name of the desktop's theme; may be empty
  DateTime due;
};

struct ShownNotification {
  ScheduledNotification notification;
  DateTime shownAt;
  bool onDesktop = false;  // false: recorded only
};

class Notifications {
 public:
  static constexpr const char* kAppName = "Vantrel Drive";
  static constexpr const char* kStoreKey = "notifications";
  static constexpr size_t kMaxTitleLength = 256;
  static constexpr size_t kMaxTextLength = 2048;
  // Longer delays are refused: they are a mistake, and they would run
  // past what a date-time can hold.
  static constexpr double kMaxDelaySeconds = 10.0 * 366 * 86400;

  // Registers the per-frame check that shows due notifications.
  explicit Notifications(Engine& engine);

  // Installs the sender (not owned; null removes it).
  void SetSender(NotificationSender* sender) { sender_ = sender; }

  // Schedules `id` to be shown `delaySeconds` from now, replacing any
  // notification scheduled under the same id. Refused (false, with a
  // warning in the log) for an empty or overlong title or text, or a delay
  // that is negative, not finite or too long.
  bool Schedule(int id, const std::string& title, const std::string& text, double delaySeconds,
                const std::string& icon = "");
  // Forgets `id` if it is still pending; false when there was none.
  bool Cancel(int id);

  // Shows every notification that is due now, earliest first, and removes
  // it from the store. Returns how many were shown. Runs every frame.
  int ShowDue();

  // Pending notifications, earliest first.
  std::vector<ScheduledNotification> Scheduled();
  // Every notification shown in this run, in order.
  const std::vector<ShownNotification>& Shown() const { return shown_; }

 private:
  // Rereads the store when its text changed (another writer, a wiped store).
  void Refresh();
  void Persist();

  NotificationSender* sender_ = nullptr;
  std::string storedText_;
  bool loaded_ = false;
  std::vector<ScheduledNotification> pending_;  // earliest first
  std::vector<ShownNotification> shown_;
};

}  // namespace vantrel
