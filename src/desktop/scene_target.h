// Where the screen's cameras draw the world before the UI goes over it,
// and how its edges are smoothed on the way to the frame:
//
//   Multisample  four samples a pixel (fewer if that is the most the
//                context offers), resolved into the frame;
//   EdgeFilter   where the context offers no multisampled framebuffer, or
//                offers it on a software rasteriser (Mesa's llvmpipe and
//                softpipe shade every sample, which doubles to quadruples
//                the frame): drawn into a plain picture, then copied into
//                the frame through a filter that blends the pixels along
//                hard edges;
//   None         smoothing off: drawn straight into the frame.
//
// Threading: main thread only, with the window's GL context current.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "desktop/gl_resources.h"

namespace vantrel {

// What a frame's edges get: Auto is multisampling where it is cheap and
// offered, else the edge filter; the other two force one way (to test and
// measure them).
enum class Antialiasing { Off, Auto, Multisample, EdgeFilter };

class SceneTarget {
 public:
  enum class Smoothing { None, Multisample, EdgeFilter };

  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Compiles the edge filter; false with `error` set when the driver
  // refuses it.
  bool Init(std::string& error);
  // What the next frames ask for. Multisample still falls back to the
  // filter where the context has no multisampled framebuffer.
  void Configure(Antialiasing antialiasing) { wanted_ = antialiasing; }

  // The framebuffer the world of a width x height frame is drawn into,
  // `frame` itself when smoothing is off or nothing else could be made.
  GLuint Begin(GLuint frame, int width, int height);
  // Brings the world's picture into the frame given to Begin.
  void Finish();
  // How the last Begin smooths.
  Smoothing smoothing() const { return active_; }

 private:
  void Release();
  bool MakeMultisampled(int width, int height);
  bool MakePicture(int width, int height);

  GlProgram edge_;
  GLuint emptyVao_ = 0;
  GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0, picture_ = 0;
  Smoothing built_ = Smoothing::None;
  Smoothing active_ = Smoothing::None;
  int width_ = 0, height_ = 0;
  Antialiasing wanted_ = Antialiasing::Auto;
  bool multisampleRefused_ = false;
  bool softwareRasteriser_ = false;
  GLuint frame_ = 0;
};

}  // namespace vantrel
