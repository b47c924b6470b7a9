// The desktop's notification sender never hangs on a missing or silent
// session bus: it gives up, and the service records the notification.
#include "desktop/dbus_notification_sender.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {
namespace {

// Sets DBUS_SESSION_BUS_ADDRESS for one test and puts the old value back.
class BusAddress {
 public:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // setenv or unsetenv below. An empty optional as the argument removes the variable, which is a
  // different case from setting it to an empty string.
  explicit BusAddress(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_ = old;
    if (value)
      setenv("DBUS_SESSION_BUS_ADDRESS", value->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ~BusAddress() {
    if (old_)
      setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

 private:
  // Stays empty when the variable was not set before, so that the destructor unsets it again.
  std::optional<std::string> old_;
};

bool ShowOnce(DbusNotificationSender& sender) {
  return sender.Show("Vantrel Drive", "vantrel", "New Car!", "A new fantastic car is available!");
}

TEST(DbusNotificationSenderTest, NoBusOrABrokenAddressGivesUpAtOnce) {
  const std::optional<std::string> addresses[] = {std::nullopt, std::string(),
                                                  std::string("unix:path=/nonexistent/vantrel-bus"),
                                                  std::string("not an address")};
  for (const auto& address : addresses) {
    // Declared before the sender, so the address is in place when the sender is built and is
    // restored only after the sender is gone.
    BusAddress use(address);
    const bool scripted = false;
    DbusNotificationSender sender(scripted);
    EXPECT_FALSE(ShowOnce(sender)) << address.value_or("(unset)");
    EXPECT_FALSE(ShowOnce(sender)) << "and does not try again";
  }
}

TEST(DbusNotificationSenderTest, ABusThatNeverAnswersTimesOut) {
  // A socket that accepts connections and never says a word.
  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("vantrel-bus-" + std::to_string(::getpid()));
  // The process id in the name keeps parallel runs apart; bind fails if the socket path already
  // exists.
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bus").string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its terminating zero, hence strictly less; strcpy below does no check
  // of its own.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  {
    // The kernel completes connections from the listen backlog although accept is never called, so
    // the sender can connect and then gets no reply. The inner block destroys the sender while the
    // listener is still open, so that it never sees the socket close.
    BusAddress use("unix:path=" + path);
    const bool scripted = false;
    DbusNotificationSender sender(scripted);
    EXPECT_FALSE(ShowOnce(sender));
  }
  ::close(listener);
  std::filesystem::remove_all(dir);
}

TEST(DbusNotificationSenderTest, AScriptedRunSendsNothing) {
  // No socket exists at this path, so the test cannot reach a real session bus on the machine.
  BusAddress use(std::string("unix:path=/nonexistent/vantrel-bus"));
  const bool scripted = true;
  DbusNotificationSender sender(scripted);
  EXPECT_FALSE(ShowOnce(sender));
}

}  // namespace
}  // namespace vantrel
