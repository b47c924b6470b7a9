/*
 * Two commands change the HUD and two path roots read it back. CmdHud and CmdMinimap check the
 * words, find the Write or MapGui object and call it; they return an empty string on success and
 * otherwise a text that says what was wrong. ReadHud and ReadMinimap build a JSON tree from the
 * same kinds of object, and Member picks out the part that the path asks for. No state is kept
 * here between calls.
 */
#include "app/script_hud.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/script_paths.h"
#include "app/script_runner.h"
#include "hud/map_gui.h"
#include "hud/write.h"
#include "platform/core/object.h"
#include "state/config_fields.h"

namespace vantrel {

namespace {
using Words = std::vector<ScriptWord>;
using nlohmann::json;

json RectJson(const Rect& r) {
  return json::array(
      {FloatToJson(r.x), FloatToJson(r.y), FloatToJson(r.width), FloatToJson(r.height)});
}

json ColorJson(Color c) {
  return json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
}

// Accepts 0 to 1e6 and leaves out untouched on failure. std::stod throws when the text does not
// start with a number or the number is out of range, hence the catch.
bool ParseSeconds(const std::string& s, float& out) {
  try {
    size_t used = 0;
    const double v = std::stod(s, &used);
    // stod stops at the first character it cannot use: "5s" parses as 5 with used = 1, and the
    // size check rejects it. "inf" and "nan" parse too, so they need the isfinite test.
    if (used != s.size() || !std::isfinite(v) || v < 0 || v > 1e6) return false;
    out = static_cast<float>(v);
    return true;
  } catch (...) {
    return false;
  }
}

constexpr const char* kHudUsage =
    "usage: hud objective TEXT [white|red|green] | hud intro TEXT SECONDS | "
    "hud result TEXT [red] | hud instruction TEXT SECONDS DELAY | hud pause on|off | hud clear";

std::string CmdHud(ScriptRunner&, const std::string&, const Words& w) {
  if (w.size() < 2) return kHudUsage;
  Write* write = FindObjectOfType<Write>();
  if (!write) return "no HUD writer in this scene";
  const std::string& what = w[1].text;
  // w[0] is the command word, so three words mean no colour was given and white (0) stands. TEXT
  // is one ScriptWord; a message split over several words fails the size test and gets the usage
  // text.
  if (what == "objective" && (w.size() == 3 || w.size() == 4)) {
    int color = 0;
    if (w.size() == 4) {
      const std::string& c = w[3].text;
      if (c == "red")
        color = 1;
      else if (c == "green")
        color = 2;
      else if (c != "white")
        return "hud objective: the colour is white, red or green, not " + c;
    }
    write->ecrireTopLeft(w[2].text, color, false);
    return "";
  }
  if (what == "intro" && w.size() == 4) {
    float seconds = 0;
    if (!ParseSeconds(w[3].text, seconds)) return "hud intro: SECONDS is a number of seconds";
    write->ecrireIntro(w[2].text, seconds);
    return "";
  }
  if (what == "result" && (w.size() == 3 || (w.size() == 4 && w[3].text == "red"))) {
    write->ecrireMission(w[2].text, w.size() == 4);
    return "";
  }
  if (what == "instruction" && w.size() == 5) {
    float seconds = 0, delay = 0;
    // Both numbers are checked before the call, so a bad DELAY posts nothing.
    if (!ParseSeconds(w[3].text, seconds) || !ParseSeconds(w[4].text, delay))
      return "hud instruction: SECONDS and DELAY are numbers of seconds";
    write->InstructionMsg(w[2].text, seconds, delay);
    return "";
  }
  if (what == "pause" && w.size() == 3 && (w[2].text == "on" || w[2].text == "off")) {
    if (w[2].text == "on")
      write->ecrirePause();
    else
      write->clearPause();
    return "";
  }
  if (what == "clear" && w.size() == 2) {
    write->Clear();
    return "";
  }
  return kHudUsage;
}

std::string CmdMinimap(ScriptRunner&, const std::string&, const Words& w) {
  // Wrong words are answered before the map is looked up, so the usage text appears even in a
  // scene without a minimap.
  if (w.size() != 2 || (w[1].text != "show" && w[1].text != "hide"))
    return "usage: minimap show|hide";
  MapGui* map = FindObjectOfType<MapGui>();
  if (!map) return "no minimap in this scene";
  map->SetWholeMap(w[1].text == "show");
  return "";
}

// Tells three states apart: null when the message is not posted, text with a null rect when it is
// posted but has no layout, and text with rect, font size and colour once it is laid out.
json LabelJson(const Write::LaidOut* label, const std::string& text, bool posted) {
  if (!posted) return nullptr;
  json j = {{"text", text}};
  if (label) {
    j["rect"] = RectJson(label->rect);
    j["fontSize"] = label->style.fontSize;
    j["color"] = ColorJson(label->style.normal.textColor);
  } else {
    j["rect"] = nullptr;
  }
  return j;
}

// The intro counts as posted only while deltaIntro is above zero, even if its label flag is set.
json HudJson(const Write& w) {
  return {
      {"drawn", w.lastDrawn()},
      {"objective", LabelJson(w.laidOutTopLeft(), w.msgTopLeft, w.labelTopLeft)},
      {"intro", LabelJson(w.laidOutIntro(), w.msgIntro, w.labelIntro && w.deltaIntro > 0)},
      {"result", LabelJson(w.laidOutMission(), w.msgMission, w.labelMission)},
      {"pause", LabelJson(w.laidOutPause(), Write::PauseTitle(), w.isPause)},
      {"limit", w.labelLimit ? json(w.msgLimit) : json(nullptr)},
      {"instruction", {{"active", w.typewriter.isInstruction}, {"text", w.typewriter.shown()}}},
  };
}

// `rest` names a member, and a member of that with a further dot.
PathValue Member(const json& all, const std::string& root, const std::string& rest) {
  // An empty rest skips the loop and returns the whole tree. For "objective.text" the first turn
  // steps into "objective" and the second, finding no further dot, stops at "text". If the
  // objective is not posted, its value is null rather than an object, so the same path fails.
  const json* at = &all;
  size_t from = 0;
  // from may equal rest.size(): "objective." then looks up an empty key and fails instead of
  // passing as "objective".
  while (from <= rest.size() && !rest.empty()) {
    const size_t dot = rest.find('.', from);
    const std::string key = rest.substr(from, dot == std::string::npos ? dot : dot - from);
    if (!at->is_object() || !at->contains(key))
      return PathValue::Fail("no such path: " + root + "." + rest);
    at = &(*at)[key];
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return PathValue::Ok(*at);
}

PathValue ReadHud(const std::string& rest) {
  const Write* write = FindObjectOfType<Write>();
  if (!write) return PathValue::Fail("no HUD writer in this scene");
  return Member(HudJson(*write), "hud", rest);
}

// spots counts the non-null entries of allLevelPositions, so empty slots are left out.
json MinimapJson(const MapGui& m) {
  int spots = 0;
  for (const auto& s : m.allLevelPositions)
    if (s) ++spots;
  return {
      {"Step", m.Step},
      {"wholeMap", m.wholeMapShown()},
      {"rectMap", RectJson(m.rectMap)},
      {"rectMiniMap", RectJson(m.rectMiniMap)},
      {"rectMiniPlayer", RectJson(m.rectMiniPlayer)},
      {"wMiniMap", FloatToJson(m.wMiniMap)},
      {"wWholeMap", FloatToJson(m.wWholeMap)},
      {"currentW", FloatToJson(m.currentW)},
      {"spots", spots},
      {"picture", m.mapTarget && m.txtMap == m.mapTarget->readback ? "rendered" : "stand-in"},
      {"target",
       [&m]() -> json {
         // box is used only when TargetBox returns true; otherwise target reads as null.
         Rect box;
         return m.TargetBox(box) ? RectJson(box) : json(nullptr);
       }()},
  };
}

PathValue ReadMinimap(const std::string& rest) {
  const MapGui* map = FindObjectOfType<MapGui>();
  if (!map) return PathValue::Fail("no minimap in this scene");
  return Member(MinimapJson(*map), "minimap", rest);
}
}  // namespace

void RegisterHudScriptCommands() {
  ScriptRunner::RegisterCommand("hud", CmdHud);
  ScriptRunner::RegisterCommand("minimap", CmdMinimap);
  RegisterPathRoot("hud", ReadHud);
  RegisterPathRoot("minimap", ReadMinimap);
}

}  // namespace vantrel
