// LaunchStatistics: the legacy menu's report of a launch to the statistics
// server, and the two advertising settings taken from its reply.
//
// Sent at most once per process (Config::StatOnce): "do=new" on an
// installation's first launch (the "firstlaunch" preference is still 0;
// it is set and saved before the request), "do=visit" on every later one.
// The request never blocks: the reply arrives on a later frame through the
// HTTP service, and only while the requesting object (the menu) lives.
//
// The server's address comes from the command line; empty means no
// statistics (the first-launch bookkeeping still happens).
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"

namespace vantrel {

class LaunchStatistics {
 public:
  static constexpr const char* kPath = "/heli/version.php";
  static constexpr const char* kType = "vantreldrive";

  // The statistics server, e.g. "https://stats.example.org" (no path).
  static void SetServerAddress(const std::string& address) { Address() = address; }
  static const std::string& serverAddress() { return Address(); }

  // The menu calls this at its start. Does nothing once the process has
  // sent it. `onFirstLaunch` (the new-car notifications) runs once, on the
  // installation's first launch, after "firstlaunch" is saved.
  static void SendOnce(Ref<Object> requester, const std::function<void()>& onFirstLaunch = {});

  // Takes the advertising settings from a reply text: its first line, a
  // whole number, is the provider (saved when it changes); a second line
  // from 1 to 4 is the frequency. Anything else changes nothing.
  static void ApplyReply(const std::string& text);

 private:
  static std::string& Address() {
    static std::string address;
    return address;
  }
};

}  // namespace vantrel
