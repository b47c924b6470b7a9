// The start scene's component: undoes any pause and shows the start panel,
// whose loading bar leads to the home screen.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class StartScene : public Component {
 public:
  void Start() override;
};

}  // namespace vantrel
