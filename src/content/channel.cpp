// The channel record that the local ad service hands to the front end.
#include "content/content.h"
#include "platform/services/ad_service.h"

namespace vantrel {

const ChannelObj& GameChannel() {
  static const ChannelObj channel = [] {
    ChannelObj c;
    c.moreGames = false;
    c.ysclBtn = true;
    c.showMail = true;
    c.showLogout = false;
    c.mail = "support@vantrel.invalid";
    c.entranceArr = {true, true, true, true};
    c.safeSize = 0;
    return c;
  }();
  return channel;
}

}  // namespace vantrel
