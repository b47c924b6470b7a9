/*
 * Keeps process-wide lists of the live renderers and LOD groups and answers which renderers a
 * camera draws. Constructors and destructors maintain the lists, so an object is found as long as
 * it exists. A query first lets the enabled groups hide the levels they are not showing, then
 * walks the renderers in creation order and filters them by state, layer, distance and a
 * caller-supplied volume test. Results are raw pointers, valid only while those renderers live.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vantrel {

namespace {
// Built on first use, so a renderer constructed during static initialisation still finds a ready
// list.
std::vector<Renderer*>& Renderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
std::vector<LODGroup*>& Groups() {
  static std::vector<LODGroup*> groups;
  return groups;
}
}  // namespace

Renderer::Renderer() { Renderers().push_back(this); }
Renderer::~Renderer() { std::erase(Renderers(), this); }
const std::vector<Renderer*>& Renderer::all() { return Renderers(); }

std::shared_ptr<Material> Renderer::material() {
  if (materials.empty()) materials.push_back(nullptr);
  if (!materials[0]) materials[0] = std::make_shared<Material>("Default-Material");
  return materials[0];
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::ownMaterial() {
  std::shared_ptr<Material> first = material();
  // Holds only while slot 0 is still the copy made earlier. After setMaterial puts in another
  // material the comparison fails and a new copy is made. first is never null here, so an expired
  // owned_ cannot match.
  if (owned_.lock() == first) return first;
  auto copy = std::make_shared<Material>(*first);
  materials[0] = copy;
  owned_ = copy;
  return copy;
}

std::shared_ptr<Mesh> Renderer::mesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh : nullptr;
}

Bounds Renderer::bounds() const {
  const std::shared_ptr<Mesh> m = mesh();
  if (!m) return Bounds(transform().position(), Vector3::zero());
  return TransformBounds(m->bounds, LocalToWorldMatrix(transform()));
}

LODGroup::LODGroup() { Groups().push_back(this); }
LODGroup::~LODGroup() { std::erase(Groups(), this); }
const std::vector<LODGroup*>& LODGroup::all() { return Groups(); }

int LODGroup::ActiveLevel(const Camera& camera) const {
  if (lods.empty()) return -1;
  float groupSize = size;
  if (groupSize <= 0) {
    bool any = false;
    Bounds b;
    for (const LOD& lod : lods)
      for (const Ref<Renderer>& r : lod.renderers)
        if (r) {
          // Start from a real box: encapsulating into the default one would stretch the result to
          // wherever that box lies.
          if (!any) b = r->bounds();
          b.Encapsulate(r->bounds());
          any = true;
        }
    groupSize = any ? std::max({b.size.x, b.size.y, b.size.z}) : 0;
  }
  float viewHeight;
  if (camera.orthographic) {
    viewHeight = 2 * camera.orthographicSize;
  } else {
    const float d = Vector3::Distance(transform().position(), camera.transform().position());
    viewHeight = 2 * d * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  }
  if (viewHeight <= 1e-6f) return 0;  // the camera sits on the group
  // With size 2, distance 10, a 60 degree field of view and bias 1, the view is about 11.5 high
  // and relative is about 0.17.
  const float relative = groupSize / viewHeight * lodBias;
  // The first match wins, so thresholds must descend; a level with a higher threshold than an
  // earlier one is never chosen.
  for (size_t i = 0; i < lods.size(); ++i)
    if (relative >= lods[i].screenRelativeTransitionHeight) return static_cast<int>(i);
  return -1;
}

std::vector<const Renderer*> VisibleRenderers(const Camera& camera) {
  return RenderersOf(camera, [&camera](const Bounds& b) {
    return camera.SphereInFrustum(b.center, b.extents().magnitude());
  });
}

std::vector<const Renderer*> RenderersOf(const Camera& camera,
                                         const std::function<bool(const Bounds&)>& inside) {
  // Renderers of the levels a group does not show now; one listed in the
  // shown level as well stays visible.
  std::unordered_set<const Renderer*> hidden;
  for (const LODGroup* group : LODGroup::all()) {
    // A disabled group hides nothing, so the renderers of its levels all stay candidates.
    if (!group->isActiveAndEnabled()) continue;
    const int level = group->ActiveLevel(camera);
    for (int i = 0; i < static_cast<int>(group->lods.size()); ++i)
      if (i != level)
        for (const Ref<Renderer>& r : group->lods[i].renderers)
          if (r) hidden.insert(r.get());
    if (level >= 0)
      for (const Ref<Renderer>& r : group->lods[level].renderers)
        if (r) hidden.erase(r.get());
  }

  std::vector<const Renderer*> visible;
  for (const Renderer* r : Renderer::all()) {
    if (!r->isActiveAndEnabled()) continue;
    const int layer = r->gameObject().layer();
    // The range test comes first because shifting by 32 or more, or by a negative amount, is
    // undefined. Mask 5 admits layers 0 and 2: 5 >> 2 is 1, whose low bit is set.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u))
      continue;
    if (hidden.count(r)) continue;
    const Bounds b = r->bounds();
    if (!camera.WithinCullDistance(b, layer)) continue;
    if (!inside(b)) continue;
    visible.push_back(r);
  }
  return visible;
}

}  // namespace vantrel
