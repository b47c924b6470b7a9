// The showroom scene "Garage": the turntable camera with its controller,
// the car, tire, smoke, coin and paint overlays, the pickers and the toast.
#pragma once

namespace vantrel {

void BuildShowroom();

}  // namespace vantrel
