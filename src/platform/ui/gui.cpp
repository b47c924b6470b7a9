/*
 * Implements an immediate-mode GUI: calls made between the BeginPass and EndPass hooks are turned
 * into a list of draw commands and a list of button records. BeginPass resets the GUI state except
 * the skin and takes a snapshot of the touches. The GUI facade then passes rectangles through
 * Place, which applies the innermost group and the matrix, and on to Emit or Control. EndPass
 * sorts the commands by depth and publishes both lists as those of the last pass. Outside a pass
 * the drawing calls do nothing, while getters and setters still work on the engine's state, or on
 * a static one when no engine runs.
 */
#include "platform/ui/gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

namespace vantrel {

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The size test comes first so that names of different length are rejected without building two
// lowered copies.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
}

// Disabled controls fade to half their opacity.
Color Faded(Color c, bool enabled) {
  if (!enabled) c.a *= 0.5f;
  return c;
}

// Rectangles that do not overlap give a size of zero, not a negative one, so a group lying wholly
// outside its parent ends up with an empty clip.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The corners run around the rectangle from (xMin, yMin) by way of (xMax, yMin), and the matrix is
// applied to each. A rotated control therefore keeps its true outline, which a Rect could not
// hold.
std::array<Vector2, 4> Corners(const GuiMatrix& m, const Rect& r) {
  return {m.MultiplyPoint({r.xMin(), r.yMin()}), m.MultiplyPoint({r.xMax(), r.yMin()}),
          m.MultiplyPoint({r.xMax(), r.yMax()}), m.MultiplyPoint({r.xMin(), r.yMax()})};
}

// One texel is enough for a flat colour, since a texture is stretched over the control's
// rectangle.
std::shared_ptr<Texture2D> Plain(const std::string& name, Color c) {
  auto tex = std::make_shared<Texture2D>(1, 1, name);
  tex->Fill(c);
  return tex;
}

// The service of the current engine, created on first use; null without an engine.
GuiSystem* System() {
  // First use runs the GuiSystem constructor, which adds the pass hooks. If that happens in the
  // middle of OnGUI, passRunning() stays false until the next BeginPass.
  Engine* e = Engine::current();
  return e ? &e->service<GuiSystem>() : nullptr;
}

// The GUI state when no engine runs, so that the facade's getters and setters
// stay consistent in code that runs without one.
GuiState& IdleState() {
  // Shared by the whole process and not copied into an engine's state later, so values set before
  // an engine exists do not carry over to it.
  static GuiState state;
  return state;
}

GuiState& State() {
  GuiSystem* s = System();
  return s ? s->state() : IdleState();
}

}  // namespace

// ---------------------------------------------------------------- geometry

Rect RectOffset::Add(const Rect& r) const {
  return Rect(r.x - left, r.y - top, r.width + horizontal(), r.height + vertical());
}

// Padding larger than the rectangle gives a negative width or height; EmitImage tests for that
// before it uses the result.
Rect RectOffset::Remove(const Rect& r) const {
  return Rect(r.x + left, r.y + top, r.width - horizontal(), r.height - vertical());
}

// Sets just the translation terms and leaves the rest as a new GuiMatrix has them, so this and
// Scale rely on the default matrix being the identity.
GuiMatrix GuiMatrix::Translate(Vector2 t) {
  GuiMatrix m;
  m.m02 = t.x;
  m.m12 = t.y;
  return m;
}

// GUI y grows downwards, so a positive angle turns clockwise on screen: 90 degrees takes (1, 0) to
// (0, 1), which is below the origin.
GuiMatrix GuiMatrix::Rotate(float degrees) {
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  GuiMatrix m;
  m.m00 = c;
  m.m01 = -s;
  m.m10 = s;
  m.m11 = c;
  return m;
}

GuiMatrix GuiMatrix::Scale(Vector2 s) {
  GuiMatrix m;
  m.m00 = s.x;
  m.m11 = s.y;
  return m;
}

Vector2 GuiMatrix::MultiplyPoint(Vector2 p) const {
  return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
}

// Solves for the point that the matrix maps to a given one. With scale 2 and translation 10 on x,
// m00 becomes 0.5 and m02 becomes -5, so 30 goes back to 10.
std::optional<GuiMatrix> GuiMatrix::Inverse() const {
  const float det = m00 * m11 - m01 * m10;
  // Written as a negated comparison so that a NaN determinant is refused too; a plain "<=" would
  // let it through.
  if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
  GuiMatrix inv;
  inv.m00 = m11 / det;
  inv.m01 = -m01 / det;
  inv.m10 = -m10 / det;
  inv.m11 = m00 / det;
  // The translation is undone after the inverse of the 2x2 part, so it has to pass through that
  // part, which must be filled in first.
  inv.m02 = -(inv.m00 * m02 + inv.m01 * m12);
  inv.m12 = -(inv.m10 * m02 + inv.m11 * m12);
  return inv;
}

// The product applies b first and then a, as the pivot functions below depend on. The implied
// third row is 0 0 1, so only m02 and m12 pick up a's translation.
GuiMatrix operator*(const GuiMatrix& a, const GuiMatrix& b) {
  GuiMatrix r;
  r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
  r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
  r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02;
  r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
  r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
  r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12;
  return r;
}

// ---------------------------------------------------------------- skin

const GUIStyle* GUISkin::FindStyle(const std::string& styleName) const {
  // Custom styles come first so that a skin can replace a built-in look.
  for (const GUIStyle& s : customStyles)
    if (EqualsIgnoreCase(s.name, styleName)) return &s;
  // The first match wins, so of two custom styles with the same name the one added earlier is
  // found.
  for (const GUIStyle* s : {&box, &button, &label})
    if (EqualsIgnoreCase(s->name, styleName)) return s;
  return nullptr;
}

GUIStyle* GUISkin::FindStyle(const std::string& styleName) {
  // as_const selects the const overload; without it this would call itself forever. Casting const
  // away is valid because this object is not const here.
  return const_cast<GUIStyle*>(std::as_const(*this).FindStyle(styleName));
}

// Adding may move the stored styles, so a pointer that FindStyle gave earlier should be looked up
// again afterwards.
void GUISkin::AddStyle(GUIStyle style) { customStyles.push_back(std::move(style)); }

std::shared_ptr<GUISkin> GUISkin::MakeDefault() {
  auto skin = std::make_shared<GUISkin>();
  skin->name = "default";

  skin->box.normal.background = Plain("gui/box", Color(0.1f, 0.1f, 0.1f, 0.7f));
  skin->box.alignment = TextAnchor::UpperCenter;
  skin->box.padding = RectOffset(4, 4, 4, 4);

  GUIStyle& b = skin->button;
  b.normal.background = Plain("gui/button", Color(0.28f, 0.28f, 0.3f, 0.9f));
  b.hover.background = Plain("gui/button-hover", Color(0.36f, 0.36f, 0.4f, 0.9f));
  b.active.background = Plain("gui/button-active", Color(0.18f, 0.18f, 0.2f, 0.95f));
  b.normal.textColor = Color(0.9f, 0.9f, 0.9f);
  b.alignment = TextAnchor::MiddleCenter;
  b.padding = RectOffset(6, 6, 3, 3);

  skin->label.wordWrap = true;
  skin->label.padding = RectOffset(2, 2, 1, 2);
  return skin;
}

// ---------------------------------------------------------------- system

GuiSystem::GuiSystem(Engine& engine) : engine_(engine), defaultSkin_(GUISkin::MakeDefault()) {
  // The hooks capture this, so the system must stay at the same address for as long as the engine
  // can run them.
  engine.AddHook(Engine::Hook::BeforeGui, [this] { BeginPass(); });
  engine.AddHook(Engine::Hook::AfterGui, [this] { EndPass(); });
}

// Returns a reference to whichever pointer is in force, and setSkin can replace that pointer.
// Callers that go on using a style from the skin take a copy of the shared_ptr first.
const std::shared_ptr<GUISkin>& GuiSystem::skin() {
  return state_.skin ? state_.skin : defaultSkin_;
}

// The name is lowered here because Control compares it with a lowered key. nth counts from 1 among
// the buttons recorded under that name in one pass.
void GuiSystem::RequestClick(const std::string& styleName, int nth) {
  pendingRequests_.push_back({Lower(styleName), nth});
}

// Counts from 1, as RequestClick does, so an nth of zero or less finds nothing. The record belongs
// to lastButtons_, which the next EndPass replaces.
const GuiButtonRecord* GuiSystem::FindLastPassButton(const std::string& styleName, int nth) const {
  int seen = 0;
  for (const GuiButtonRecord& b : lastButtons_)
    if (EqualsIgnoreCase(b.style, styleName) && ++seen == nth) return &b;
  return nullptr;
}

void GuiSystem::BeginPass() {
  passRunning_ = true;
  drawList_.clear();
  buttons_.clear();
  buttonsPerStyle_.clear();
  // Requests made before this pass are for it; those made during it wait for the next.
  activeRequests_ = std::move(pendingRequests_);
  // A moved-from container holds an unspecified value, so it is cleared explicitly; otherwise old
  // requests might run again.
  pendingRequests_.clear();
  // The skin outlives the reset. Colours, depth, matrix, enabled and groups return to their
  // defaults, so a value set for them between passes is lost here.
  std::shared_ptr<GUISkin> keptSkin = std::move(state_.skin);
  state_ = GuiState{};
  state_.skin = std::move(keptSkin);

  // A click needs to know where its finger went down, which the input state
  // forgets after the frame of the touch's beginning; the map keeps it for
  // fingers still down. A finger seen for the first time in a later phase
  // went down earlier in this same frame (a quick tap delivered in one
  // frame), so its beginning is its position less this frame's movement.
  touches_.clear();
  // Built afresh from the fingers still down, so a finger that lifted is forgotten and a later
  // touch reusing its id does not inherit the old starting point.
  std::map<int, Vector2> begins;
  for (const Touch& t : engine_.input().touches()) {
    PassTouch pt;
    pt.position = GUIUtility::TouchToGUIPoint(t.position);
    auto known = begins_.find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      // A finger may have moved since it went down in this same frame.
      pt.begin = {pt.position.x - t.deltaPosition.x, pt.position.y + t.deltaPosition.y};
    } else if (known != begins_.end()) {
      pt.begin = known->second;
    } else {
      // The y movement is added, not subtracted, because touch y grows upwards and GUI y
      // downwards. On a screen 1000 high, a touch now at y 300 after moving up 20 is at GUI y 700
      // and began at 720.
      pt.begin = {pt.position.x - t.deltaPosition.x, pt.position.y + t.deltaPosition.y};
    }
    pt.down = t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved ||
              t.phase == TouchPhase::Stationary;
    pt.ended = t.phase == TouchPhase::Ended;  // a cancelled touch clicks nothing
    if (pt.down) begins[t.fingerId] = pt.begin;
    touches_.push_back(pt);
  }
  begins_ = std::move(begins);
}

void GuiSystem::EndPass() {
  if (!passRunning_) return;  // created during this frame's OnGUI: no pass to finish
  passRunning_ = false;
  if (!state_.groups.empty()) {
    Debug::LogWarning("GUI: " + std::to_string(state_.groups.size()) +
                      " group(s) left open at the end of the pass");
    state_.groups.clear();
  }
  // Larger depths come first in the list. The sort must be stable so that commands of equal depth
  // keep the order in which they were issued.
  std::stable_sort(
      drawList_.begin(), drawList_.end(),
      [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
  lastDrawList_ = std::move(drawList_);
  drawList_.clear();
  lastButtons_ = std::move(buttons_);
  buttons_.clear();
  // A request whose button was not drawn in this pass is dropped here and does not wait for a
  // later one.
  activeRequests_.clear();
  touches_.clear();
}

// The rectangle and clip are stored as they are before the matrix, so the point is taken back
// through the inverse instead of transforming them. A matrix without an inverse, such as a scale
// of zero, makes the control untouchable.
bool GuiSystem::Placement::Contains(Vector2 guiPoint) const {
  if (!inverse) return false;
  const Vector2 p = inverse->MultiplyPoint(guiPoint);
  return rect.Contains(p) && (!clipped || clip.Contains(p));
}

// The group offset is added before the matrix applies. Only the innermost group is read, because
// BeginGroup has already folded the outer offsets and clips into it.
GuiSystem::Placement GuiSystem::Place(const Rect& localRect) const {
  Placement p;
  p.rect = localRect;
  if (!state_.groups.empty()) {
    const GuiState::Group& g = state_.groups.back();
    p.rect.x += g.offset.x;
    p.rect.y += g.offset.y;
    p.clipped = true;
    p.clip = g.clip;
  }
  p.matrix = state_.matrix;
  p.inverse = p.matrix.Inverse();
  return p;
}

// The result refers into the skin or to the fallback, so the caller must keep the skin alive while
// using it. recordedName gets the skin's own spelling, or the requested name when there is no such
// style, so a click request by that name still finds the button.
const GUIStyle& GuiSystem::ResolveStyle(const std::string& styleName, const GUIStyle& fallback,
                                        std::string* recordedName) {
  if (const GUIStyle* found = skin()->FindStyle(styleName)) {
    *recordedName = found->name;
    return *found;
  }
  // insert reports whether the name was new, which limits the warning to once per name, ignoring
  // case, although controls are drawn again in every pass.
  if (warnedStyles_.insert(Lower(styleName)).second) {
    Debug::LogWarning("GUI style \"" + styleName + "\" is not in the skin \"" + skin()->name +
                      "\"; the control's own style is used");
  }
  *recordedName = styleName;
  return fallback;
}

// Copies the placement and the current depth into the command, so later changes to the state do
// not affect it. The returned reference is meant to be filled in before anything else is appended,
// since growing the list can move its elements.
GuiDrawCommand& GuiSystem::Emit(GuiDrawCommand::Kind kind, const Placement& place) {
  GuiDrawCommand& c = drawList_.emplace_back();
  c.kind = kind;
  c.rect = place.rect;
  c.matrix = place.matrix;
  c.corners = Corners(place.matrix, place.rect);
  c.clipped = place.clipped;
  c.clip = place.clip;
  c.depth = state_.depth;
  return c;
}

void GuiSystem::EmitStyled(GuiDrawCommand::Kind kind, const Placement& place, const GUIStyle& style,
                           const GUIStyleState& look, const std::string& text) {
  GuiDrawCommand& c = Emit(kind, place);
  c.text = text;
  c.styleName = style.name;
  c.fontSize = style.effectiveFontSize();
  c.fontStyle = style.fontStyle;
  c.alignment = style.alignment;
  c.wordWrap = style.wordWrap;
  c.richText = style.richText;
  c.padding = style.padding;
  c.contentOffset = style.contentOffset;
  // The general colour tints both text and background, while contentColor affects just the text
  // and backgroundColor just the background.
  c.textColor = Faded(look.textColor * state_.color * state_.contentColor, state_.enabled);
  // A look without its own background uses the normal one, so a style that defines a single
  // background keeps it while hovered or held.
  c.texture = look.background ? look.background : style.normal.background;
  c.border = style.border;
  c.color = Faded(state_.color * state_.backgroundColor, state_.enabled);
}

// A control's picture keeps its aspect, is never enlarged, shrinks to fit
// the padded area and sits there as the style's alignment says.
void GuiSystem::EmitImage(const Placement& place, const GUIStyle& style,
                          const std::shared_ptr<Texture2D>& image) {
  Rect area = style.padding.Remove(place.rect);
  area.x += style.contentOffset.x;
  area.y += style.contentOffset.y;
  if (!(area.width > 0 && area.height > 0)) return;
  const float w0 = static_cast<float>(image->width()), h0 = static_cast<float>(image->height());
  // The 1.0 in the minimum stops enlargement. A 200x100 image in a 100x40 area gives min(1, 0.5,
  // 0.4) = 0.4 and is drawn at 80x40.
  const float k = std::min({1.0f, area.width / w0, area.height / h0});
  const float w = w0 * k, h = h0 * k;
  // The alignment value is read as a cell of a 3x3 grid counted row by row. Value 4 is column 1,
  // row 1, so half the spare space goes before the image on both axes; column 2 would put all the
  // spare width on its left.
  const int anchor = static_cast<int>(style.alignment);
  Placement sub = place;
  sub.rect = Rect(area.x + (area.width - w) * static_cast<float>(anchor % 3) / 2,
                  area.y + (area.height - h) * static_cast<float>(anchor / 3) / 2, w, h);
  GuiDrawCommand& c = Emit(GuiDrawCommand::Texture, sub);
  c.styleName = style.name;
  c.texture = image;
  c.color = Faded(state_.color * state_.contentColor, state_.enabled);
}

// Shared by the click and repeat buttons. It decides whether the control fires, records it, then
// draws it. A click needs a touch that both began and ended inside; a repeat button fires in each
// pass while a finger that began inside is down and inside.
bool GuiSystem::Control(const Rect& rect, const std::string& text,
                        const std::shared_ptr<Texture2D>& image, const GUIStyle& style,
                        const std::string& recordedName, bool repeat) {
  const Placement place = Place(rect);
  const bool enabled = state_.enabled;
  bool fired = false, held = false, hover = false;
  if (enabled) {
    for (PassTouch& t : touches_) {
      if (!place.Contains(t.position)) continue;
      const bool beganInside = place.Contains(t.begin);
      if (t.down) {
        hover = true;
        // A finger that slid in from elsewhere gives the hover look but does not press the
        // control. One that slides out and comes back presses it again, since its starting point
        // is unchanged.
        held = held || beganInside;
      }
      // The ended touch is used up, so that buttons drawn later under the
      // same finger do not fire as well.
      if (!repeat && !fired && t.ended && !t.consumed && beganInside) {
        fired = true;
        t.consumed = true;
      }
    }
    // Repeat buttons follow held and consume no touch, so the ended touch stays available to a
    // click button drawn later.
    if (repeat) fired = held;
  }

  const std::string key = Lower(recordedName);
  // Every control is counted, also a disabled or repeating one, so the numbering matches the order
  // of the records that FindLastPassButton walks.
  const int nth = ++buttonsPerStyle_[key];
  for (auto it = activeRequests_.begin(); it != activeRequests_.end(); ++it) {
    if (it->style == key && it->nth == nth) {
      // The request is used up even if the control is disabled, in which case it does not fire.
      // The loop has to stop here because erasing invalidates the iterator.
      activeRequests_.erase(it);
      fired = fired || enabled;
      break;
    }
  }

  GuiButtonRecord& record = buttons_.emplace_back();
  record.style = recordedName;
  record.text = text;
  record.rect = place.rect;
  record.corners = Corners(place.matrix, place.rect);
  record.order = static_cast<int>(buttons_.size()) - 1;
  record.enabled = enabled;
  record.repeat = repeat;

  // The look comes from real touches alone, so a requested click fires without showing the active
  // look.
  EmitStyled(GuiDrawCommand::Box, place, style,
             held ? style.active : (hover ? style.hover : style.normal), text);
  if (image) EmitImage(place, style, image);
  return fired;
}

// ---------------------------------------------------------------- facade

namespace {

// The service when a pass is running, else null: controls then do nothing.
GuiSystem* Pass() {
  GuiSystem* s = System();
  return s && s->passRunning() ? s : nullptr;
}

}  // namespace

std::shared_ptr<GUISkin> GUI::skin() {
  if (GuiSystem* s = System()) return s->skin();
  // Built on the first call without an engine and then reused, so repeated calls return the same
  // skin object.
  static const std::shared_ptr<GUISkin> idleDefault = GUISkin::MakeDefault();
  return IdleState().skin ? IdleState().skin : idleDefault;
}
// Setting null brings back the default skin, since skin() falls back when the state holds none.
void GUI::setSkin(std::shared_ptr<GUISkin> skin) { State().skin = std::move(skin); }
Color GUI::color() { return State().color; }
void GUI::setColor(Color c) { State().color = c; }
Color GUI::backgroundColor() { return State().backgroundColor; }
void GUI::setBackgroundColor(Color c) { State().backgroundColor = c; }
Color GUI::contentColor() { return State().contentColor; }
void GUI::setContentColor(Color c) { State().contentColor = c; }
int GUI::depth() { return State().depth; }
void GUI::setDepth(int depth) { State().depth = depth; }
bool GUI::enabled() { return State().enabled; }
void GUI::setEnabled(bool enabled) { State().enabled = enabled; }
GuiMatrix GUI::matrix() { return State().matrix; }
void GUI::setMatrix(const GuiMatrix& m) { State().matrix = m; }

void GUI::Label(const Rect& rect, const std::string& text) {
  if (GuiSystem* s = Pass()) Label(rect, text, s->skin()->label);
}
void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
  if (GuiSystem* s = Pass())
    s->EmitStyled(GuiDrawCommand::Label, s->Place(rect), style, style.normal, text);
}
void GUI::Label(const Rect& rect, const std::string& text, const std::string& styleName) {
  GuiSystem* s = Pass();
  if (!s) return;
  // ResolveStyle returns a reference into this skin, which the local copy keeps valid. The
  // recorded name goes unused because labels are not entered in the button records.
  const std::shared_ptr<GUISkin> skin = s->skin();  // kept alive through the call
  std::string recorded;
  Label(rect, text, s->ResolveStyle(styleName, skin->label, &recorded));
}

void GUI::Box(const Rect& rect, const std::string& text) {
  if (GuiSystem* s = Pass()) Box(rect, text, s->skin()->box);
}
void GUI::Box(const Rect& rect, const std::string& text, const GUIStyle& style) {
  if (GuiSystem* s = Pass())
    s->EmitStyled(GuiDrawCommand::Box, s->Place(rect), style, style.normal, text);
}
void GUI::Box(const Rect& rect, const std::string& text, const std::string& styleName) {
  GuiSystem* s = Pass();
  if (!s) return;
  const std::shared_ptr<GUISkin> skin = s->skin();
  std::string recorded;
  Box(rect, text, s->ResolveStyle(styleName, skin->box, &recorded));
}

bool GUI::Button(const Rect& rect, const std::string& text) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  return s->Control(rect, text, nullptr, skin->button, skin->button.name, false);
}
bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
  GuiSystem* s = Pass();
  // With a style object the record takes style.name, so that is the name a click request has to
  // use.
  return s && s->Control(rect, text, nullptr, style, style.name, false);
}
bool GUI::Button(const Rect& rect, const std::string& text, const std::string& styleName) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  std::string recorded;
  const GUIStyle& style = s->ResolveStyle(styleName, skin->button, &recorded);
  return s->Control(rect, text, nullptr, style, recorded, false);
}
bool GUI::Button(const Rect& rect, const std::shared_ptr<Texture2D>& image) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  // Control accepts a null image and then draws just the button's background.
  return s->Control(rect, "", image, skin->button, skin->button.name, false);
}
bool GUI::Button(const Rect& rect, const std::shared_ptr<Texture2D>& image, const GUIStyle& style) {
  GuiSystem* s = Pass();
  return s && s->Control(rect, "", image, style, style.name, false);
}
bool GUI::Button(const Rect& rect, const std::shared_ptr<Texture2D>& image,
                 const std::string& styleName) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  std::string recorded;
  const GUIStyle& style = s->ResolveStyle(styleName, skin->button, &recorded);
  return s->Control(rect, "", image, style, recorded, false);
}

bool GUI::RepeatButton(const Rect& rect, const std::string& text) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  return s->Control(rect, text, nullptr, skin->button, skin->button.name, true);
}
bool GUI::RepeatButton(const Rect& rect, const std::string& text, const GUIStyle& style) {
  GuiSystem* s = Pass();
  return s && s->Control(rect, text, nullptr, style, style.name, true);
}
bool GUI::RepeatButton(const Rect& rect, const std::string& text, const std::string& styleName) {
  GuiSystem* s = Pass();
  if (!s) return false;
  const std::shared_ptr<GUISkin> skin = s->skin();
  std::string recorded;
  const GUIStyle& style = s->ResolveStyle(styleName, skin->button, &recorded);
  return s->Control(rect, text, nullptr, style, recorded, true);
}
bool GUI::RepeatButton(const Rect& rect, const std::shared_ptr<Texture2D>& image,
                       const GUIStyle& style) {
  GuiSystem* s = Pass();
  return s && s->Control(rect, "", image, style, style.name, true);
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<Texture2D>& texture, ScaleMode mode,
                      bool alphaBlend) {
  GuiSystem* s = Pass();
  if (!s || !texture) return;
  // The mode is resolved here into a rect and a part of the texture, so that
  // a renderer only ever stretches a part over a rect.
  Rect r = rect, uv(0, 0, 1, 1);
  const float texAspect =
      static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  // A rectangle without area skips the fitting, which would otherwise divide by zero.
  if (mode != ScaleMode::StretchToFill && rect.width > 0 && rect.height > 0) {
    const float rectAspect = rect.width / rect.height;
    if (mode == ScaleMode::ScaleToFit) {
      // For a square texture in a 200x100 rectangle the aspects are 2 and 1, so the width becomes
      // 100 and x moves right by 50.
      if (rectAspect > texAspect) {
        r.width = rect.height * texAspect;
        r.x += (rect.width - r.width) / 2;
      } else {
        r.height = rect.width / texAspect;
        r.y += (rect.height - r.height) / 2;
      }
    } else if (rectAspect > texAspect) {  // ScaleAndCrop: cut the top and bottom
      // With the same square texture and 200x100 rectangle, uv.height is 0.5 and uv.y is 0.25: the
      // middle half of the texture fills the whole rectangle.
      uv.height = texAspect / rectAspect;
      uv.y = (1 - uv.height) / 2;
    } else {  // cut the sides
      uv.width = rectAspect / texAspect;
      uv.x = (1 - uv.width) / 2;
    }
  }
  GuiDrawCommand& c = s->Emit(GuiDrawCommand::Texture, s->Place(r));
  c.texture = texture;
  c.uv = uv;
  // Only the general colour tints a drawn texture; unlike controls, it does not fade when the GUI
  // is disabled.
  c.color = s->state_.color;
  c.alphaBlend = alphaBlend;
}

void GUI::DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture2D>& texture,
                                   const Rect& uv, bool alphaBlend) {
  GuiSystem* s = Pass();
  if (!s || !texture) return;
  GuiDrawCommand& c = s->Emit(GuiDrawCommand::Texture, s->Place(rect));
  c.texture = texture;
  // The caller's part of the texture is stretched over the rectangle as given, with no aspect
  // correction.
  c.uv = uv;
  c.color = s->state_.color;
  c.alphaBlend = alphaBlend;
}

// Place adds the enclosing group's offset, so nested offsets accumulate. A group at (100, 50)
// sized 200x200 holding one at (150, 0) sized 100x100 gives the inner offset (250, 50) and a clip
// 50 wide, from x 250 to 300.
void GUI::BeginGroup(const Rect& rect) {
  GuiSystem* s = Pass();
  if (!s) return;
  GuiState::Group g;
  const GuiSystem::Placement outer = s->Place(rect);
  g.offset = {outer.rect.x, outer.rect.y};
  g.clip = outer.clipped ? Intersect(outer.clip, outer.rect) : outer.rect;
  s->state_.groups.push_back(g);
}

void GUI::EndGroup() {
  GuiSystem* s = Pass();
  if (!s) return;
  if (s->state_.groups.empty()) {
    Debug::LogWarning("GUI: EndGroup without a matching BeginGroup");
    return;
  }
  // Removes just the offset and clip. The matrix, colours and enabled flag are not part of a
  // group, so changes made to them inside it remain.
  s->state_.groups.pop_back();
}

void GUIUtility::RotateAroundPivot(float angleDegrees, Vector2 pivot) {
  GuiState& st = State();
  // The pivot is given in group coordinates, but the matrix acts on rectangles that Place has
  // already shifted, so the pivot needs the same shift.
  if (!st.groups.empty()) pivot += st.groups.back().offset;
  // Read from right to left: the existing matrix acts first, then the pivot moves to the origin,
  // the rotation applies and the pivot moves back. The pivot is thus a point in the space the
  // existing matrix maps to.
  st.matrix = GuiMatrix::Translate(pivot) * GuiMatrix::Rotate(angleDegrees) *
              GuiMatrix::Translate(-pivot) * st.matrix;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
  GuiState& st = State();
  if (!st.groups.empty()) pivot += st.groups.back().offset;
  // Same order as for rotation. A scale of 2 around (100, 100) leaves the pivot in place and takes
  // (110, 100) to (120, 100).
  st.matrix = GuiMatrix::Translate(pivot) * GuiMatrix::Scale(scale) * GuiMatrix::Translate(-pivot) *
              st.matrix;
}

// Touch y is measured from the bottom of the screen and GUI y from the top. BeginPass converts
// touches with this before any hit test.
Vector2 GUIUtility::TouchToGUIPoint(Vector2 touchPosition) {
  return {touchPosition.x, static_cast<float>(Screen::height()) - touchPosition.y};
}

}  // namespace vantrel
