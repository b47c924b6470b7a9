// The mission screens: the win and lost panels of the front end, and the
// dialogs of the driving screen under the scene object "GuiManager" (the
// results dialog, the mission list and the loading screen).
#pragma once

namespace vantrel {

// Registers the resources "UI/WinPanel", "UI/LostPanel", "Fade" (the black
// fade of a chosen mission), "Missions/ItemMission" (one item of the list)
// and "Missions/AddCoins" (the results dialog's coin burst), and binds the
// screens' operations for scripts. Idempotent.
void RegisterMissionScreens();

// Creates "GuiManager" in the scene being built: its ManageDialog and the
// roots WinUI (the results dialog, hidden until a win), LostUI, MissionsUI
// (the mission list, hidden until shown) and LoadingMissionUI (the loading
// screen in both variants, hidden until shown). Each root draws on its own
// canvas: the results dialog over the front end's panels, the list, the fade
// and the loading screen above it in that order. Meant to be called by a
// scene builder, whose build scope wakes the components once the fields are
// filled.
void BuildGuiManager();

}  // namespace vantrel
