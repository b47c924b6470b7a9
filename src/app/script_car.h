// The script paths and commands of the trip computer and the player car's
// surroundings:
//   board.FIELD   the trip computer (FillFuelCL, countM, mActive, warnMission,
//                 warnMissionGUI, countDisable, missions: its button's text)
//   lights        {"isActive", "bar": the light bar on, "siren": playing}
//   ombre         {"distance", "alpha", "left", "right", "sound": playing}
//   flip.FIELD    upright (the car stands on its wheels), m_LastTimeUp
//   place NAME X Y Z [EX EY EZ]   puts an object (the car, "Player") at a
//                 position and rotation, at rest; runs no frame
#pragma once

namespace vantrel {

void RegisterCarScriptCommands();

}  // namespace vantrel
