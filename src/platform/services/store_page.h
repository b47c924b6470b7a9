// StorePage: opens the game's page in the device's app store by URI
// ("market://details?id=" + the package identifier).
//
// The URI goes to an installed opener (the desktop hands it to the
// system's URI handler; it is never part of a command line). Every request
// is also recorded, so a headless run, which has no opener, shows what it
// would have opened. A URI that is empty, too long or holds a control
// character or a blank is refused and logged, and reaches no opener.
//
// Threading: main thread only.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

class Engine;

class StorePageOpener {
 public:
  virtual ~StorePageOpener() = default;
  // Hands `uri` to the system; false when nothing could take it.
  virtual bool OpenUri(const std::string& uri) = 0;
};

class StorePage {
 public:
  static constexpr size_t kMaxUriLength = 512;

  explicit StorePage(Engine& engine);

  // Installs the opener (not owned; null removes it).
  void SetOpener(StorePageOpener* opener) { opener_ = opener; }
  // Opens `uri`; false when it was refused or no opener took it.
  bool Open(const std::string& uri);

  static bool IsAcceptable(const std::string& uri);

  // The URIs accepted since the last call, oldest first; forgets them.
  std::vector<std::string> TakeOpened();

 private:
  StorePageOpener* opener_ = nullptr;
  std::vector<std::string> opened_;
};

}  // namespace vantrel
