// What is drawn: renderers with their materials, the mesh they show, levels
// of detail, and the visibility query the back end draws from.
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vantrel {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // One per sub-mesh of the mesh, slot i for sub-mesh i. A sub-mesh past
  // the last slot is drawn with the first material (or the default one), so
  // that a mesh given more parts than materials still shows.
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material, created ("Default-Material", lit white) when there
  // is none. It is shared: every renderer holding it sees a change.
  std::shared_ptr<Material> material();
  void setMaterial(std::shared_ptr<Material> m);
  // The first material copied once for this renderer alone, for changes
  // that other holders of the shared one must not see.
  std::shared_ptr<Material> ownMaterial();

  // The mesh shown: the MeshFilter's on the same object, or null.
  std::shared_ptr<Mesh> mesh() const;
  // The world box around the mesh; an empty box at the object's position
  // when there is no mesh.
  Bounds bounds() const;

  // Every live renderer in creation order, enabled or not.
  static const std::vector<Renderer*>& all();

 private:
  std::weak_ptr<Material> owned_;  // the copy ownMaterial made
};

class MeshRenderer : public Renderer {};

// Levels of detail for a group of renderers. Level 0 is the most detailed.
// The group's height on screen, as a fraction of the view's height, picks
// the first level whose threshold it reaches; below the last threshold the
// whole group is culled. Renderers listed in no level are not affected.
class LODGroup : public Component {
 public:
  struct LOD {
    float screenRelativeTransitionHeight = 0;
    std::vector<Ref<Renderer>> renderers;
  };

  LODGroup();
  ~LODGroup() override;

  std::vector<LOD> lods;
  // The group's size in metres; 0 measures the largest side of the bounds
  // of all its renderers.
  float size = 0;
  // Multiplies the screen heights: above 1 keeps detail farther away.
  static inline float lodBias = 1;

  // The level drawn by `camera`, or -1 when the group is culled (or has no
  // levels). The distance is measured to the group's object.
  int ActiveLevel(const Camera& camera) const;

  static const std::vector<LODGroup*>& all();
};

// The renderers `camera` draws, in creation order: enabled renderers of
// active objects whose layer is in its culling mask, that lie within the
// layer's cull distance (Camera::WithinCullDistance),
// whose bounding sphere meets the view frustum, and that belong to the
// active level of their LODGroup, if any.
std::vector<const Renderer*> VisibleRenderers(const Camera& camera);
// The same choice with `inside` in place of the frustum test: the shadow
// casters of a view lie in the box the sun sees, much of it outside the
// view.
std::vector<const Renderer*> RenderersOf(const Camera& camera,
                                         const std::function<bool(const Bounds&)>& inside);

}  // namespace vantrel
