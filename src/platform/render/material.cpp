/*
 * Two things live here: a cube map that can be read back in software, and a material that stores
 * its settings under property names. FaceDirection turns a face and its coordinates into a
 * direction; Gradient uses it to paint a sky pixel by pixel, and Sample undoes it to find the
 * pixel for a direction, so the two mappings must change together. The material routes four names
 * to its public fields and keeps the rest in one map per kind, so a setter and its getter must
 * agree on those names.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

Cubemap::Cubemap(int faceSize, const std::string& name_)
    : name(name_), faceSize_(std::max(1, faceSize)) {
  static const char* const kSuffix[6] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
  for (int f = 0; f < 6; ++f)
    faces[f] = std::make_shared<Texture2D>(faceSize_, faceSize_, name + kSuffix[f]);
}

// The result is not unit length: the face's own axis is exactly 1 or -1, so callers that need a
// unit vector normalise it.
Vector3 Cubemap::FaceDirection(Face face, float s, float t) {
  switch (face) {
    case PositiveX:
      return {1, t, -s};
    case NegativeX:
      return {-1, t, s};
    case PositiveY:
      return {s, 1, -t};
    case NegativeY:
      return {s, -1, t};
    case PositiveZ:
      return {s, t, 1};
    case NegativeZ:
      return {-s, t, -1};
  }
  return {0, 0, 1};
}

// The length of d does not matter, since dividing by the largest component brings s and t into
// -1..1. Ties go to X, then Y: (1, 1, 0) reads PositiveX at its top edge, t = 1. A zero vector has
// no face and gives clear.
Color Cubemap::Sample(Vector3 d) const {
  const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  Face face;
  float s, t;
  // The inverse of FaceDirection on the face of the largest component.
  if (ax >= ay && ax >= az && ax > 0) {
    face = d.x > 0 ? PositiveX : NegativeX;
    s = (d.x > 0 ? -d.z : d.z) / ax;
    t = d.y / ax;
  } else if (ay >= az && ay > 0) {
    face = d.y > 0 ? PositiveY : NegativeY;
    s = d.x / ay;
    t = (d.y > 0 ? -d.z : d.z) / ay;
  } else if (az > 0) {
    face = d.z > 0 ? PositiveZ : NegativeZ;
    s = (d.z > 0 ? d.x : -d.x) / az;
    t = d.y / az;
  } else {
    return Color::clear();
  }
  // With faceSize_ 4, c = 0.3 gives 2.6 and so pixel 2, while c = 1 gives 4, one past the end,
  // which the clamp brings back to 3.
  const auto pixel = [this](float c) {
    return std::clamp(static_cast<int>(std::floor((c + 1) * 0.5f * faceSize_)), 0, faceSize_ - 1);
  };
  return faces[face]->GetPixel(pixel(s), pixel(t));
}

uint64_t Cubemap::version() const {
  uint64_t sum = 0;
  for (const auto& f : faces) sum += f ? f->version() : 0;
  return sum;
}

std::shared_ptr<Cubemap> Cubemap::Gradient(Color sky, Color horizon, Color ground, int faceSize) {
  auto cube = std::make_shared<Cubemap>(faceSize, "Gradient");
  // Read back from the cube because the constructor raises sizes below 1.
  const int n = cube->faceSize();
  for (int f = 0; f < 6; ++f) {
    Texture2D& tex = *cube->faces[f];
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // The half steps aim at pixel centres: with n = 4, s runs -0.75, -0.25, 0.25, 0.75.
        const float s = (i + 0.5f) / n * 2 - 1, t = (j + 0.5f) / n * 2 - 1;
        // The direction (1, 0.75, 0) has length 1.25, so up is 0.6 and the pixel is 60% sky.
        const float up = FaceDirection(static_cast<Face>(f), s, t).normalized().y;
        tex.SetPixel(i, j,
                     up >= 0 ? Color::Lerp(horizon, sky, up) : Color::Lerp(horizon, ground, -up));
      }
  }
  return cube;
}

Material::Material(const std::string& name_, Shader shader_) : name(name_), shader(shader_) {}

// Null entries are never stored, so a key in textures_ means a texture is there. The main texture
// never appears in that map.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
  if (property == "_MainTex") {
    mainTexture = std::move(texture);
  } else if (texture) {
    textures_[property] = std::move(texture);
  } else {
    textures_.erase(property);
  }
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
  if (property == "_MainTex") return mainTexture;
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetCubemap(const std::string& property, std::shared_ptr<Cubemap> cubemap) {
  if (cubemap)
    cubemaps_[property] = std::move(cubemap);
  else
    cubemaps_.erase(property);
}

std::shared_ptr<Cubemap> Material::GetCubemap(const std::string& property) const {
  auto it = cubemaps_.find(property);
  return it == cubemaps_.end() ? nullptr : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
  if (property == "_Color")
    color = value;
  else
    colors_[property] = value;
}

// A stored clear colour reads the same as an unset one; HasProperty tells them apart.
Color Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  if (property == "_Metallic")
    metallic = value;
  else if (property == "_Glossiness")
    smoothness = value;
  else
    floats_[property] = value;
}

float Material::GetFloat(const std::string& property) const {
  if (property == "_Metallic") return metallic;
  if (property == "_Glossiness") return smoothness;
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

// The four built-in names are present even when mainTexture is null.
bool Material::HasProperty(const std::string& property) const {
  return property == "_Color" || property == "_MainTex" || property == "_Metallic" ||
         property == "_Glossiness" || textures_.count(property) || cubemaps_.count(property) ||
         colors_.count(property) || floats_.count(property);
}

}  // namespace vantrel
