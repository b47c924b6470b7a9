#include "desktop/system_uri_opener.h"

#include <SDL.h>

namespace vantrel {

bool SystemUriOpener::OpenUri(const std::string& uri) {
  if (scripted_) return true;
  // The service has refused anything but a plain URI; this is the last
  // gate before another program sees it.
  if (!StorePage::IsAcceptable(uri)) return false;
  return SDL_OpenURL(uri.c_str()) == 0;
}

}  // namespace vantrel
