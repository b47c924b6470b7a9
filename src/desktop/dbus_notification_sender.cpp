#include "desktop/dbus_notification_sender.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/log.h"

namespace vantrel {

namespace {
// Sends `message` (consumed) and waits at most the sender's timeout for the
// reply; false with the reason in `why` on an error or no answer.
bool Call(DBusConnection* connection, DBusMessage* message, std::string& why) {
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(
      connection, message, DbusNotificationSender::kTimeoutMs, &error);
  dbus_message_unref(message);
  if (!reply) {
    why = error.message ? error.message : "no reply";
    dbus_error_free(&error);
    return false;
  }
  dbus_message_unref(reply);
  return true;
}

// Runs the connection's authentication for at most the sender's timeout.
// The library's blocking calls wait for it without any limit, so a bus
// that accepts the connection and never answers would hang the game.
bool Authenticate(DBusConnection* connection) {
  using std::chrono::steady_clock;
  const auto deadline =
      steady_clock::now() + std::chrono::milliseconds(DbusNotificationSender::kTimeoutMs);
  while (!dbus_connection_get_is_authenticated(connection)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now())
            .count();
    if (left <= 0 || !dbus_connection_get_is_connected(connection)) return false;
    if (!dbus_connection_read_write(connection, static_cast<int>(left))) return false;
  }
  return true;
}
}  // namespace

DbusNotificationSender::~DbusNotificationSender() { Disconnect(); }

void DbusNotificationSender::Disconnect() {
  if (!connection_) return;
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
  connection_ = nullptr;
}

bool DbusNotificationSender::Connect() {
  if (connection_) return true;
  if (gaveUp_) return false;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) {
    gaveUp_ = true;
    Debug::Log("notifications: no session bus; notifications are recorded only");
    return false;
  }
  DBusError error;
  dbus_error_init(&error);
  connection_ = dbus_connection_open_private(address, &error);
  std::string why;
  if (connection_) {
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    // The bus's Hello, sent by hand: the library's own registration waits
    // its default 25 s on a bus that does not answer.
    DBusMessage* hello = dbus_message_new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    if (!Authenticate(connection_)) {
      why = "no answer to the authentication";
      if (hello) dbus_message_unref(hello);
    } else if (hello && Call(connection_, hello, why)) {
      return true;
    }
    Disconnect();
  } else {
    why = error.message ? error.message : "cannot connect";
  }
  dbus_error_free(&error);
  gaveUp_ = true;
  Debug::LogWarning("notifications: the session bus did not answer (" + why +
                    "); notifications are recorded only");
  return false;
}

bool DbusNotificationSender::Show(const std::string& appName, const std::string& icon,
                                  const std::string& title, const std::string& text) {
  if (scripted_ || !Connect()) return false;
  DBusMessage* message = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                      "/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", "Notify");
  if (!message) return false;
  // D-Bus strings must be valid UTF-8; a text that is not is refused by
  // the append below, and the notification is recorded only.
  const char* app = appName.c_str();
  const char* iconName = icon.c_str();
  const char* summary = title.c_str();
  const char* body = text.c_str();
  dbus_uint32_t replaces = 0;
  dbus_int32_t expire = -1;
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(message, &args);
  bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconName) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
          dbus_message_iter_close_container(&args, &actions);
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
          dbus_message_iter_close_container(&args, &hints);
  built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
  if (!built) {
    dbus_message_unref(message);
    Debug::LogWarning("notifications: the notification could not be built for the bus");
    return false;
  }
  std::string why;
  if (Call(connection_, message, why)) return true;
  Debug::LogWarning("notifications: the desktop did not take the notification (" + why + ")");
  return false;
}

}  // namespace vantrel
