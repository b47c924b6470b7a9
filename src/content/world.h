// The city of the game scene: terrain with its road, grass, dirt and sand
// layers, streets and the paved drift courses, buildings, hills, the river
// with its bridges, the harbour, water volumes, scenery, "CityCenter" and
// the traffic under "TrafficCarsContainer".
#pragma once

namespace vantrel {

// Creates the city's objects in the scene being built, from
// content/data/city.json and the courses of content/data/tracks.json.
void BuildCity();

}  // namespace vantrel
