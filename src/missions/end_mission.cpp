#include "missions/end_mission.h"

#include "missions/clignote.h"
#include "missions/manage_mission.h"
#include "platform/physics/physics.h"
#include "state/config.h"

namespace vantrel {

void EndMission::Start() {
  isFin = false;
  if (GameObject* missions = GameObject::Find("Missions"))
    manageMission = missions->GetComponent<ManageMission>();
  myWarn = GetComponent<Clignote>();
}

void EndMission::OnTriggerEnter(Collider& other) {
  if (Config::Step != Config::stepInGame || isFin) return;
  if (Clignote* warn = myWarn.get(); warn && !warn->isWarning) return;
  if (other.gameObject().layer() != kPlayerCarLayer) return;
  isFin = true;
  Invoke(
      "FIN", [this] { FIN(); }, WaitTime);
  if (Clignote* warn = myWarn.get()) warn->setWarning(false);
}

void EndMission::FIN() {
  // A car that stopped driving in the meantime (paused, lost) leaves the
  // finish spent.
  if (Config::Step != Config::stepInGame) return;
  // The older mission types 22, 42 and 46 notified their own controllers
  // here; the catalogue has none of them.
  if (ManageMission* manager = manageMission.get()) manager->WinMission();
  isFin = false;
}

}  // namespace vantrel
