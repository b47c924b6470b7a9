// Prints the handling figures of the ten police cars, measured on the
// vehicle controller's flat test road: 0 to 100 km/h, top speed against
// the nominal one, braking from 100 km/h, and the circle a held slide
// settles on at a few speeds and inputs. Run it after changing the tuning
// file (content/data/vehicle_tuning.json) to see what the change did.
//
//   handling_report [CAR...]      (default: cars 1 to 10)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/vehicle/handling_probe.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/engine_settings.h"
#include "state/vehicle_rules.h"

using vantrel::HandlingCar;
using vantrel::HandlingProbe;
using vantrel::SlideFigures;

int main(int argc, char** argv) {
  vantrel::ApplyGameEngineSettings();
  if (argc >= 4 && std::string(argv[1]) == "--trace") {
    // --trace CAR KMH UNTIL:STEER:GAS...: rolls straight at KMH, then holds
    // each STEER and GAS until UNTIL seconds, printing every step.
    HandlingProbe probe(HandlingCar{std::atoi(argv[2]), vantrel::GameVehicle::kDriftPreset, true});
    probe.Reset(std::stof(argv[3]));
    float t = 0;
    for (int i = 4; i < argc; ++i) {
      float until = 0, steer = 0, gas = 0;
      if (std::sscanf(argv[i], "%f:%f:%f", &until, &steer, &gas) != 3) return 2;
      probe.Steer(steer);
      probe.Throttle(gas);
      for (; t < until; t += HandlingProbe::kStep) {
        probe.Step();
        const auto& rr = probe.controller().wheel(vantrel::VehicleController::kRearRight);
        std::printf("%5.2f v %5.1f slide %6.1f yawrate %6.1f steer %6.1f skid %5.2f slipR %5.2f\n",
                    t, probe.SpeedKmh(), probe.RearSlideDeg(),
                    probe.body().angularVelocity().y * vantrel::Mathf::Rad2Deg,
                    probe.controller().wheel(0).steerAngleDeg, rr.sidewaysSkid, rr.forwardSlip);
      }
    }
    return 0;
  }
  std::vector<int> cars;
  for (int i = 1; i < argc; ++i) cars.push_back(std::atoi(argv[i]));
  if (cars.empty())
    for (int n = 1; n <= 10; ++n) cars.push_back(n);

  std::printf("car  0-100 s  top km/h (nominal)  brake 100-0 m\n");
  for (int n : cars) {
    HandlingProbe probe(HandlingCar{n, vantrel::GameVehicle::kDriftPreset, true});
    const float nominal = probe.controller().nominalTopSpeedKmh();
    const float sprint = probe.ZeroTo100();
    const float top = probe.TopSpeed(90);
    const float brake = probe.BrakingDistance(100);
    std::printf("%3d  %7.2f  %8.1f (%5.0f)      %6.1f\n", n, sprint, top, nominal, brake);
  }

  struct Input {
    const char* name;
    float steer;
    bool throttle;
  };
  const Input inputs[] = {{"steer in 0.7, gas", 0.7f, true},
                          {"steer 0, gas", 0.0f, true},
                          {"counter 0.7 (swung over), gas", -0.7f, true},
                          {"steer in 0.35, gas", 0.35f, true},
                          {"steer in 0.7, lift", 0.7f, false}};
  std::printf("\nheld slides: radius m / rear slide deg / speed km/h (- = no slide held)\n");
  for (int n : cars) {
    for (const Input& input : inputs) {
      std::printf("car %2d %-30s", n, input.name);
      for (float kmh : {40.0f, 55.0f, 70.0f, 85.0f}) {
        HandlingProbe probe(HandlingCar{n, vantrel::GameVehicle::kDriftPreset, true});
        const SlideFigures s = probe.HeldSlide(kmh, input.steer, input.throttle);
        if (s.sliding)
          std::printf("  %3.0f: %5.1f/%4.1f/%4.1f", kmh, s.radius, s.slipDeg, s.speedKmh);
        else
          std::printf("  %3.0f: - (%5.1f/%4.1f/%4.1f)", kmh, s.radius, s.slipDeg, s.speedKmh);
      }
      std::printf("\n");
    }
  }
  return 0;
}
