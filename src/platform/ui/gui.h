// The immediate-mode GUI: controls drawn from OnGUI callbacks on a skin of
// named styles, in the manner of Unity's GUI class.
//
// Coordinates: rectangles are in screen pixels with the origin at the TOP
// LEFT, +y down. Touches arrive with the origin at the bottom left and are
// converted with guiY = Screen::height() - touchY.
//
// One pass per frame: the GuiSystem of the engine starts a pass before the
// OnGUI dispatch (Engine::Hook::BeforeGui) and finishes it after
// (Engine::Hook::AfterGui). During the pass every control appends draw
// commands and answers touches; the finished pass keeps its draw list, sorted
// by depth, for the renderer and the script harness. A control called when no
// pass is running (outside OnGUI, or with no engine) draws nothing and returns
// false.
//
// Each pass starts with the identity matrix, white colours, depth 0, enabled
// controls and no open group; the skin persists from pass to pass. Because
// the state is shared by every component of a pass, a component that changes
// the matrix or the depth sets it at the top of its OnGUI and restores it.
//
// The service is created on first use. A front end creates it when it sets
// the engine up (engine.service<GuiSystem>()), so that the very first frame
// already has a pass; created lazily inside an OnGUI, it runs its first pass
// in the next frame.
//
// Threading: main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/ui/text_style.h"

namespace vantrel {

class Engine;

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// Space around or inside a rectangle, in pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  constexpr RectOffset() = default;
  constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  Rect Add(const Rect& r) const;     // grows r by the offsets
  Rect Remove(const Rect& r) const;  // shrinks r by the offsets
  friend constexpr bool operator==(RectOffset a, RectOffset b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
  }
};

// A 2D affine transform of GUI points: x' = m00 x + m01 y + m02,
// y' = m10 x + m11 y + m12. `a * b` applies b first, then a.
struct GuiMatrix {
  float m00 = 1, m01 = 0, m02 = 0;
  float m10 = 0, m11 = 1, m12 = 0;

  static constexpr GuiMatrix identity() { return {}; }
  static GuiMatrix Translate(Vector2 t);
  // Positive angles turn clockwise on the screen (GUI y points down).
  static GuiMatrix Rotate(float degrees);
  static GuiMatrix Scale(Vector2 s);

  Vector2 MultiplyPoint(Vector2 p) const;
  // None when the transform collapses the plane (a zero scale).
  std::optional<GuiMatrix> Inverse() const;
  bool isIdentity() const { return *this == identity(); }

  friend GuiMatrix operator*(const GuiMatrix& a, const GuiMatrix& b);
  friend constexpr bool operator==(const GuiMatrix& a, const GuiMatrix& b) {
    return a.m00 == b.m00 && a.m01 == b.m01 && a.m02 == b.m02 && a.m10 == b.m10 && a.m11 == b.m11 &&
           a.m12 == b.m12;
  }
};

// How a style looks in one state of its control.
struct GUIStyleState {
  std::shared_ptr<Texture2D> background;  // stretched over the control; null = none
  Color textColor = Color::white();
};

// The look of a control. margin, fixedWidth and fixedHeight are kept for the
// content that sets them but, as in any non-layout GUI, do not change where
// a control is drawn.
class GUIStyle {
 public:
  GUIStyle() = default;
  explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

  std::string name;
  int fontSize = 14;  // 0 means the default size, 14
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // A state without a background shows the normal background, with its own
  // text colour.
  GUIStyleState normal, hover, active;
  RectOffset padding, margin;
  RectOffset border;  // the unstretched edges of the background, in texture pixels
  bool wordWrap = false;
  bool richText = true;
  Vector2 contentOffset;
  float fixedWidth = 0, fixedHeight = 0;

  // The font size to draw with (the default for 0 or less).
  int effectiveFontSize() const { return fontSize > 0 ? fontSize : 14; }
};

class GUISkin {
 public:
  std::string name;
  GUIStyle box{"box"};
  GUIStyle button{"button"};
  GUIStyle label{"label"};
  std::vector<GUIStyle> customStyles;

  // The style of that name, ignoring case: custom styles first, then the
  // built-in "box", "button" and "label". Null when there is none. The
  // pointer stays valid until the skin's styles change.
  const GUIStyle* FindStyle(const std::string& styleName) const;
  // The same style, to change: a skin's styles are shared by every
  // component that draws with them, so a change shows in all of them from
  // the next control drawn.
  GUIStyle* FindStyle(const std::string& styleName);
  void AddStyle(GUIStyle style);

  // A skin with plain generated backgrounds, the look of a GUI nobody styled.
  static std::shared_ptr<GUISkin> MakeDefault();
};

// One thing to draw, complete without the style it came from: a renderer
// draws `texture` (if any) over the quad `corners`, showing the `uv` part of
// it tinted by `color`, then the text in `rect` minus `padding`, moved by
// `contentOffset`, placed by `alignment`, all under `matrix`, cut to `clip`
// when `clipped`.
struct GuiDrawCommand {
  enum Kind { Box, Label, Texture };
  Kind kind = Box;
  // Screen pixels, origin top left, group offsets applied, before the matrix.
  Rect rect;
  GuiMatrix matrix;
  // rect's corners after the matrix: top left, top right, bottom right, bottom left.
  std::array<Vector2, 4> corners;
  bool clipped = false;  // inside a group: only the part in `clip` shows
  Rect clip;             // before the matrix, like rect
  std::string text;
  std::string styleName;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool richText = true;
  RectOffset padding;
  Vector2 contentOffset;
  Color textColor = Color::white();  // resolved state colour, tinted
  // The style's background for Box and Label (may be null), the picture for Texture.
  std::shared_ptr<Texture2D> texture;
  RectOffset border;             // nine-slice edges of a background
  Rect uv{0, 0, 1, 1};           // part of the texture, 0..1, origin at the texture's bottom left
  Color color = Color::white();  // tint of the texture
  bool alphaBlend = true;
  int depth = 0;
};

// A button of a finished pass, for the harness and tests.
struct GuiButtonRecord {
  // The name of the style it was drawn with; for a style name the skin does
  // not have, the name that was asked for.
  std::string style;
  std::string text;
  Rect rect;  // like GuiDrawCommand::rect
  std::array<Vector2, 4> corners;
  int order = 0;  // 0-based, among all the buttons of the pass
  bool enabled = true;
  bool repeat = false;  // a RepeatButton
};

struct GuiState {
  std::shared_ptr<GUISkin> skin;  // null: the default skin
  Color color = Color::white();
  Color backgroundColor = Color::white();
  Color contentColor = Color::white();
  int depth = 0;
  bool enabled = true;
  GuiMatrix matrix;
  struct Group {
    Vector2 offset;
    Rect clip;
  };
  std::vector<Group> groups;
};

// The per-engine GUI service: runs the passes, tracks touches, keeps the last
// pass for the renderer and the harness.
class GuiSystem {
 public:
  explicit GuiSystem(Engine& engine);
  GuiSystem(const GuiSystem&) = delete;
  GuiSystem& operator=(const GuiSystem&) = delete;

  bool passRunning() const { return passRunning_; }

  // Makes the nth (1-based) button drawn with that style (name compared
  // ignoring case) in the next pass return true as if clicked, once. A
  // request that no button of the next pass matches is dropped with it; a
  // disabled button takes the request but does not fire.
  void RequestClick(const std::string& styleName, int nth = 1);

  const std::vector<GuiButtonRecord>& LastPassButtons() const { return lastButtons_; }
  // The nth (1-based) button of that style in the last pass, or null.
  const GuiButtonRecord* FindLastPassButton(const std::string& styleName, int nth = 1) const;
  // Sorted by depth: higher depths first (drawn below), drawing order within a depth.
  const std::vector<GuiDrawCommand>& LastPassDrawList() const { return lastDrawList_; }

  GuiState& state() { return state_; }
  // The skin in use: the one set, or this engine's default skin.
  const std::shared_ptr<GUISkin>& skin();

 private:
  friend class GUI;
  friend class GUIUtility;

  struct PassTouch {
    Vector2 position;  // GUI coordinates
    Vector2 begin;     // where the finger went down, GUI coordinates
    bool down = false;
    bool ended = false;
    bool consumed = false;
  };
  struct Placement {
    Rect rect;  // before the matrix
    GuiMatrix matrix;
    std::optional<GuiMatrix> inverse;
    bool clipped = false;
    Rect clip;
    bool Contains(Vector2 guiPoint) const;
  };

  void BeginPass();
  void EndPass();
  Placement Place(const Rect& localRect) const;
  const GUIStyle& ResolveStyle(const std::string& styleName, const GUIStyle& fallback,
                               std::string* recordedName);
  GuiDrawCommand& Emit(GuiDrawCommand::Kind kind, const Placement& place);
  void EmitStyled(GuiDrawCommand::Kind kind, const Placement& place, const GUIStyle& style,
                  const GUIStyleState& state, const std::string& text);
  void EmitImage(const Placement& place, const GUIStyle& style,
                 const std::shared_ptr<Texture2D>& image);
  bool Control(const Rect& rect, const std::string& text, const std::shared_ptr<Texture2D>& image,
               const GUIStyle& style, const std::string& recordedName, bool repeat);

  Engine& engine_;
  GuiState state_;
  std::shared_ptr<GUISkin> defaultSkin_;
  bool passRunning_ = false;
  std::map<int, Vector2> begins_;  // finger id -> where it went down
  std::vector<PassTouch> touches_;
  std::vector<GuiDrawCommand> drawList_, lastDrawList_;
  std::vector<GuiButtonRecord> buttons_, lastButtons_;
  std::map<std::string, int> buttonsPerStyle_;  // lower-case style name -> count this pass
  struct ClickRequest {
    std::string style;  // lower case
    int nth = 1;
  };
  std::vector<ClickRequest> pendingRequests_, activeRequests_;
  std::set<std::string> warnedStyles_;
};

// The immediate-mode controls and their shared state. Each control comes in
// three forms: with the skin's own style for it, with a style, and with the
// name of a skin style (an unknown name draws with the control's own style
// and warns once).
class GUI {
 public:
  static std::shared_ptr<GUISkin> skin();              // never null: the default when none is set
  static void setSkin(std::shared_ptr<GUISkin> skin);  // null restores the default
  static Color color();                                // tints everything drawn
  static void setColor(Color c);
  static Color backgroundColor();  // tints backgrounds
  static void setBackgroundColor(Color c);
  static Color contentColor();  // tints text and control pictures
  static void setContentColor(Color c);
  // Lower depths draw on top of higher ones.
  static int depth();
  static void setDepth(int depth);
  // Disabled controls draw at half opacity and never fire.
  static bool enabled();
  static void setEnabled(bool enabled);
  static GuiMatrix matrix();
  static void setMatrix(const GuiMatrix& m);

  static void Label(const Rect& rect, const std::string& text);
  static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
  static void Label(const Rect& rect, const std::string& text, const std::string& styleName);
  static void Box(const Rect& rect, const std::string& text);
  static void Box(const Rect& rect, const std::string& text, const GUIStyle& style);
  static void Box(const Rect& rect, const std::string& text, const std::string& styleName);

  // True in the frame where a touch that went down inside the button comes
  // up inside it (the button as transformed by the matrix), or when the
  // harness asked for a click. One ended touch fires one button: the first
  // drawn that it hits.
  static bool Button(const Rect& rect, const std::string& text);
  static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style);
  static bool Button(const Rect& rect, const std::string& text, const std::string& styleName);
  static bool Button(const Rect& rect, const std::shared_ptr<Texture2D>& image);
  static bool Button(const Rect& rect, const std::shared_ptr<Texture2D>& image,
                     const GUIStyle& style);
  static bool Button(const Rect& rect, const std::shared_ptr<Texture2D>& image,
                     const std::string& styleName);
  // True in every frame while a touch that went down inside it is down inside it.
  static bool RepeatButton(const Rect& rect, const std::string& text);
  static bool RepeatButton(const Rect& rect, const std::string& text, const GUIStyle& style);
  static bool RepeatButton(const Rect& rect, const std::string& text, const std::string& styleName);
  static bool RepeatButton(const Rect& rect, const std::shared_ptr<Texture2D>& image,
                           const GUIStyle& style);

  // The texture fills the rect as the mode says, tinted by color().
  static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture,
                          ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true);
  // Shows the `uv` part (0..1, origin at the texture's bottom left) over the rect.
  static void DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture2D>& texture,
                                       const Rect& uv, bool alphaBlend = true);

  // Rects inside a group are relative to its top left corner and are cut to it.
  static void BeginGroup(const Rect& rect);
  static void EndGroup();
};

class GUIUtility {
 public:
  // Both change GUI::matrix about a pivot given in the current group's
  // coordinates, applied after the existing matrix. Positive angles turn
  // clockwise on the screen.
  static void RotateAroundPivot(float angleDegrees, Vector2 pivot);
  static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
  // A touch or pointer position (origin bottom left) in GUI coordinates.
  static Vector2 TouchToGUIPoint(Vector2 touchPosition);
};

}  // namespace vantrel
