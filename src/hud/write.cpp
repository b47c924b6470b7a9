/*
 * Keeps the posted messages, lays each out when it is first drawn and draws them in order of
 * precedence. The ecrire methods store text and clear an init flag; OnGUI sees the cleared flag,
 * calls Layout and reuses the result until the flag is cleared again. Update runs the clocks: the
 * intro's countdown, the radar angle with its wrong-way alert, and the typewriter, whose flags it
 * turns into changes of the text box and the sound. InvalidateLayout ties these together by
 * dropping every layout when the screen size changes or an intro ends.
 */
#include "hud/write.h"

#include <algorithm>

#include "hud/label_measure.h"
#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "state/config.h"

namespace vantrel {

namespace {
constexpr const char* kLabelStyle = "GameLabelTopLeft";
constexpr const char* kLimitStyle = "GameLabelLimit";
constexpr const char* kLeftStyle = "GameLabelLeft";
constexpr const char* kLeft2Style = "GameLabelLeft2";

// The arrow's box and pivot, and the gauge's proportions, before the
// screen's ratio.
constexpr Rect kRadarRect{0, 2, 54, 54};
constexpr Vector2 kRadarCenter{27, 27};
constexpr float kGaugeWidth = 256 * 0.57f;
constexpr float kGaugeHeight = 50 * 0.54f;
constexpr float kFillMax = 247.0f / 256;
constexpr float kFillMin = 58.0f / 256;

int Scaled(float n) { return Mathf::RoundToInt(n * Config::WidthRatio); }

// Returns a copy that callers may resize and recolour. A style the skin lacks is replaced by the
// plain label under the requested name, so the text still shows.
GUIStyle StyleFromSkin(const char* name) {
  const std::shared_ptr<GUISkin> skin = Config::guiskin ? Config::guiskin : GUI::skin();
  if (const GUIStyle* style = skin->FindStyle(name)) return *style;
  GUIStyle fallback = skin->label;
  fallback.name = name;
  return fallback;
}
}  // namespace

void Write::Awake() {
  colorRouge = Color(0.88f, 0, 0, 1);
  colorVert = Color(0, 0.88f, 0, 1);
  if (!RadarTexture) RadarTexture = Resources::Load<Texture2D>("img/fleche");
  labelRectTopLeft = labelRectIntro = labelRectMission = labelRectPause = labelRectLeft = Rect();
  colorTopLeft = Color::white();
  isPause = false;
  typewriter.End();
  if (GameObject* box = InstructionCanvas.get()) box->SetActive(false);
  JaugeRightCurrent = JaugeDamage;
  InvalidateLayout();
}

// Also rebuilds the arrow and gauge rectangles from their unscaled constants, which keeps repeated
// calls from scaling twice. It reads Config::WidthRatio, so the ratio must already fit the current
// screen. The recorded size is what OnGUI compares against.
void Write::InvalidateLayout() {
  initLabelTopLeft = initLabelIntro = initLabelMission = initPause = initLabelLeft = false;
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();
  const float r = Config::WidthRatio;
  radarRectTopLeft =
      Rect(kRadarRect.x * r, kRadarRect.y * r, kRadarRect.width * r, kRadarRect.height * r);
  radarCenter = Vector2(kRadarCenter.x * r, kRadarCenter.y * r);
  const float g = kGaugeWidth * r;
  filldamageMax = kFillMax * g;
  filldamageMin = kFillMin * g;
  rectTextureD = Rect(static_cast<float>(Screen::width()) - g, 0, g, kGaugeHeight * r);
  rectTextureFillD = Rect(rectTextureD.x + filldamageMin, 0, 0, rectTextureD.height);
}

// The box ends at the screen's right edge and includes the margin. Text of 100 by 20 on an 800
// wide screen at ratios of 1 gives x 690, y 12, width 110 and height 24.
Rect Write::TopRightBox(Vector2 text, float screenWidth, float widthRatio, float heightRatio) {
  const float margin = static_cast<float>(Mathf::RoundToInt(10 * widthRatio));
  return Rect(screenWidth - (text.x + margin), 12 * heightRatio, text.x + margin,
              text.y + 4 * widthRatio);
}

Write::LaidOut Write::Layout(const std::string& text, int fontSize, Color color) const {
  LaidOut out;
  out.style = StyleFromSkin(kLabelStyle);
  out.style.fontSize = Scaled(static_cast<float>(fontSize));
  // Rounded the same way as the margin in TopRightBox, so the padding takes up just the extra
  // width and the text keeps its measured room.
  out.style.padding.right = Scaled(10);
  out.style.normal.textColor = color;
  const Vector2 size = MeasureLabel(text, out.style.fontSize, out.style.richText);
  out.rect = TopRightBox(size, static_cast<float>(Screen::width()), Config::WidthRatio,
                         Config::HeightRatio);
  return out;
}

std::string Write::PauseTitle() {
  if (Config::MissionStep != Config::mstepNone && Config::currentMISSION)
    return "Pause : Mission " + std::to_string(Config::currentMISSION->Id);
  return "Pause";
}

// ---------------------------------------------------------------- postings

void Write::ecrireTopLeft(const std::string& msg, int color, bool radar) {
  radarAlert = Config::currentMISSION && Config::currentMISSION->Type == Config::typeRace;
  hasRadar = radar;
  if (GameObject* beacon = GameObject::Find("Beacon")) radarTarget = &beacon->transform();
  msgTopLeft = msg;
  if (color == 0) colorTopLeft = Color::white();
  if (color == 1) colorTopLeft = colorRouge;
  if (color == 2) colorTopLeft = colorVert;
  labelTopLeft = true;
  initLabelTopLeft = false;
}

// A zero or negative time leaves deltaIntro at 0, so such an intro is never drawn.
void Write::ecrireIntro(const std::string& msg, float time) {
  msgIntro = msg;
  deltaIntro = std::max(0.0f, time);
  labelIntro = true;
  initLabelIntro = false;
}

// A result replaces a running instruction, so its box and sound are ended first. The failure
// explanation is added as a second line whenever its flag is set, whatever the colour.
void Write::ecrireMission(const std::string& msg, bool color) {
  InstructionEnd();
  colorMission = color ? colorRouge : Color::white();
  msgMission = hasFailedExplication ? msg + "\n" + failedExplication : msg;
  labelMission = true;
  initLabelMission = false;
}

void Write::ecrireLimit(bool write, const std::string& msg) {
  msgLimit = msg;
  labelLimit = write;
}

void Write::ecrirePause() {
  isPause = true;
  initPause = false;
}

// The labels the pause covered are measured again on their next draw.
void Write::clearPause() {
  isPause = false;
  initLabelMission = false;
  initLabelTopLeft = false;
}

// Leaves isPause alone, so a pause title that is up survives a clear.
void Write::Clear() {
  labelTopLeft = labelIntro = labelMission = labelLimit = false;
  deltaIntro = 0;
  radarAlert = false;
  alert.Reset();
  msgLimit.clear();
  InstructionEnd();
}

// Lasts until the next ecrireTopLeft that finds a "Beacon", which sets the target again.
void Write::changeBeacon(Ref<Transform> t) { radarTarget = t; }

void Write::InstructionMsg(const std::string& msg, float time, float delay) {
  typewriter.Post(msg, time, delay);
  // The old text has to be wiped by hand: the typewriter starts from an empty string and reports
  // no change until its first letter, so the box would show the last instruction during the delay.
  if (Text* text = InstructionText.get()) text->text.clear();
  if (GameObject* box = InstructionCanvas.get()) box->SetActive(true);
}

// Shows no box yet, but the typing state alone already keeps OnGUI from drawing the gauge,
// objective and status.
void Write::InstructionBegin() { typewriter.Begin(); }

void Write::InstructionEnd() {
  typewriter.End();
  if (GameObject* box = InstructionCanvas.get()) box->SetActive(false);
  // A sound left running would type on over an empty box.
  if (AudioSource* sound = audioTypeWriter.get(); sound && sound->isPlaying()) sound->Stop();
}

// ---------------------------------------------------------------- frame

void Write::Update() {
  const float dt = Time::deltaTime();
  deltaIntro = std::max(0.0f, deltaIntro - dt);
  // labelIntro stays set after the time is up, so the countdown has to be tested with it. The
  // comparison with introWasUp_ catches the one frame in which the intro goes away.
  const bool introUp = labelIntro && deltaIntro > 0;
  // What shows once the intro is gone is laid out again: its size and
  // colour must be its own, not the intro's.
  if (introWasUp_ && !introUp) InvalidateLayout();
  introWasUp_ = introUp;
  UpdateRadar(dt);
  UpdateInstruction(dt);
}

void Write::UpdateRadar(float dt) {
  if (!hasRadar || !radarTarget) return;
  // The player may appear later than this component, so the search is repeated until it succeeds
  // and the result is then kept.
  if (!radarFrom)
    if (GameObject* player = GameObject::Find("Player")) radarFrom = &player->transform();
  Transform* from = radarFrom.get();
  if (!from) return;
  myParam2Point.calculParam(from->position(), radarTarget->position(), from->eulerAngles().y);
  if (radarAlert && Config::Step == Config::stepInGame) {
    alert.Update(myParam2Point.angleXZ, dt);
    // Shares the line with ecrireLimit: while a race is being played this overwrites labelLimit on
    // each update, switching the line off as well as on.
    labelLimit = alert.activeAlert;
    if (alert.activeAlert) msgLimit = kWrongWayText;
  }
}

void Write::UpdateInstruction(float dt) {
  AudioSource* sound = audioTypeWriter.get();
  // Without an audio source the sound counts as silent, and typing goes on without it.
  const Typewriter::Frame frame = typewriter.Advance(dt, sound && sound->isPlaying());
  if (frame.textChanged)
    if (Text* text = InstructionText.get()) text->text = typewriter.shown();
  if (sound && frame.startSound) sound->Play();
  if (sound && frame.stopSound) sound->Stop();
  if (frame.ended)
    if (GameObject* box = InstructionCanvas.get()) box->SetActive(false);
}

// ---------------------------------------------------------------- drawing

void Write::DrawLabel(const LaidOut& label, const std::string& text) const {
  GUI::Label(label.rect, text, label.style);
}

void Write::OnGUI() {
  GUI::setSkin(Config::guiskin);
  if (Screen::width() != laidOutWidth_ || Screen::height() != laidOutHeight_) InvalidateLayout();
  lastDrawn_.clear();

  // Pause, intro and result each end the pass, so the first that applies hides everything below
  // it.
  if (isPause) {
    if (!initPause) {
      pause_ = Layout(PauseTitle(), kPauseFontSize, Color::white());
      labelRectPause = pause_.rect;
      initPause = true;
    }
    DrawLabel(pause_, PauseTitle());
    lastDrawn_ = "pause";
    return;
  }
  if (labelIntro && deltaIntro > 0) {
    if (!initLabelIntro) {
      intro_ = Layout(msgIntro, kIntroFontSize, Color::white());
      labelRectIntro = intro_.rect;
      initLabelIntro = true;
    }
    DrawLabel(intro_, msgIntro);
    lastDrawn_ = "intro";
    return;
  }
  if (labelMission) {
    if (!initLabelMission) {
      mission_ = Layout(msgMission, kMissionFontSize, colorMission);
      labelRectMission = mission_.rect;
      initLabelMission = true;
    }
    DrawLabel(mission_, msgMission);
    lastDrawn_ = "mission";
    return;
  }

  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Drawn ahead of the check below, so the alert line shows even while typing, during the intro
  // camera or with the GUI switched off.
  if (labelLimit) {
    GUIStyle style = StyleFromSkin(kLimitStyle);
    style.fontSize = Scaled(kLimitFontSize);
    GUI::Label(Rect(0, 0.15f * h, w, 50 * Config::WidthRatio), msgLimit, style);
    lastDrawn_ = "hud";
  }
  if (typewriter.isInstruction || Config::Step == Config::stepIntroCam || !Config::showGUI) return;
  if (Config::ShowCarDamage) DrawDamageGauge();
  if (labelTopLeft) DrawObjective();
  DrawStatus();
}

void Write::DrawDamageGauge() {
  // labelRectLeft is filled by DrawStatus, which OnGUI calls after this, so the gauge hangs below
  // the box as the previous pass left it.
  const float y =
      labelRectLeft.y + labelRectLeft.height + 8 * Config::WidthRatio + nextAvailableLeftY;
  rectTextureD.y = y;
  rectTextureFillD.y = y;
  // Damage outside 0 to 1 is clamped. At a ratio of 1 the full bar is (247 - 58) * 0.57 = 107.73
  // wide, so damage of 0.5 draws about 53.9.
  rectTextureFillD.width = (filldamageMax - filldamageMin) * Mathf::Clamp01(Config::CarDamage);
  // The right end stays fixed and the bar grows to the left, so x has to be worked out after the
  // width.
  rectTextureFillD.x = static_cast<float>(Screen::width()) - filldamageMin - rectTextureFillD.width;
  if (JaugeFill) GUI::DrawTexture(rectTextureFillD, JaugeFill);
  if (JaugeRightCurrent) GUI::DrawTexture(rectTextureD, JaugeRightCurrent);
  lastDrawn_ = "hud";
}

void Write::DrawObjective() {
  if (!initLabelTopLeft) {
    topLeft_ = Layout(msgTopLeft, kTopLeftFontSize, colorTopLeft);
    labelRectTopLeft = topLeft_.rect;
    // The arrow overlaps the label's box by a tenth of its own width: 54 wide beside a label at
    // 690, it starts at 641.4.
    if (hasRadar) radarRectTopLeft.x = labelRectTopLeft.x - 0.9f * radarRectTopLeft.width;
    initLabelTopLeft = true;
  }
  DrawLabel(topLeft_, msgTopLeft);
  lastDrawn_ = "hud";
  if (!hasRadar || !radarTarget || !RadarTexture) return;
  // The rotation acts on the whole GUI matrix, so the old one is put back or whatever is drawn
  // next would turn with the arrow.
  const GuiMatrix saved = GUI::matrix();
  GUIUtility::RotateAroundPivot(myParam2Point.angleXZ, Vector2(radarRectTopLeft.x + radarCenter.x,
                                                               radarRectTopLeft.y + radarCenter.y));
  GUI::DrawTexture(radarRectTopLeft, RadarTexture);
  GUI::setMatrix(saved);
}

// Measured on every pass instead of once, because the callback may return different text each
// time.
void Write::DrawStatus() {
  if (Config::MissionStep != Config::mstepInGame || !statusLines || !Config::currentMISSION) return;
  const int type = Config::currentMISSION->Type;
  if (type == Config::typeTrackDrift) return;
  const StatusLines lines = statusLines(type);
  if (lines.first.empty()) return;
  GUIStyle first = StyleFromSkin(kLeftStyle);
  first.fontSize = Scaled(kLeftFontSize);
  first.normal.textColor = lines.firstColor;
  GUIStyle second = StyleFromSkin(kLeft2Style);
  second.fontSize = Scaled(kLeft2FontSize);
  second.normal.textColor = lines.secondColor;
  const Vector2 a = MeasureLabel(lines.first, first.fontSize, first.richText);
  const Vector2 b = lines.second.empty()
                        ? Vector2()
                        : MeasureLabel(lines.second, second.fontSize, second.richText);
  // Both lines share the wider one's width plus a margin, so they start at the same x: widths of
  // 90 and 60 give a box of 100 at a ratio of 1.
  const float width = std::max(a.x, b.x) + 10 * Config::WidthRatio;
  labelRectLeft = Rect(static_cast<float>(Screen::width()) - width,
                       labelRectTopLeft.yMax() + 6 * Config::HeightRatio, width, a.y);
  initLabelLeft = true;
  GUI::Label(labelRectLeft, lines.first, first);
  if (!lines.second.empty())
    GUI::Label(Rect(labelRectLeft.x, labelRectLeft.y + labelRectLeft.height + Config::WidthRatio,
                    width, b.y),
               lines.second, second);
  lastDrawn_ = "hud";
}

}  // namespace vantrel
