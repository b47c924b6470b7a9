// The draw list of the retained-mode UI and its software back end.
#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"

namespace vantrel {

namespace {
void Collect(const GameObject& go, UIDrawList& list) {
  if (!go.activeInHierarchy()) return;
  const auto graphics = go.GetComponents<Graphic>();
  if (!graphics.empty()) {
    const float alpha = GroupAlpha(go);
    for (Graphic* g : graphics)
      if (g->isActiveAndEnabled() && alpha > 0) g->AppendDraw(list, alpha);
  }
  for (Transform* child : go.transform().children()) Collect(child->gameObject(), list);
}

bool InsideQuad(const Vector2 c[4], Vector2 p) {
  // The corners go round one way; the point is inside when it is on the
  // same side of all four edges.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = c[i], b = c[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// The point's position in the quad, 0..1 on each side (for uv and fill).
Vector2 QuadCoords(const Vector2 c[4], Vector2 p) {
  const Vector2 origin = c[0], ex = c[3] - c[0], ey = c[1] - c[0];
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-9f) return {0, 0};
  const Vector2 d = p - origin;
  return {(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
}

bool InsideFill(const UIDrawCommand& cmd, Vector2 uv) {
  if (!cmd.filled) return true;
  const float f = cmd.fillAmount;
  switch (cmd.fillMethod) {
    case 0:  // horizontal
      return cmd.fillOrigin == 0 ? uv.x <= f : uv.x >= 1 - f;
    case 1:  // vertical
      return cmd.fillOrigin == 0 ? uv.y <= f : uv.y >= 1 - f;
    default: {  // radial from the top, clockwise by default
      const float angle = std::atan2(uv.x - 0.5f, uv.y - 0.5f);  // 0 at the top
      float t = angle / (2 * Mathf::PI);
      if (t < 0) t += 1;
      if (!cmd.fillClockwise) t = 1 - t;
      return t <= f;
    }
  }
}

void Blend(Texture2D& target, int x, int y, Color c) {
  if (c.a <= 0) return;
  const Color under = target.GetPixel(x, y);
  const float a = std::min(1.0f, c.a);
  target.SetPixel(x, y,
                  Color(under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a,
                        under.b + (c.b - under.b) * a, std::max(under.a, a)));
}
}  // namespace

UIDrawList BuildUIDrawList() {
  UIDrawList list;
  for (Canvas* canvas : ActiveCanvases()) Collect(canvas->gameObject(), list);
  return list;
}

void RasterizeUIDrawList(const UIDrawList& list, Texture2D& target) {
  for (const UIDrawCommand& cmd : list) {
    float minX = cmd.corners[0].x, maxX = minX, minY = cmd.corners[0].y, maxY = minY;
    for (const Vector2& c : cmd.corners) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(maxY)));
    const Texture2D* texture =
        cmd.texture ? cmd.texture.get() : (cmd.sprite ? cmd.sprite->texture.get() : nullptr);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 p(x + 0.5f, y + 0.5f);
        if (!InsideQuad(cmd.corners, p)) continue;
        const Vector2 q = QuadCoords(cmd.corners, p);
        if (cmd.kind == UIDrawCommand::Kind::Text) {
          // Texts show as a translucent bar in their colour: enough for a
          // test to see that something is written there.
          Color c = cmd.runs.empty() ? cmd.color : cmd.runs.front().color;
          c.a *= 0.5f;
          Blend(target, x, y, c);
          continue;
        }
        if (!InsideFill(cmd, q)) continue;
        Color c = cmd.color;
        if (texture) {
          const float u = cmd.uv.x + q.x * cmd.uv.width;
          const float v = cmd.uv.y + q.y * cmd.uv.height;
          const Color t = texture->GetPixel(static_cast<int>(u * texture->width()),
                                            static_cast<int>(v * texture->height()));
          c = c * t;
        }
        Blend(target, x, y, c);
      }
    }
  }
}

}  // namespace vantrel
