/*
 * Turns a plain list of children into a linked, oriented course in three passes: naming, linking,
 * facing.
 */
#include "car/track_path.h"

#include <string>
#include <vector>

#include "car/track_node.h"

namespace vantrel {

void TrackPath::Author() {
  Transform& self = transform();
  const std::vector<Transform*> children = self.children();
  std::vector<TrackNode*> nodes;
  nodes.reserve(children.size());
  // Names first, so that the links below find every neighbour by name.
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    child.setName(std::to_string(i + 1));
    TrackNode* node = child.GetComponent<TrackNode>();
    if (!node) node = child.AddComponent<TrackNode>();
    node->GizmosColor = pathColor;
    nodes.push_back(node);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    // The ends of the chain come from names that find nothing: with three children the first looks
    // up "0" and the last "4", which leaves those links null.
    nodes[i]->nextNode = self.Find(std::to_string(position + 1));
    nodes[i]->previousNode = self.Find(std::to_string(position - 1));
  }
  // Facing needs its own pass after linking, because it reads both neighbour links.
  for (TrackNode* node : nodes) node->FaceAlongCourse();
}

Transform* TrackPath::FirstNode() const { return transform().Find("1"); }

}  // namespace vantrel
