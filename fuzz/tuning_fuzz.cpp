// Fuzzes the parser of the vehicle tuning file
// (content/data/vehicle_tuning.json): any bytes must give either a tuning set
// or false with a reason, never a crash or an exception out of the parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/vehicle/vehicle_tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vantrel::VehicleTuningSet set;
  std::string error;
  std::vector<std::string> warnings;
  // Any answer is fine; a crash or a sanitizer report is the fault.
  (void)vantrel::VehicleTuningSet::Parse(text, set, error, &warnings);
  return 0;
}
