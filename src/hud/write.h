// Write: the HUD text writer of the driving screen, on the main camera.
//
// Mission controllers post messages through the ecrire... operations: a
// pause title, a timed intro, a result text, a centred alert line and a
// top-right objective with an optional arrow towards a target. Each posting
// is measured and placed once, on the first draw after it, and then only
// drawn; the first message of pause, intro and result that applies is the
// only thing drawn. Below them come the car-damage gauge, the objective
// and the status box of the older mission types. Instructions are typed
// letter by letter into a retained-mode text box.
//
// Every label is drawn with its own copy of its skin style, sized and
// coloured at layout. The skin's styles are shared by every component of a
// pass, so a label that set the shared style and drew through it later
// would come out in whatever size the last posting left there; and when an
// intro runs out the labels are laid out again, so that what shows next is
// measured for the size it is drawn in.
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "car/param2point.h"
#include "hud/typewriter.h"
#include "hud/wrong_way_alert.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"

namespace vantrel {

class Write : public Component {
 public:
  // The alert line's text while the car drives away from its objective.
  static constexpr const char* kWrongWayText = "!! Wrong Way !!";
  // Font sizes of the postings, before the screen's ratio.
  static constexpr int kPauseFontSize = 22;
  static constexpr int kIntroFontSize = 22;
  static constexpr int kMissionFontSize = 30;
  static constexpr int kTopLeftFontSize = 19;
  static constexpr int kLimitFontSize = 32;
  static constexpr int kLeftFontSize = 15;
  static constexpr int kLeft2FontSize = 13;

  // A message measured and placed for drawing.
  struct LaidOut {
    Rect rect;
    GUIStyle style;
  };
  // The two lines of the older mission types' status box; an empty first
  // line draws nothing.
  struct StatusLines {
    std::string first, second;
    Color firstColor = Color::white(), secondColor = Color::white();
  };

  int sizeTitre = 0;  // kept from the scene data; the writer does not use it
  std::string msgTopLeft, msgIntro, msgMission;
  Color colorTopLeft = Color::white();
  bool isPause = false;
  Rect labelRectTopLeft, labelRectIntro, labelRectMission, labelRectPause, labelRectLeft;
  Rect radarRectTopLeft{0, 2, 54, 54};
  bool hasFailedExplication = false;
  std::string failedExplication;
  float nextAvailableLeftY = 0;
  bool labelTopLeft = false, initLabelTopLeft = false, initLabelLeft = false, initPause = false;
  bool labelIntro = false, initLabelIntro = false, labelMission = false, initLabelMission = false;
  Color colorMission = Color::white();
  Color colorRouge{0.88f, 0, 0, 1};
  Color colorVert{0, 0.88f, 0, 1};
  std::shared_ptr<Texture2D> RadarTexture;
  bool hasRadar = false;
  Vector2 radarCenter{27, 27};
  Ref<Transform> radarTarget;
  Ref<Transform> radarFrom;
  Param2Point myParam2Point;
  float deltaIntro = 0;
  bool labelLimit = false;
  bool radarAlert = false;
  WrongWayAlert alert;    // beginCountAlert and activeAlert
  Typewriter typewriter;  // isInstruction, msgInstruction and the letter counters
  Ref<AudioSource> audioTypeWriter;
  Ref<GameObject> InstructionCanvas;
  Ref<Text> InstructionText;
  std::shared_ptr<Texture2D> JaugeDamage, JaugeArrest, JaugeFill, JaugeRightCurrent;
  float filldamageMax = 0, filldamageMin = 0;
  Rect rectTextureD, rectTextureFillD;
  std::string msgLimit;
  // The status lines for the mission type being played; the older mission
  // controllers set it. Unset, or for the drift tracks, there is no box.
  std::function<StatusLines(int missionType)> statusLines;

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  void ecrireTopLeft(const std::string& msg, int color, bool radar);
  void ecrireIntro(const std::string& msg, float time);
  void ecrireMission(const std::string& msg, bool color);
  void ecrireLimit(bool write, const std::string& msg);
  void ecrirePause();
  void clearPause();
  void Clear();
  void changeBeacon(Ref<Transform> t);
  void InstructionMsg(const std::string& msg, float time, float delay);
  void InstructionBegin();
  void InstructionEnd();

  // The box of a label of measured size `text` at the top right of a
  // screen `screenWidth` wide.
  static Rect TopRightBox(Vector2 text, float screenWidth, float widthRatio, float heightRatio);

  // What the last layout produced, for tests and the harness; null when
  // that message is not laid out.
  const LaidOut* laidOutTopLeft() const { return initLabelTopLeft ? &topLeft_ : nullptr; }
  const LaidOut* laidOutIntro() const { return initLabelIntro ? &intro_ : nullptr; }
  const LaidOut* laidOutMission() const { return initLabelMission ? &mission_ : nullptr; }
  const LaidOut* laidOutPause() const { return initPause ? &pause_ : nullptr; }
  // The text of the pause title as it is drawn now.
  static std::string PauseTitle();
  // Which message the last pass drew on top: "pause", "intro", "mission",
  // "hud" (the alert line, gauge, objective and status), or "" for none.
  const std::string& lastDrawn() const { return lastDrawn_; }

 private:
  LaidOut Layout(const std::string& text, int fontSize, Color color) const;
  // Marks every label for layout on the next draw.
  void InvalidateLayout();
  void UpdateRadar(float dt);
  void UpdateInstruction(float dt);
  void DrawLabel(const LaidOut& label, const std::string& text) const;
  void DrawDamageGauge();
  void DrawObjective();
  void DrawStatus();

  LaidOut topLeft_, intro_, mission_, pause_;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  bool introWasUp_ = false;
  std::string lastDrawn_;
};

}  // namespace vantrel
