// The links from a drift track up to the mission layer. A track and its
// tutorial overlay live with the car; the mission manager, the player's
// controls and the mission dialogs live above it, so the code that builds a
// track calls these to set the track's links.
#pragma once

namespace vantrel {

class TrackMain;
class TrackTuto;

// The verdict goes to the scene's mission manager, whichever it is when the
// verdict falls; the mission music is the manager's; the player's car and
// controls are the scene's player. Links already set (a test's own) are kept.
void LinkTrackToMission(TrackMain& track);
// The overlay leaves while the mission list of the scene's dialogs shows.
void LinkTrackTutorial(TrackTuto& tutorial);

}  // namespace vantrel
