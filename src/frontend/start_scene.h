// The start scene's component: undoes any pause and runs the start-up
// loading bar, which leads to the home screen.
#pragma once

#include "platform/object.h"
#include "platform/schedule.h"

namespace vantrel {

class StartScene : public Component {
 public:
  void Start() override;

  // The bar's value 0..1; it fills by 0.1 every 0.1 s of real time.
  float progress() const { return progress_; }

 private:
  Routine Fill();
  float progress_ = 0;
};

}  // namespace vantrel
