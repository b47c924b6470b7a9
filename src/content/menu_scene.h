// The older layer's main menu scene "Menu": its canvas with every page of
// Menu46, the credits and the menu's music.
#pragma once

namespace vantrel {

void BuildLegacyMenu();

}  // namespace vantrel
