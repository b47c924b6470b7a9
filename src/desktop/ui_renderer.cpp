/*
 * Turns the retained canvas commands and the GUI commands of one frame into textured triangles in
 * a single ImGui background list, then submits them through OpenGL. Both kinds of text meet in
 * DrawText, which splits runs into pieces, measures them with Advance and draws them with Glyph
 * through a Frame that carries rotation and scale. Advance also notes Chinese characters that the
 * atlas lacks; Render bakes those after drawing, so the font never changes under a frame in
 * progress. Init must succeed before anything is drawn, and Shutdown needs the GL context still
 * current.
 */
#include "desktop/ui_renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "desktop/font_finder.h"
#include "desktop/gl_resources.h"
#include "desktop/rounded_outline.h"
#include "platform/core/log.h"

namespace vantrel {

// A map from a box's own pixels (x right, y down from its top left) to
// ImGui's screen pixels (top-left origin).
struct UiRenderer::Frame {
  // The axes may carry scale as well as rotation. DrawUiCommand fills them with unit vectors and
  // gives text sizes in screen pixels, while DrawGuiCommand leaves the matrix's scale in them.
  ImVec2 origin{0, 0}, ax{1, 0}, ay{0, 1};
  ImVec2 Map(float x, float y) const {
    return {origin.x + ax.x * x + ay.x * y, origin.y + ax.y * x + ay.y * y};
  }
};

// The smallest unit that line wrapping moves: a word, a stretch of blanks or a single Chinese
// character, all in one style. The width stays 0 until DrawText measures the piece.
struct UiRenderer::Piece {
  std::string text;  // UTF-8, no line breaks
  float size = 14;
  ImU32 color = 0xffffffff;
  bool bold = false, italic = false;
  float width = 0;
};

namespace {
// Clamps before scaling, so out-of-range colours can't spill into a neighbouring channel. The
// added 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
ImU32 ToImColor(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The GL name is widened to pointer size first, since ImGui carries texture ids in a pointer-sized
// type.
ImTextureID TexId(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// Decodes one UTF-8 character; malformed bytes read as U+FFFD.
unsigned NextCodepoint(const std::string& s, size_t& i) {
  // The caller must keep i below s.size(). Each path moves i forward by at least one byte, which
  // is what ends the callers' loops even on malformed text.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
  // A stray continuation byte, or a sequence cut off by the end of the string, consumes one byte
  // only, so decoding picks up again at the next one. The odd sum on the right lets a plain ASCII
  // byte stand last in the string.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xfffd;
  }
  // Keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1, so C3 & 1F gives 3,
  // and the loop makes (3 << 6) | 29 = E9, the letter é.
  unsigned cp = extra == 0 ? c : c & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    cp = (cp << 6) | (cc & 0x3f);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Decides two things: which missing glyphs are queued for baking, and where text may wrap without
// a blank. All ranges lie below 0x10000, which BuildFonts relies on when it stores the characters
// in 16 bits.
bool IsCjk(unsigned cp) {
  return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) ||
         (cp >= 0xff00 && cp <= 0xffef) || (cp >= 0x3000 && cp <= 0x303f);
}

// The Latin ranges baked at start: Basic Latin, Latin-1, Latin Extended-A,
// general punctuation, currency and arrows.
const ImWchar kLatinRanges[] = {0x0020, 0x017f, 0x2000, 0x206f, 0x20a0, 0x20cf,
                                0x2190, 0x21ff, 0x25a0, 0x25ff, 0};
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() { Shutdown(); }

// Each failure undoes what was started before it, in reverse order, and leaves initialised_ false,
// so a later Shutdown does nothing.
bool UiRenderer::Init(SDL_Window* window, void* glContext, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's own is saved
  io.LogFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    error = "the ImGui SDL2 back end did not start";
    ImGui::DestroyContext();
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the ImGui OpenGL 3 back end did not start";
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  initialised_ = true;

  if (auto latin = FindFontFile("DejaVu Sans")) latinFont_ = {latin->path, latin->index};
  if (auto cjk = FindFontFile("WenQuanYi Micro Hei", "zh-cn")) cjkFont_ = {cjk->path, cjk->index};
  if (latinFont_.path.empty())
    std::cerr << "vantrel: the font DejaVu Sans is not installed; using a built-in font\n";
  if (cjkFont_.path.empty())
    std::cerr
        << "vantrel: the font WenQuanYi Micro Hei is not installed; Chinese text will not show\n";
  // The first atlas holds no Chinese characters unless some were already asked for. It is built
  // before the first frame, when the OpenGL back end uploads it.
  BuildFonts();
  return true;
}

// Clearing the flag first makes a second call harmless, as when the destructor follows an explicit
// Shutdown. The back ends go before the context because their state hangs on it.
void UiRenderer::Shutdown() {
  if (!initialised_) return;
  initialised_ = false;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
  if (initialised_) ImGui_ImplSDL2_ProcessEvent(&event);
}

// Rebuilds the whole atlas from the font paths and cjkChars_. It must run outside a frame: Clear
// frees the fonts, so the old font_ and any glyph pointers taken from it are dead afterwards.
void UiRenderer::BuildFonts() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  font_ = nullptr;
  if (!latinFont_.path.empty()) {
    ImFontConfig config;
    config.FontNo = latinFont_.index;
    config.OversampleH = 2;
    config.OversampleV = 1;
    font_ =
        io.Fonts->AddFontFromFileTTF(latinFont_.path.c_str(), bakedSize_, &config, kLatinRanges);
  }
  // Reached both when no Latin font was found and when loading it gave null, so font_ is set
  // before the Chinese glyphs are merged.
  if (!font_) {
    ImFontConfig config;
    config.SizePixels = bakedSize_;
    font_ = io.Fonts->AddFontDefault(&config);
  }
  if (!cjkFont_.path.empty() && !cjkChars_.empty()) {
    // Ranges of single characters, merged into the Latin font.
    cjkRanges_.clear();
    // ImGui reads ranges as first and last pairs, so a single character is pushed twice: 4E2D
    // becomes the pair 4E2D, 4E2D. The zero after the loop ends the list.
    for (unsigned cp : cjkChars_) {
      cjkRanges_.push_back(static_cast<unsigned short>(cp));
      cjkRanges_.push_back(static_cast<unsigned short>(cp));
    }
    cjkRanges_.push_back(0);
    ImFontConfig config;
    config.FontNo = cjkFont_.index;
    // Merging adds glyphs to the font added last, so the Latin or built-in font has to come first.
    // ImGui keeps the pointer to the ranges until Build, which is why they live in a member and
    // not in a local.
    config.MergeMode = true;
    config.OversampleH = 1;
    config.OversampleV = 1;
    io.Fonts->AddFontFromFileTTF(cjkFont_.path.c_str(), bakedSize_, &config,
                                 reinterpret_cast<const ImWchar*>(cjkRanges_.data()));
  }
  io.Fonts->Build();
  // Set again after each rebuild, because the font it named before was freed by Clear.
  io.FontDefault = font_;
}

// ---------------------------------------------------------------- frames

void UiRenderer::Render(GlCache& cache, int width, int height, const UIDrawList& ui,
                        const std::vector<GuiDrawCommand>& gui) {
  if (!initialised_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The game's pixels, whatever the window reports for high-density screens.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // Size and scale are set after the SDL back end's NewFrame, which writes the window's own
  // values, and before ImGui::NewFrame, which reads them.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  // The background list needs no ImGui window. Commands land in it in call order, so later ones
  // cover earlier ones.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const UIDrawCommand& cmd : ui) DrawUiCommand(list, cache, cmd, height);
  for (const GuiDrawCommand& cmd : gui) DrawGuiCommand(list, cache, cmd);
  ImGui::Render();
  glViewport(0, 0, width, height);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // Runs only after the draw data is rendered, since that data still refers to the old atlas and
  // its texture. The texture is then replaced to match the new glyph positions.
  if (!pendingChars_.empty() && !cjkFont_.path.empty()) {
    cjkChars_.insert(pendingChars_.begin(), pendingChars_.end());
    pendingChars_.clear();
    BuildFonts();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  // Without a Chinese font nothing can be baked, so the requests are dropped instead of piling up.
  pendingChars_.clear();
}

// ---------------------------------------------------------------- images

void UiRenderer::DrawUiCommand(ImDrawList& list, GlCache& cache, const UIDrawCommand& cmd,
                               int height) {
  // Corners: bottom left, top left, top right, bottom right, origin bottom left.
  ImVec2 p[4];
  for (int i = 0; i < 4; ++i)
    p[i] = ImVec2(cmd.corners[i].x, static_cast<float>(height) - cmd.corners[i].y);
  // Three corners are enough for the mapping in at(), which treats the quad as a parallelogram;
  // the fourth corner is used only to measure text.
  const ImVec2 bl = p[0], tl = p[1], br = p[3];
  auto at = [&](float u, float v) {  // u right, v up within the quad
    return ImVec2(bl.x + (br.x - bl.x) * u + (tl.x - bl.x) * v,
                  bl.y + (br.y - bl.y) * u + (tl.y - bl.y) * v);
  };

  // The box is measured along its own edges, so a rotated label wraps at its true width. Dividing
  // the edges by w and h gives unit axes, and the early return avoids dividing by zero for a
  // collapsed box.
  if (cmd.kind == UIDrawCommand::Kind::Text) {
    const float w = std::hypot(p[2].x - p[1].x, p[2].y - p[1].y);
    const float h = std::hypot(p[0].x - p[1].x, p[0].y - p[1].y);
    if (w <= 0 || h <= 0) return;
    Frame frame;
    frame.origin = tl;
    frame.ax = ImVec2((p[2].x - tl.x) / w, (p[2].y - tl.y) / w);
    frame.ay = ImVec2((bl.x - tl.x) / h, (bl.y - tl.y) / h);
    std::vector<TextRun> runs = cmd.runs;
    // The group opacity is in the command's colour; runs keep their own.
    for (TextRun& r : runs) r.color.a *= cmd.color.a;
    DrawText(list, frame, w, h, runs, cmd.pixelsPerUnit, cmd.alignment, true);
    return;
  }

  // Rounded panels are drawn as their shape at the size they have on the
  // screen: a stretched picture would show its corner pixels as steps.
  if (!cmd.texture && cmd.sprite && cmd.sprite->cornerRadius > 0 &&
      !(cmd.filled && cmd.fillMethod == 2)) {
    // The visible part runs from u0 to u1 and v0 to v1. A fill of 0.25 from origin 0 sets u1 to
    // 0.25; from the other end it sets u0 to 0.75.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    const float f = cmd.filled ? std::clamp(cmd.fillAmount, 0.0f, 1.0f) : 1.0f;
    // A horizontal or vertical fill cuts the shape, as it cuts a picture.
    float& fillEnd =
        cmd.fillMethod == 0 ? (cmd.fillOrigin == 0 ? u1 : u0) : (cmd.fillOrigin == 0 ? v1 : v0);
    if (cmd.filled) fillEnd = cmd.fillOrigin == 0 ? f : 1 - f;
    const float w = std::hypot(br.x - bl.x, br.y - bl.y), h = std::hypot(tl.x - bl.x, tl.y - bl.y);
    const ImU32 color = ToImColor(cmd.color);
    if (w > 0 && h > 0 && u1 > u0 && v1 > v0 && (color >> IM_COL32_A_SHIFT) != 0) {
      // The sprite's cornerRadius is a share of half the shorter side: 0.5 on a 200 by 40 panel
      // gives 0.5 * 0.5 * 40 = 10 pixels. Points beyond the fill are clamped onto the cut line,
      // which keeps the outline convex as AddConvexPolyFilled requires.
      std::vector<ImVec2> points;
      for (const Vector2& q :
           RoundedOutline(w, h, cmd.sprite->cornerRadius * 0.5f * std::min(w, h))) {
        const float x = std::clamp(q.x, u0 * w, u1 * w), y = std::clamp(q.y, v0 * h, v1 * h);
        points.push_back(at(x / w, y / h));
      }
      // ImGui feathers the outside of clockwise outlines (on a screen whose
      // y runs down): turn the outline that way if the quad mirrored it.
      float area = 0;
      // Shoelace sum, positive for clockwise outlines when y runs down: (0,0), (1,0), (1,1) gives
      // 1.
      for (size_t i = 0; i < points.size(); ++i) {
        const ImVec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
      }
      if (area < 0) std::reverse(points.begin(), points.end());
      list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color);
    }
    return;
  }

  const std::shared_ptr<Texture2D>& texture =
      cmd.texture ? cmd.texture : (cmd.sprite ? cmd.sprite->texture : cmd.texture);
  // The command's own texture wins over the sprite's. With neither, tex stays 0 and the vertices
  // sample the atlas's white pixel, so the shape shows its plain colour.
  const GLuint tex = texture ? cache.Texture(texture, false) : 0;
  const ImU32 color = ToImColor(cmd.color);
  // Leaves before the texture is pushed, so that each push below meets its pop.
  if ((color >> IM_COL32_A_SHIFT) == 0) return;
  auto uvAt = [&](float u, float v) {
    return ImVec2(cmd.uv.x + cmd.uv.width * u, cmd.uv.y + cmd.uv.height * v);
  };
  if (tex) list.PushTextureID(TexId(tex));
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uvOrWhite = [&](float u, float v) { return tex ? uvAt(u, v) : white; };

  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  const float f = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
  if (cmd.filled && cmd.fillMethod == 2) {
    // Radial: a fan from the centre, starting at the top, clockwise unless
    // told otherwise.
    if (f > 0) {
      // The step count follows the filled share: a quarter takes 16 triangles, a full turn 64. The
      // reserved counts must match exactly what the loops write.
      const int segments = std::max(2, static_cast<int>(std::ceil(64 * f)));
      list.PrimReserve(segments * 3, segments * 3);
      // Sends a direction from the centre to the border of the unit square. t = 0 gives (0.5, 1),
      // the middle of the top edge, and t = 0.125 clockwise gives the corner (1, 1).
      auto edge = [&](float t) {
        const float a = t * 2 * Mathf::PI;
        const float dx = cmd.fillClockwise ? std::sin(a) : -std::sin(a), dy = std::cos(a);
        const float s = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return ImVec2(0.5f + dx * s, 0.5f + dy * s);
      };
      for (int i = 0; i < segments; ++i) {
        const ImVec2 a = edge(f * i / segments), b = edge(f * (i + 1) / segments);
        const ImVec2 pts[3] = {ImVec2(0.5f, 0.5f), a, b};
        for (const ImVec2& q : pts) {
          list.PrimWriteVtx(at(q.x, q.y), uvOrWhite(q.x, q.y), color);
          // PrimWriteVtx has already moved the current index on, so the vertex just written is one
          // behind it.
          list.PrimWriteIdx(static_cast<ImDrawIdx>(list._VtxCurrentIdx - 1));
        }
      }
    }
  } else {
    if (cmd.filled && cmd.fillMethod == 0) {
      if (cmd.fillOrigin == 0)
        u1 = f;
      else
        u0 = 1 - f;
    } else if (cmd.filled && cmd.fillMethod == 1) {
      if (cmd.fillOrigin == 0)
        v1 = f;
      else
        v0 = 1 - f;
    }
    // The same u and v drive position and texture coordinate, so a partial fill uncovers the
    // picture without squeezing it. An empty fill reserves nothing.
    if (u1 > u0 && v1 > v0) {
      list.PrimReserve(6, 4);
      list.PrimQuadUV(at(u0, v1), at(u1, v1), at(u1, v0), at(u0, v0), uvOrWhite(u0, v1),
                      uvOrWhite(u1, v1), uvOrWhite(u1, v0), uvOrWhite(u0, v0), color);
    }
  }
  if (tex) list.PopTextureID();
}

void UiRenderer::DrawGuiCommand(ImDrawList& list, GlCache& cache, const GuiDrawCommand& cmd) {
  auto map = [&](float x, float y) {
    const Vector2 q = cmd.matrix.MultiplyPoint(Vector2(x, y));
    return ImVec2(q.x, q.y);
  };
  bool pushedClip = false;
  if (cmd.clipped) {
    // ImGui clips to upright rectangles only, so the clip becomes the bounding box of its four
    // mapped corners. A square of side 10 turned by 45 degrees clips to about 14 by 14. Passing
    // true also keeps it inside the clip already in force.
    const ImVec2 a = map(cmd.clip.x, cmd.clip.y), b = map(cmd.clip.xMax(), cmd.clip.yMax());
    const ImVec2 c = map(cmd.clip.xMax(), cmd.clip.y), d = map(cmd.clip.x, cmd.clip.yMax());
    list.PushClipRect(ImVec2(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})),
                      ImVec2(std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})), true);
    pushedClip = true;
  }
  const Rect& r = cmd.rect;
  if (cmd.texture) {
    const GLuint tex = cache.Texture(cmd.texture, false);
    Color tint = cmd.color;
    if (!cmd.alphaBlend) tint.a = 1;
    const ImU32 color = ToImColor(tint);
    list.PushTextureID(TexId(tex));
    const Texture2D& t = *cmd.texture;
    if (cmd.kind != GuiDrawCommand::Texture &&
        (cmd.border.left || cmd.border.right || cmd.border.top || cmd.border.bottom)) {
      // Nine slices: the edges keep their pixel size, the middle stretches.
      const float tw = static_cast<float>(std::max(1, t.width()));
      const float th = static_cast<float>(std::max(1, t.height()));
      // Each border takes at most half the box, so opposite borders never cross. With borders of
      // 12 in a box 20 wide both shrink to 10, and the empty middle column is skipped in the loop.
      const float xs[4] = {r.x, r.x + std::min(static_cast<float>(cmd.border.left), r.width / 2),
                           r.xMax() - std::min(static_cast<float>(cmd.border.right), r.width / 2),
                           r.xMax()};
      const float ys[4] = {r.y, r.y + std::min(static_cast<float>(cmd.border.top), r.height / 2),
                           r.yMax() - std::min(static_cast<float>(cmd.border.bottom), r.height / 2),
                           r.yMax()};
      // Texture v runs up from the bottom row; GUI y runs down.
      const float us[4] = {0, cmd.border.left / tw, 1 - cmd.border.right / tw, 1};
      const float vs[4] = {1, 1 - cmd.border.top / th, cmd.border.bottom / th, 0};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
          list.PrimReserve(6, 4);
          list.PrimQuadUV(map(xs[i], ys[j]), map(xs[i + 1], ys[j]), map(xs[i + 1], ys[j + 1]),
                          map(xs[i], ys[j + 1]), ImVec2(us[i], vs[j]), ImVec2(us[i + 1], vs[j]),
                          ImVec2(us[i + 1], vs[j + 1]), ImVec2(us[i], vs[j + 1]), color);
        }
    } else {
      const Rect& uv = cmd.uv;
      list.PrimReserve(6, 4);
      list.PrimQuadUV(map(r.x, r.y), map(r.xMax(), r.y), map(r.xMax(), r.yMax()),
                      map(r.x, r.yMax()), ImVec2(uv.x, uv.yMax()), ImVec2(uv.xMax(), uv.yMax()),
                      ImVec2(uv.xMax(), uv.y), ImVec2(uv.x, uv.y), color);
    }
    list.PopTextureID();
  }
  if (!cmd.text.empty() && cmd.kind != GuiDrawCommand::Texture) {
    const Rect content = cmd.padding.Remove(r);
    Frame frame;
    // Mapping the origin and a point one unit along each axis reads the matrix as a Frame, scale
    // included. That is why DrawText gets a pixelScale of 1 here.
    const ImVec2 o = map(content.x + cmd.contentOffset.x, content.y + cmd.contentOffset.y);
    const ImVec2 ox = map(content.x + cmd.contentOffset.x + 1, content.y + cmd.contentOffset.y);
    const ImVec2 oy = map(content.x + cmd.contentOffset.x, content.y + cmd.contentOffset.y + 1);
    frame.origin = o;
    frame.ax = ImVec2(ox.x - o.x, ox.y - o.y);
    frame.ay = ImVec2(oy.x - o.x, oy.y - o.y);
    const std::vector<TextRun> runs =
        cmd.richText
            ? ParseRichText(cmd.text, cmd.textColor, cmd.fontSize, cmd.fontStyle)
            : std::vector<TextRun>{TextRun{
                  cmd.text, cmd.textColor, cmd.fontSize,
                  cmd.fontStyle == FontStyle::Bold || cmd.fontStyle == FontStyle::BoldItalic,
                  cmd.fontStyle == FontStyle::Italic || cmd.fontStyle == FontStyle::BoldItalic}};
    DrawText(list, frame, content.width, content.height, runs, 1.0f, cmd.alignment, cmd.wordWrap);
  }
  if (pushedClip) list.PopClipRect();
}

// ---------------------------------------------------------------- text

float UiRenderer::Advance(unsigned codepoint, float size) {
  if (codepoint > 0xffff) codepoint = 0xfffd;
  const ImFontGlyph* g = font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint));
  if (!g && IsCjk(codepoint)) {
    pendingChars_.insert(codepoint);
    return size;  // a Chinese character is one em wide
  }
  // The fallback glyph supplies only a width. Glyph looks up without a fallback, so such a
  // character leaves a gap.
  if (!g) g = font_->FindGlyph(static_cast<ImWchar>(codepoint));
  return g ? g->AdvanceX * size / font_->FontSize : size * 0.5f;
}

// Draws one glyph as a quad, with x and y at the top left of its line cell in the Frame's own
// units. Characters not in the atlas are skipped, and DrawText moves the pen on regardless.
void UiRenderer::Glyph(ImDrawList& list, const Frame& frame, unsigned codepoint, float x, float y,
                       float size, ImU32 color, bool bold, bool italic) {
  if (codepoint > 0xffff) codepoint = 0xfffd;
  const ImFontGlyph* g = font_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint));
  if (!g || !g->Visible) return;
  const float s = size / font_->FontSize;
  const float x0 = x + g->X0 * s, x1 = x + g->X1 * s, y0 = y + g->Y0 * s, y1 = y + g->Y1 * s;
  // Italic leans the glyph's top to the right.
  const float lean0 = italic ? (size - g->Y0 * s) * 0.2f : 0,
              lean1 = italic ? (size - g->Y1 * s) * 0.2f : 0;
  const int passes = bold ? 2 : 1;
  // Bold is the same glyph drawn twice, shifted by a twentieth of the size but at least 1: size 40
  // shifts by 2. The advance doesn't grow, so bold text measures like regular text.
  const float boldOffset = std::max(1.0f, size / 20.0f);
  for (int k = 0; k < passes; ++k) {
    const float dx = k * boldOffset;
    list.PrimReserve(6, 4);
    list.PrimQuadUV(frame.Map(x0 + lean0 + dx, y0), frame.Map(x1 + lean0 + dx, y0),
                    frame.Map(x1 + lean1 + dx, y1), frame.Map(x0 + lean1 + dx, y1),
                    ImVec2(g->U0, g->V0), ImVec2(g->U1, g->V0), ImVec2(g->U1, g->V1),
                    ImVec2(g->U0, g->V1), color);
  }
}

// Lays out all lines first, because the vertical alignment needs the total height, then draws
// them. Nothing here clips to the box, so text too large for it runs over.
void UiRenderer::DrawText(ImDrawList& list, const Frame& frame, float width, float height,
                          const std::vector<TextRun>& runs, float pixelScale, TextAnchor alignment,
                          bool wordWrap) {
  if (!font_) return;
  // Break the runs into lines of pieces; a piece is a word or the blanks
  // between words, so that wrapping happens between words.
  struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
  };
  std::vector<Line> lines(1);
  auto measure = [&](Piece& p) {
    p.width = 0;
    for (size_t i = 0; i < p.text.size();) p.width += Advance(NextCodepoint(p.text, i), p.size);
  };
  auto place = [&](Piece piece) {
    measure(piece);
    Line& line = lines.back();
    const bool blank = piece.text.find_first_not_of(' ') == std::string::npos;
    // A piece alone on its line is never pushed down, so a word wider than the box stays whole and
    // overflows. The half pixel absorbs rounding where text just fits.
    if (wordWrap && !line.pieces.empty() && line.width + piece.width > width + 0.5f) {
      if (blank) return;  // blanks at a break vanish
      lines.emplace_back();
    }
    // Fetched anew because emplace_back may have moved the lines, which would leave the earlier
    // reference dangling.
    Line& target = lines.back();
    target.width += piece.width;
    target.height = std::max(target.height, piece.size);
    target.pieces.push_back(std::move(piece));
  };
  for (const TextRun& run : runs) {
    Piece proto;
    proto.size = std::max(1.0f, run.size * pixelScale);
    proto.color = ToImColor(run.color);
    proto.bold = run.bold;
    proto.italic = run.italic;
    lines.back().height = std::max(lines.back().height, proto.size);
    std::string word;
    auto flush = [&] {
      if (word.empty()) return;
      Piece p = proto;
      p.text = word;
      place(std::move(p));
      word.clear();
    };
    for (size_t i = 0; i < run.text.size();) {
      const size_t start = i;
      const unsigned cp = NextCodepoint(run.text, i);
      if (cp == '\n') {
        flush();
        lines.emplace_back();
        // Gives an empty line the height of the run that broke it, so consecutive line breaks
        // leave visible space.
        lines.back().height = proto.size;
        continue;
      }
      // A change between blank and non-blank ends the piece, so "ab cd" becomes "ab", " " and
      // "cd".
      const bool isBlank = cp == ' ';
      const bool wordIsBlank = !word.empty() && word.front() == ' ';
      // Chinese text wraps between any two characters.
      if (!word.empty() && (isBlank != wordIsBlank || IsCjk(cp))) flush();
      word.append(run.text, start, i - start);
      if (IsCjk(cp)) flush();
    }
    flush();
  }

  const float lineGap = 1.15f;
  float total = 0;
  for (Line& line : lines) {
    // With no runs the one line still has height 0, so it counts as 14 units.
    if (line.height <= 0)
      line.height = runs.empty() ? 14 * pixelScale : runs.front().size * pixelScale;
    total += line.height * lineGap;
  }
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  // Two lines of size 20 take 2 * 20 * 1.15 = 46, so in a box of 100 the middle row starts at 27.
  // Text taller than the box makes y negative and spills over the top.
  float y = row == 0 ? 0 : row == 1 ? (height - total) / 2 : height - total;
  // The id is read from the atlas at each call because a rebuild replaces the texture.
  list.PushTextureID(ImGui::GetIO().Fonts->TexID);
  for (const Line& line : lines) {
    float x = column == 0 ? 0 : column == 1 ? (width - line.width) / 2 : width - line.width;
    const float lineHeight = line.height * lineGap;
    // In a line whose largest piece is 40, a piece of 20 starts 46 - 23 + 1.5 = 24.5 below the
    // line's top, while the large one starts at 3.
    for (const Piece& p : line.pieces) {
      // Pieces of different sizes share the line's baseline.
      const float top = y + (lineHeight - p.size * lineGap) + (p.size * (lineGap - 1)) / 2;
      for (size_t i = 0; i < p.text.size();) {
        const unsigned cp = NextCodepoint(p.text, i);
        Glyph(list, frame, cp, x, top, p.size, p.color, p.bold, p.italic);
        x += Advance(cp, p.size);
      }
    }
    y += lineHeight;
  }
  list.PopTextureID();
}

bool UiRenderer::RasterizeText(Texture2D& target, const std::string& text, float size, Color color,
                               int x, int y, int w, int h) {
  // The flag is tested as well as font_, since Shutdown frees the font without clearing the
  // pointer.
  if (!initialised_ || !font_ || size <= 0) return false;
  unsigned char* atlas = nullptr;
  int aw = 0, ah = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&atlas, &aw, &ah);
  if (!atlas) return false;
  float width = 0;
  // Measuring also queues missing Chinese characters. They leave a gap in this picture and are
  // baked at the end of the next Render, so the text has to be written again to show them.
  for (size_t i = 0; i < text.size();) width += Advance(NextCodepoint(text, i), size);
  const float s = size / font_->FontSize;
  float penX = static_cast<float>(x) + (static_cast<float>(w) - width) / 2;
  // Glyph coordinates run down from the line's top.
  const float top = static_cast<float>(y + h) - (static_cast<float>(h) - size) / 2;
  // With y = 10, h = 40 and size = 20, top is 50 - 10 = 40 and the text cell covers rows 20 to 40.
  // Text wider than the box starts left of it and is cut only at the target's edges.
  auto& px = target.mutablePixels();
  for (size_t i = 0; i < text.size();) {
    const unsigned cp = NextCodepoint(text, i);
    const ImFontGlyph* g =
        font_->FindGlyphNoFallback(static_cast<ImWchar>(cp > 0xffff ? 0xfffd : cp));
    if (g && g->Visible) {
      // Rounds the glyph's box outward to whole pixels; pixels whose centre falls outside the
      // glyph are dropped by the u and v test below. Y0 and Y1 swap roles because target rows run
      // upward.
      const int gx0 = static_cast<int>(std::floor(penX + g->X0 * s));
      const int gx1 = static_cast<int>(std::ceil(penX + g->X1 * s));
      const int gy0 = static_cast<int>(std::floor(top - g->Y1 * s));
      const int gy1 = static_cast<int>(std::ceil(top - g->Y0 * s));
      for (int ty = std::max(gy0, 0); ty < std::min(gy1, target.height()); ++ty)
        for (int tx = std::max(gx0, 0); tx < std::min(gx1, target.width()); ++tx) {
          // Nearest atlas texel of this target pixel.
          const float u =
              (static_cast<float>(tx) + 0.5f - (penX + g->X0 * s)) / ((g->X1 - g->X0) * s);
          const float v =
              ((top - g->Y0 * s) - (static_cast<float>(ty) + 0.5f)) / ((g->Y1 - g->Y0) * s);
          if (u < 0 || u > 1 || v < 0 || v > 1) continue;
          // The clamp matters at u = 1, where the product can reach one texel past the atlas.
          const int ax =
              std::clamp(static_cast<int>((g->U0 + (g->U1 - g->U0) * u) * aw), 0, aw - 1);
          const int ay =
              std::clamp(static_cast<int>((g->V0 + (g->V1 - g->V0) * v) * ah), 0, ah - 1);
          // The atlas keeps glyph coverage in its alpha byte, which is scaled here by the text
          // colour's own alpha.
          const float a = atlas[(static_cast<size_t>(ay) * aw + ax) * 4 + 3] / 255.0f * color.a;
          if (a <= 0) continue;
          uint8_t* p = &px[(static_cast<size_t>(ty) * target.width() + tx) * 4];
          const float c[3] = {color.r, color.g, color.b};
          for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(p[k] + (std::clamp(c[k], 0.0f, 1.0f) * 255.0f - p[k]) * a);
          // Alpha only ever rises, so text on an opaque picture leaves it opaque, and on a clear
          // one it brings its own coverage.
          p[3] = static_cast<uint8_t>(std::max<float>(p[3], a * 255.0f));
        }
    }
    penX += Advance(cp, size);
  }
  return true;
}

}  // namespace vantrel
