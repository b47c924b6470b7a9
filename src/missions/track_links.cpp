/*
 * Fills the empty callbacks of a track and its tutorial with lambdas that reach the mission layer.
 * The track's lambdas look up the manager or player through Config on each call, so one replaced
 * after linking is still found, and a missing one makes the call do nothing or return an empty
 * result.
 */
#include "missions/track_links.h"

#include "car/track_main.h"
#include "car/track_tuto.h"
#include "controls/player_move.h"
#include "missions/manage_dialog.h"
#include "missions/manage_mission.h"
#include "state/config.h"

namespace vantrel {

void LinkTrackToMission(TrackMain& track) {
  if (!track.winMission) {
    track.winMission = [] {
      if (ManageMission* manager = Config::myMissionManager.get()) manager->WinMission();
    };
  }
  if (!track.lostMission) {
    track.lostMission = [] {
      if (ManageMission* manager = Config::myMissionManager.get()) manager->LostMission();
    };
  }
  if (!track.findMusic) {
    track.findMusic = []() -> AudioSource* {
      ManageMission* manager = Config::myMissionManager.get();
      return manager ? manager->audioMusic.get() : nullptr;
    };
  }
  if (!track.findPlayer) {
    track.findPlayer = []() -> TrackMain::PlayerLink {
      MyPlayerManager* player = Config::MyPlayer.get();
      if (!player) return {};
      return {&player->transform(), player->carPhysics.get()};
    };
  }
  if (!track.stopPlayer) {
    track.stopPlayer = [] {
      if (MyPlayerManager* player = Config::MyPlayer.get())
        if (PlayerMove* move = player->playerMove.get()) move->Reset(true);
    };
  }
}

void LinkTrackTutorial(TrackTuto& tutorial) {
  if (tutorial.missionsVisible) return;
  // The dialogs are looked up once, on the overlay's first frame.
  tutorial.missionsVisible = [dialogs = Ref<ManageDialog>(), looked = false]() mutable {
    // The first call settles the search: if no dialogs exist by then, later calls do not look
    // again and keep answering false. The lambda is mutable because it stores both values in
    // itself.
    if (!looked) {
      dialogs = ManageDialog::Find();
      looked = true;
    }
    const ManageDialog* found = dialogs.get();
    return found && found->missionsVisible();
  };
}

}  // namespace vantrel
