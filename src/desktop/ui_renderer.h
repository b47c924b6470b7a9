// Draws both UI toolkits over the world with Dear ImGui's draw lists: the
// retained-mode canvases (platform/ui.h) first, then the immediate-mode GUI
// pass (platform/gui.h) on top. Images are textured quads (filled images cut
// horizontally, vertically or radially), GUI boxes stretch their background
// over nine slices, and texts are laid out here from their rich-text runs
// (colour, size, bold, italic), with alignment, padding and word wrap, and
// drawn glyph by glyph so that rotated and scaled controls turn their text
// with them.
//
// Fonts: DejaVu Sans for Latin text and WenQuanYi Micro Hei for Chinese, both
// found through fontconfig. The Latin ranges are baked at start; a Chinese
// character is added to the atlas the first time a text needs it (the frame
// after, it shows), which keeps start-up fast with a large CJK font.
//
// Threading: main thread only, with the window's GL context current.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

struct SDL_Window;
union SDL_Event;
struct ImDrawList;
struct ImFont;

namespace vantrel {

class GlCache;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Creates the ImGui context and its SDL2 and OpenGL 3 back ends. False,
  // with `error` set, when the back ends cannot start. Missing fonts are no
  // failure: ImGui's built-in font stands in, with a warning on stderr.
  bool Init(SDL_Window* window, void* glContext, std::string& error);
  void Shutdown();
  void ProcessEvent(const SDL_Event& event);

  // Draws both lists into the framebuffer bound now, `width` x `height`
  // pixels (the same pixels as Screen).
  void Render(GlCache& cache, int width, int height, const UIDrawList& ui,
              const std::vector<GuiDrawCommand>& gui);

  // Writes `text` into `target` (rows from the bottom) from the baked
  // glyphs, `size` pixels high, centred in the box (x, y from the bottom
  // left, w x h), blending `color` over what is there. For pictures the
  // world shows, such as LED signs. Returns false without a font.
  bool RasterizeText(Texture2D& target, const std::string& text, float size, Color color, int x,
                     int y, int w, int h);

  // True once a Chinese font was found (tests and the log say which).
  bool hasChineseFont() const { return !cjkFont_.path.empty(); }

 private:
  struct Frame;  // a local-to-screen affine map
  struct Piece;
  void BuildFonts();
  void DrawUiCommand(ImDrawList& list, GlCache& cache, const UIDrawCommand& cmd, int height);
  void DrawGuiCommand(ImDrawList& list, GlCache& cache, const GuiDrawCommand& cmd);
  void DrawText(ImDrawList& list, const Frame& frame, float width, float height,
                const std::vector<TextRun>& runs, float pixelScale, TextAnchor alignment,
                bool wordWrap);
  float Advance(unsigned codepoint, float size);
  void Glyph(ImDrawList& list, const Frame& frame, unsigned codepoint, float x, float y, float size,
             unsigned color, bool bold, bool italic);

  bool initialised_ = false;
  ImFont* font_ = nullptr;
  float bakedSize_ = 32;
  struct FontPath {
    std::string path;
    int index = 0;
  };
  FontPath latinFont_, cjkFont_;
  std::set<unsigned> cjkChars_;      // baked Chinese characters
  std::set<unsigned> pendingChars_;  // asked for, baked after this frame
  std::vector<unsigned short> cjkRanges_;
};

}  // namespace vantrel
