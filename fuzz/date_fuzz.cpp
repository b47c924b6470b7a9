// Fuzzes the strict parsers of stored date-times (YYYY-MM-DDTHH:MM:SS) and
// dates (YYYY-MM-DD). Besides memory errors it checks that whatever they
// accept is exactly the text the game writes for that moment, since the
// game stores these strings and reads them back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/clock.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::optional<vantrel::DateTime> stamp = vantrel::DateTime::Parse(text);
  if (stamp) {
    // Only the exact form is accepted, so printing it back must give the
    // same characters, and its date part must parse on its own.
    Require(stamp->ToString() == text);
    Require(stamp->millisecond() == 0);
    const std::optional<vantrel::DateTime> day = vantrel::DateTime::ParseDate(text.substr(0, 10));
    Require(day.has_value() && *day == stamp->date());
  }

  const std::optional<vantrel::DateTime> date = vantrel::DateTime::ParseDate(text);
  if (date) {
    Require(date->ToDateString() == text);
    Require(*date == date->date());
    Require(vantrel::DateTime::Parse(text + "T00:00:00") == date);
  }
  return 0;
}
