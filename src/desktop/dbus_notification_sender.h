// Shows notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus).
//
// Start-up never waits on a bus: without DBUS_SESSION_BUS_ADDRESS nothing
// is tried (no bus is ever launched), and every call to the bus gives up
// after half a second. A scripted run sends nothing, so a test never pops
// up a notification; the service records it instead.
//
// Threading: main thread only.
#pragma once

#include <string>

#include "platform/services/notifications.h"

struct DBusConnection;

namespace vantrel {

class DbusNotificationSender final : public NotificationSender {
 public:
  static constexpr int kTimeoutMs = 500;

  explicit DbusNotificationSender(const bool& scripted) : scripted_(scripted) {}
  ~DbusNotificationSender() override;
  DbusNotificationSender(const DbusNotificationSender&) = delete;
  DbusNotificationSender& operator=(const DbusNotificationSender&) = delete;

  bool Show(const std::string& appName, const std::string& icon, const std::string& title,
            const std::string& text) override;

 private:
  bool Connect();
  void Disconnect();

  const bool& scripted_;
  DBusConnection* connection_ = nullptr;
  bool gaveUp_ = false;  // no bus in this session: not tried again
};

}  // namespace vantrel
