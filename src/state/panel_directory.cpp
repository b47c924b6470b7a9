/*
 * Passes panel requests to whichever directory the installed resolver returns at that moment, and
 * drops them when there is none.
 */
#include "state/panel_directory.h"

#include <utility>

namespace vantrel {

namespace {
std::function<PanelDirectory*()>& Resolver() {
  static std::function<PanelDirectory*()> resolver;
  return resolver;
}
}  // namespace

PanelDirectory* PanelDirectory::Current() {
  const auto& resolve = Resolver();
  // Calling an empty std::function throws, hence the test; installing an empty one therefore
  // removes the directory.
  return resolve ? resolve() : nullptr;
}

void PanelDirectory::Install(std::function<PanelDirectory*()> resolver) {
  Resolver() = std::move(resolver);
}

void PanelDirectory::ShowPanel(const std::string& typeName) {
  if (PanelDirectory* d = Current()) d->Show(typeName);
}

void PanelDirectory::HidePanel(const std::string& typeName) {
  if (PanelDirectory* d = Current()) d->Hide(typeName);
}

}  // namespace vantrel
