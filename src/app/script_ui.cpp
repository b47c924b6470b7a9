/*
 * Lets a script press widgets and read the state of the user interface. Widgets are addressed by
 * slash-separated paths, which FindWidget resolves anew for each command or read. Presses go in as
 * touches at the widget's centre, with frames run after them, so they take the same way through
 * the input as a player's finger. Buttons of the GUI system are addressed by style and number
 * instead, based on what its last pass drew.
 */
#include "app/script_ui.h"

#include <map>
#include <sstream>

#include "app/script_paths.h"
#include "app/script_runner.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/services/ad_service.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui.h"
#include "state/config_fields.h"

namespace vantrel {

namespace {
using Words = std::vector<ScriptWord>;

// Fingers of the harness's own presses, one per widget path, well above
// the fingers a script's `touch` uses.
int FingerFor(const std::string& path) {
  // A path keeps its finger for the life of the process, so a later `up` ends the touch that
  // `down` began on the same path.
  static std::map<std::string, int> fingers;
  auto it = fingers.find(path);
  if (it != fingers.end()) return it->second;
  // Gives the numbers 20 to 79 in order of first use. The 61st path gets 60 % 60 = 0 and so shares
  // finger 20 with the first one.
  const int id = 20 + static_cast<int>(fingers.size() % 60);
  fingers[path] = id;
  return id;
}

GameObject* FindRoot(const std::string& name) {
  // A live panel takes precedence over an ordinary object of the same name.
  if (BasePanel* panel = UIManager::instance().LivePanel(name)) return &panel->gameObject();
  GameObject* found = nullptr;
  if (Engine* e = Engine::current())
    e->ForEachLiveObject([&](GameObject& go) {
      // The walk is not cut short, so the test on `found` is what keeps the first match instead of
      // the last.
      if (!found && go.name() == name) found = &go;
    });
  return found;
}

// Prefers a text on the object itself, then one on its child named `Text`, as buttons carry their
// label. Null if neither is there.
Text* LabelOf(GameObject& go) {
  if (auto* t = go.GetComponent<Text>()) return t;
  if (Transform* label = go.transform().Find("Text"))
    return label->gameObject().GetComponent<Text>();
  return nullptr;
}

// A press must reach the widget: it must be shown, interactable, and not
// covered by another raycast target.
std::string CheckPressable(GameObject& go, const std::string& path, bool needInteractable) {
  if (!go.activeInHierarchy()) return "widget not active: " + path;
  auto* selectable = go.GetComponent<Selectable>();
  if (needInteractable && selectable && !selectable->IsInteractable())
    return "widget not interactable: " + path;
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) return "not a UI widget: " + path;
  // Only the centre is tested, the same point that Press touches. A hit on a child, such as a
  // button's label, counts as reaching the widget.
  GameObject* hit = EventSystem::current()->RaycastTop(rt->ScreenCenter());
  if (!hit || !hit->transform().IsChildOf(go.transform()))
    return "widget " + path + " is covered by " + (hit ? hit->name() : std::string("nothing"));
  return {};
}

// A click is both halves, `down` and `up` one each. Only the down half is checked: a finger must
// be able to lift even if the widget was disabled or covered in the meantime. The path still has
// to resolve, so `up` fails once the widget is gone.
std::string Press(ScriptRunner& r, const std::string& path, bool down, bool up) {
  std::string error;
  GameObject* go = FindWidget(path, error);
  if (!go) return error;
  if (down) {
    error = CheckPressable(*go, path, true);
    if (!error.empty()) return error;
  }
  // The centre is taken before any frame runs, because the press may destroy the widget; `go` is
  // not used after this. The zero fallback can only apply to `up`, since CheckPressable demands a
  // RectTransform for `down`.
  const Vector2 centre = go->GetComponent<RectTransform>()
                             ? go->GetComponent<RectTransform>()->ScreenCenter()
                             : Vector2::zero();
  InputState& input = r.session().engine().input();
  const int finger = FingerFor(path);
  if (down) {
    input.InjectTouch(finger, TouchPhase::Began, centre);
    // This frame lets the game see the touch begin before it ends.
    r.Frames(1);
  }
  if (up) {
    input.InjectTouch(finger, TouchPhase::Ended, centre);
    r.Frames(1);
  }
  return {};
}

PathValue ReadWidget(const std::string& path) {
  std::string error;
  GameObject* go = FindWidget(path, error);
  if (!go) return PathValue::Fail(error);
  // These keys are present for every widget, and null means that it has no such part, so a script
  // can test for absence without an error.
  nlohmann::json j = {{"active", go->activeInHierarchy()},
                      {"text", nullptr},
                      {"interactable", nullptr},
                      {"fill", nullptr},
                      {"value", nullptr},
                      {"isOn", nullptr}};
  if (Text* t = LabelOf(*go)) j["text"] = t->text;
  // Joins the widget's own flag with that of the groups around it; either can switch it off.
  if (auto* s = go->GetComponent<Selectable>())
    j["interactable"] = s->interactable && GroupInteractable(*go);
  // The fill amount is given only for images of the filled type; for other types it stays null.
  if (auto* image = go->GetComponent<Image>(); image && image->type == Image::Type::Filled)
    j["fill"] = FloatToJson(image->fillAmount);
  if (auto* slider = go->GetComponent<Slider>()) j["value"] = FloatToJson(slider->value());
  if (auto* toggle = go->GetComponent<Toggle>()) j["isOn"] = toggle->isOn();
  return PathValue::Ok(j);
}

PathValue ReadPanel(const std::string& type) {
  if (type.empty()) return PathValue::Fail("panel. needs a panel type");
  // A panel that does not exist is a valid answer, not a failure, so a script can check that one
  // has closed.
  BasePanel* panel = UIManager::instance().LivePanel(type);
  return PathValue::Ok({{"live", panel != nullptr},
                        {"active", panel != nullptr && panel->gameObject().activeInHierarchy()}});
}

// Needs a running engine, as the pointer is used without a test.
AdService& Ads() { return Engine::current()->service<AdService>(); }
}  // namespace

// Empty parts are dropped, so `A//B` equals `A/B`. The first part names a panel or object, and
// each further part is looked up below the one before it. On null, `error` says which step failed.
GameObject* FindWidget(const std::string& path, std::string& error) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');)
    if (!part.empty()) parts.push_back(part);
  if (parts.empty()) {
    error = "widget path is empty";
    return nullptr;
  }
  GameObject* current = FindRoot(parts[0]);
  if (!current) {
    error = "no live panel or object named " + parts[0];
    return nullptr;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    current = ui::FindDescendant(*current, parts[i]);
    if (!current) {
      error = "widget not found: " + path;
      return nullptr;
    }
  }
  return current;
}

void RegisterUiScriptCommands() {
  ScriptRunner::RegisterCommand("click", [](ScriptRunner& r, const std::string&, const Words& w) {
    // The usage text is made a std::string because a lambda without a declared return type needs
    // the same type in each return.
    if (w.size() != 2) return std::string("usage: click PATH");
    return Press(r, w[1].text, true, true);
  });
  ScriptRunner::RegisterCommand("down", [](ScriptRunner& r, const std::string&, const Words& w) {
    if (w.size() != 2) return std::string("usage: down PATH");
    return Press(r, w[1].text, true, false);
  });
  ScriptRunner::RegisterCommand("up", [](ScriptRunner& r, const std::string&, const Words& w) {
    if (w.size() != 2) return std::string("usage: up PATH");
    return Press(r, w[1].text, false, true);
  });
  ScriptRunner::RegisterCommand("gui", [](ScriptRunner& r, const std::string&, const Words& w) {
    int nth = 1;
    if (w.size() == 3) {
      try {
        nth = std::stoi(w[2].text);
      } catch (...) {
        // Anything that is not a number becomes 0, which the check below turns into the usage
        // text, since buttons count from 1.
        nth = 0;
      }
    }
    if (w.size() < 2 || w.size() > 3 || nth < 1) return std::string("usage: gui STYLE [N]");
    GuiSystem& gui = r.session().engine().service<GuiSystem>();
    if (!gui.FindLastPassButton(w[1].text, nth))
      return "no button " + std::to_string(nth) + " of style " + w[1].text +
             " in the last GUI pass";
    // The click is only requested here; the frame that follows gives the GUI a pass in which to
    // carry it out.
    gui.RequestClick(w[1].text, nth);
    r.Frames(1);
    return std::string();
  });
  ScriptRunner::RegisterCommand("ads", [](ScriptRunner&, const std::string&, const Words& w) {
    if (w.size() != 2 || (w[1].text != "grant" && w[1].text != "deny"))
      return std::string("usage: ads grant|deny");
    Ads().SetScriptPolicy(w[1].text == "grant");
    return std::string();
  });
  // How many buttons of a skin style the last GUI pass drew: 0 when the
  // screen shows none.
  RegisterPathRoot("gui", [](const std::string& style) {
    if (style.empty()) return PathValue::Fail("gui. needs a style name");
    Engine* engine = Engine::current();
    if (!engine) return PathValue::Fail("no engine runs");
    const GuiSystem& gui = engine->service<GuiSystem>();
    // Asks for button 1, 2, 3 and so on until one is missing: with three drawn, the fourth lookup
    // fails and the count is 3.
    int count = 0;
    while (gui.FindLastPassButton(style, count + 1)) ++count;
    return PathValue::Ok(count);
  });
  RegisterPathRoot("panel", ReadPanel);
  RegisterPathRoot("widget", ReadWidget);
  RegisterPathRoot("ads", [](const std::string& rest) {
    if (!rest.empty()) return PathValue::Fail("no such path: ads." + rest);
    nlohmann::json all = nlohmann::json::array();
    for (auto& message : Ads().TakeRecorded()) all.push_back(message);
    return PathValue::Ok(all);
  });
}

}  // namespace vantrel
