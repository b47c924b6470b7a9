// GameStorePage: the game's page in the app store, which the quit page's
// rating and the showroom open: "market://details?id=" + Config::BundleID
// unless the command line names another page (--store-uri). It goes
// through the engine's store-page service, which hands it to the desktop's
// URI handler (headless, only records it).
//
// Threading: main thread only.
#pragma once

#include <string>

namespace vantrel {

class GameStorePage {
 public:
  // The page a player of this build would rate.
  static std::string DefaultUri();
  // Another page, e.g. a desktop store's; empty: the default.
  static void SetUri(const std::string& uri) { Override() = uri; }
  static std::string Uri();
  // Why `uri` cannot be the store page ("" when it can): it must be a
  // plain URI (no blank or control character, at most 512 characters) of
  // the schemes market, https or http. Other schemes (file, a program's
  // own handler) would let an option open local files or start programs.
  static std::string Check(const std::string& uri);
  // Opens the page; false when no engine runs or nothing took it.
  static bool Open();

 private:
  static std::string& Override() {
    static std::string uri;
    return uri;
  }
};

}  // namespace vantrel
