// Fuzzes the parser of the course file (content/data/tracks.json): any bytes
// must give either the spots or false with a message, never a crash or an
// exception out of the parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/track_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<vantrel::TrackSpotData> spots;
  std::string error;
  // Any answer is fine; a crash or a sanitizer report is the fault.
  (void)vantrel::ParseTrackData(text, spots, error);
  return 0;
}
