// The body of a player's police car as the renderer draws it and the paint
// shop paints it: one mesh with two sub-meshes (0 the paintable body, 1 the
// glass and the light bar), a texture layout in which every visible body
// face owns its own rectangle of texture space, and the stock texture that
// carries the car's livery in that layout.
//
// The layout gives each face an island sized by its area (one texel covers
// about the same patch of car everywhere, so a brush dab looks the same size
// on the roof as on a door), with a gutter between islands so that filtering
// never mixes two faces. Faces nobody sees (under the car, inside another
// part) get no island; they sample a corner of the texture outside every
// island.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace vantrel {

// One painted face: where it lies on the car (object space) and its island.
struct CarBodyFace {
  std::string name;  // part and side, e.g. "hood +Y"
  Vector3 center;
  Vector3 normal;  // outward
  Rect island;     // in 0..1 texture space
  Vector2 sizeM;   // width (along u) and height (along v) in metres
};

struct CarBody {
  std::shared_ptr<Mesh> mesh;        // sub-mesh 0 body, 1 glass and lights
  std::shared_ptr<Texture2D> paint;  // the livery in the layout
  std::vector<CarBodyFace> faces;    // the painted faces, each with its island
};

inline constexpr int kCarBodyTextureSize = 1024;
// Gutter between islands and around the edge of the texture, in texels.
inline constexpr int kCarBodyGutterTexels = 6;

// The body of car `number` (1..kCarCount; others wrap). Built once per car
// and shared: callers must not edit the mesh or the texture.
const CarBody& GetCarBody(int number);

class GameObject;
// Gives `car` the collider the paint shop casts its rays at: a child
// "PaintBody" with the body's own mesh, on kPaintBodyLayer.
void AddPaintBody(GameObject* car, const CarBody& shape);

}  // namespace vantrel
