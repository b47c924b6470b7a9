// An LED road sign: a board beside the road showing the text it is given.
// A vertical bar in the text separates segments that a renderer shows as
// separate fields ("LAP|1/2" shows "LAP" and "1/2").
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class LedSign : public Component {
 public:
  static constexpr char kSeparator = '|';

  // The colour of the lit text.
  Color textColor{1.0f, 0.62f, 0.1f, 1};

  void SetText(const std::string& text);
  const std::string& text() const { return text_; }
  // The text split at every bar; one empty segment for an empty text.
  std::vector<std::string> segments() const;
  // Grows with every change of the text, so that a renderer redraws only then.
  uint64_t version() const { return version_; }

  // Gives the sign its board and posts (a child "Board") unless it has one.
  void Awake() override;

 private:
  std::string text_;
  uint64_t version_ = 0;
};

}  // namespace vantrel
