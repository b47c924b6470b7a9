/*
 * Lends the world an off-screen framebuffer and afterwards copies its colour into the frame, by a
 * multisample resolve or by one triangle drawn through the edge filter. Begin chooses the way,
 * rebuilds the buffers only when the way or the size changes, and hands back the framebuffer for
 * the caller to bind. Finish comes after the drawing and relies on the mode, size and frame that
 * Begin left behind. Init has to succeed before the filter can be used.
 */
#include "desktop/scene_target.h"

#include <algorithm>

#include "desktop/world_shaders.h"

namespace vantrel {

SceneTarget::~SceneTarget() {
  Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneTarget::Init(std::string& error) {
  if (!edge_.Build(shaders::kScreenVertex, shaders::kEdgeSmoothFragment, error)) return false;
  edge_.Use();
  // The sampler's unit stays with the program, so it is set once here, and Finish binds the
  // picture to that same unit 0.
  glUniform1i(edge_.Uniform("uPicture"), 0);
  glGenVertexArrays(1, &emptyVao_);
  // glGetString may return null, from which a std::string must not be built.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  softwareRasteriser_ =
      name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
  return true;
}

// Skips names that are zero, so it can clear a half-built target or run twice. With built_ back at
// None, the next Begin that smooths has to rebuild.
void SceneTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (picture_) glDeleteTextures(1, &picture_);
  fbo_ = colorBuffer_ = depthBuffer_ = picture_ = 0;
  built_ = Smoothing::None;
  width_ = height_ = 0;
}

bool SceneTarget::MakeMultisampled(int width, int height) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A limit of 2 gives two samples; 0 or 1 gives up before anything is created.
  const GLsizei samples = std::min<GLint>(4, most);
  if (samples < 2) return false;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  // Depth needs the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete || glGetError() != GL_NO_ERROR) {
    Release();
    return false;
  }
  built_ = Smoothing::Multisample;
  return true;
}

bool SceneTarget::MakePicture(int width, int height) {
  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &picture_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The filter reads between pixels to blend across an edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete || glGetError() != GL_NO_ERROR) {
    Release();
    return false;
  }
  built_ = Smoothing::EdgeFilter;
  return true;
}

GLuint SceneTarget::Begin(GLuint frame, int width, int height) {
  frame_ = frame;
  // Reset first, so that after either early return below Finish does nothing.
  active_ = Smoothing::None;
  if (wanted_ == Antialiasing::Off) return frame;
  // A past refusal counts here so that `want` matches the picture built instead; otherwise the two
  // would differ and every frame would rebuild. Auto on llvmpipe gives the filter, while an
  // explicit Multisample there is still tried.
  const bool filter = wanted_ == Antialiasing::EdgeFilter || multisampleRefused_ ||
                      (wanted_ == Antialiasing::Auto && softwareRasteriser_);
  const Smoothing want = filter ? Smoothing::EdgeFilter : Smoothing::Multisample;
  if (built_ != want || width_ != width || height_ != height) {
    Release();
    bool made = false;
    if (want == Smoothing::Multisample) {
      made = MakeMultisampled(width, height);
      // Asked once: a context without multisampled buffers keeps the filter.
      if (!made) multisampleRefused_ = true;
    }
    if (!made) made = MakePicture(width, height);
    // Building changes the framebuffer binding, so the frame is bound again whether or not it
    // worked.
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    if (!made) return frame;
    width_ = width;
    height_ = height;
  }
  active_ = built_;
  return fbo_;
}

void SceneTarget::Finish() {
  if (active_ == Smoothing::None) return;
  // The scissor would clip both the blit and the triangle to whatever rect was set last.
  glDisable(GL_SCISSOR_TEST);
  if (active_ == Smoothing::Multisample) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_);
    // A multisample resolve needs source and destination rectangles of equal size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  } else {
    // Leaves fbo_ before sampling, since picture_ is its colour attachment and must not be read
    // while drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, frame_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    edge_.Use();
    glUniform2f(edge_.Uniform("uTexel"), 1.0f / static_cast<float>(width_),
                1.0f / static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  // Joins the read and draw bindings again after the blit has split them.
  glBindFramebuffer(GL_FRAMEBUFFER, frame_);
}

}  // namespace vantrel
