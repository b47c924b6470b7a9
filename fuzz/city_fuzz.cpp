// Fuzzes the parser of the city file (content/data/city.json): any bytes
// must give either a layout or false with a message, never a crash or an
// exception out of the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/world_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vantrel::CityLayout layout;
  std::string error;
  // Any answer is fine; a crash or a sanitizer report is the fault.
  (void)vantrel::ParseCityLayout(text, layout, error);
  return 0;
}
