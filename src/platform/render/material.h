// Materials (a shader choice, a colour, textures by property name) and cube
// maps (the reflection of the car paint and the sky box).
//
// Threading: main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

// Six square faces in the order +X, -X, +Y, -Y, +Z, -Z (OpenGL's order of
// cube-map targets). Each face is stored as seen from the cube's centre
// looking along its axis, rows from the bottom like every Texture2D. With s
// and t running -1..1 across a face (s to the right, t up), a face pixel
// shows the direction:
//   +X (1, t, -s)   -X (-1, t, s)   +Y (s, 1, -t)
//   -Y (s, -1, t)   +Z (s, t, 1)    -Z (-s, t, -1)
// The side faces have +Y up; +Y has -Z up and -Y has +Z up. An OpenGL back
// end remaps this layout on upload (its faces use a right-handed frame with
// rows from the top).
class Cubemap {
 public:
  enum Face { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

  // Six blank faces of faceSize x faceSize (at least 1).
  explicit Cubemap(int faceSize, const std::string& name = "");

  std::string name;
  std::array<std::shared_ptr<Texture2D>, 6> faces;

  int faceSize() const { return faceSize_; }
  // The direction that the face coordinates (s, t in -1..1) look along.
  static Vector3 FaceDirection(Face face, float s, float t);
  // The colour seen along `direction` (nearest pixel), for software use and tests.
  Color Sample(Vector3 direction) const;
  // The sum of the faces' versions: it grows with any change to any face.
  uint64_t version() const;

  // A sky: `sky` straight up, `horizon` level, `ground` straight down, with
  // linear blends in the sine of the elevation.
  static std::shared_ptr<Cubemap> Gradient(Color sky, Color horizon, Color ground, int faceSize);

 private:
  int faceSize_;
};

class Material {
 public:
  enum class Shader {
    Lit,          // diffuse lighting, fog
    Unlit,        // colour x texture, no lighting
    Transparent,  // lit, alpha blended, drawn after opaque geometry
    Additive,     // unlit, added to what is behind (glows, flares)
    Car,          // lit with a specular highlight and the "_Cube" reflection
  };

  explicit Material(const std::string& name = "", Shader shader = Shader::Lit);

  std::string name;
  Shader shader = Shader::Lit;
  Color color = Color::white();
  std::shared_ptr<Texture2D> mainTexture;  // null: plain colour
  Vector2 mainTextureScale = Vector2::one();
  Vector2 mainTextureOffset = Vector2::zero();
  float metallic = 0;
  float smoothness = 0.5f;

  // Textures by property name; "_MainTex" is mainTexture. Setting null
  // removes the texture.
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  // Cube maps by property name; the car shader reflects "_Cube".
  void SetCubemap(const std::string& property, std::shared_ptr<Cubemap> cubemap);
  std::shared_ptr<Cubemap> GetCubemap(const std::string& property) const;
  // Colours by property name; "_Color" is color. An unknown name reads as
  // transparent black.
  void SetColor(const std::string& property, Color value);
  Color GetColor(const std::string& property) const;
  // Numbers by property name; "_Metallic" is metallic and "_Glossiness"
  // smoothness. An unknown name reads as 0.
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;
  bool HasProperty(const std::string& property) const;

  const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }
  const std::map<std::string, std::shared_ptr<Cubemap>>& cubemaps() const { return cubemaps_; }

 private:
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, std::shared_ptr<Cubemap>> cubemaps_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace vantrel
