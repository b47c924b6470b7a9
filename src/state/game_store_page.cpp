/*
 * Picks the page to open, either the override or the default built from the bundle id, and hands
 * it to the engine's service. Check only judges a string and stores nothing, while SetUri stores
 * what it is given, so a check belongs before the set.
 */
#include "state/game_store_page.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/services/store_page.h"
#include "state/config.h"

namespace vantrel {

std::string GameStorePage::DefaultUri() { return "market://details?id=" + Config::BundleID; }

std::string GameStorePage::Uri() { return Override().empty() ? DefaultUri() : Override(); }

std::string GameStorePage::Check(const std::string& uri) {
  if (!StorePage::IsAcceptable(uri))
    return "not a plain URI (scheme://..., no blanks or control characters, at most " +
           std::to_string(StorePage::kMaxUriLength) + " characters)";
  std::string scheme = uri.substr(0, uri.find("://"));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "market" && scheme != "https" && scheme != "http")
    return "the scheme must be market, https or http";
  if (uri.size() == scheme.size() + 3) return "nothing follows the scheme";
  return {};
}

bool GameStorePage::Open() {
  Engine* engine = Engine::current();
  return engine && engine->service<StorePage>().Open(Uri());
}

}  // namespace vantrel
