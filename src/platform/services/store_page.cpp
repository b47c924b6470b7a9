/*
 * Open checks a URI, records it and only then offers it to the opener, so the record TakeOpened
 * drains also holds URIs that no handler took.
 */
#include "platform/services/store_page.h"

#include "platform/core/log.h"

namespace vantrel {

StorePage::StorePage(Engine& /*engine*/) {}

bool StorePage::IsAcceptable(const std::string& uri) {
  if (uri.empty() || uri.size() > kMaxUriLength) return false;
  if (uri.find("://") == std::string::npos) return false;
  for (const char c : uri) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and be refused
    // as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool StorePage::Open(const std::string& uri) {
  if (!IsAcceptable(uri)) {
    Debug::LogWarning("store page: refused URI \"" + uri + "\"");
    return false;
  }
  opened_.push_back(uri);
  Debug::Log("store page: " + uri);
  if (!opener_) return false;
  if (opener_->OpenUri(uri)) return true;
  Debug::LogWarning("store page: no handler took " + uri);
  return false;
}

std::vector<std::string> StorePage::TakeOpened() {
  std::vector<std::string> taken;
  taken.swap(opened_);
  return taken;
}

}  // namespace vantrel
