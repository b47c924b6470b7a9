// SystemUriOpener: the desktop's store-page opener. It hands a URI to the
// desktop's URI handler (xdg-open, found on PATH) as one argument of its
// own, through SDL_OpenURL, which starts the handler without a shell and
// without waiting for it; no character of the URI can become part of a
// command line. A scripted run only records the page (the service does):
// a test never starts another program.
#pragma once

#include <string>

#include "platform/services/store_page.h"

namespace vantrel {

class SystemUriOpener : public StorePageOpener {
 public:
  // `scripted` is read at every request: the front end may enter script
  // mode after the opener is made.
  explicit SystemUriOpener(const bool& scripted) : scripted_(scripted) {}
  bool OpenUri(const std::string& uri) override;

 private:
  const bool& scripted_;
};

}  // namespace vantrel
