/*
 * Passes the game's data search locations, vehicle presets and drift threshold to the engine
 * layer; the values are constants, so each call passes the same ones.
 */
#include "state/engine_settings.h"

#include "platform/core/data_files.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/vehicle_rules.h"

namespace vantrel {

void ApplyGameEngineSettings() {
  SetDataSearch({"VANTREL_DATA_DIR", "share/vantrel/data", "vantrel-build-tree.txt"});
  VehicleBehaviour::SetGlobalPreset(GameVehicle::kCustomPreset);
  VehicleBehaviour::SetFallbackPreset(GameVehicle::kDriftPreset);
  VehicleController::SetDriftSkidThreshold(GameVehicle::kDriftSkid);
}

}  // namespace vantrel
