// The builders of the city's parts, called by BuildCity in this order:
// terrain, roads and bridges, water, landmarks, buildings, scenery, props.
#pragma once

#include <memory>
#include <string>

#include "content/world_layout.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vantrel {

class GameObject;

void BuildCityTerrain(const CityModel& model);
void BuildCityRoads(const CityModel& model);
void BuildCityWater(const CityModel& model);
void BuildCityLandmarks(CityModel& model);
void BuildCityBuildings(CityModel& model);
void BuildCityScenery(CityModel& model);
void BuildCityProps(CityModel& model);

// A lit material of one colour, shared by the city's renderers of that look.
std::shared_ptr<Material> CityMaterial(const std::string& name, Color color);
// Gives `go` a renderer showing `mesh` with a white material, the mesh's
// vertex colours carrying the look.
void ShowCityMesh(GameObject& go, std::shared_ptr<Mesh> mesh, const std::string& material);

}  // namespace vantrel
