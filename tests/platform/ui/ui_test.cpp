// The retained-mode UI: layout, rich text, pointer routing, draw order.
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Every test gets a 1600 x 960 screen with a canvas designed for 800 x 480, so one canvas unit is
// two screen pixels. Layout calls take canvas units, while touches and world corners are in
// pixels. That is why a 100 unit button ends at pixel 200.
class UiTest : public EngineFixture {
 protected:
  void SetUp() override {
    Screen::SetResolution(1600, 960, 160);
    canvasObject = CreateUIObject("Canvas", nullptr);
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {800, 480};
  }

  // Anchor and pivot are both the bottom-left corner, so pos is where the button's lower left
  // corner sits inside its parent, in canvas units. Without a parent it goes straight under the
  // canvas, and a later call then gives a later sibling, drawn and hit on top of earlier ones. The
  // Image gives the pointer something to hit and the draw list something to draw.
  Button* MakeButton(const std::string& name, Vector2 pos, Vector2 size,
                     Transform* parent = nullptr) {
    GameObject* go = CreateUIObject(name, parent ? parent : &canvasObject->transform());
    go->GetComponent<RectTransform>()->Place({0, 0}, pos, size, {0, 0});
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }
  // Takes screen pixels, not canvas units. Press and release are injected in separate frames, so
  // that each phase is handled by its own frame.
  void Tap(Vector2 p, int finger = 0) {
    engine.input().InjectTouch(finger, TouchPhase::Began, p);
    engine.RunFrame(1.0f / 60);
    engine.input().InjectTouch(finger, TouchPhase::Ended, p);
    engine.RunFrame(1.0f / 60);
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UiTest, LayoutPlacesRectanglesByAnchorsPivotAndTransform) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(canvas->size(), Vector2(800, 480));

  // The panel fills the canvas, so the box anchored at its middle is measured from canvas point
  // (400, 240).
  GameObject* panel = CreateUIObject("panel", &canvasObject->transform());
  panel->GetComponent<RectTransform>()->Stretch();
  GameObject* box = CreateUIObject("box", &panel->transform());
  auto* rt = box->GetComponent<RectTransform>();
  rt->Place({0.5f, 0.5f}, {100, 0}, {100, 50});
  Vector2 c[4];
  rt->GetWorldCorners(c);
  EXPECT_EQ(c[0], Vector2(900, 430));  // (400+100-50)*2, (240-25)*2
  EXPECT_EQ(c[2], Vector2(1100, 530));

  // Offsets move the edges without moving the others.
  rt->setOffsetMin(rt->offsetMin() + Vector2(-10, 0));
  // The left edge goes from canvas x 450 to 440, which is pixel 880, while the right edge stays at
  // 550, pixel 1100. The box is now 110 units or 220 pixels wide.
  rt->GetWorldCorners(c);
  EXPECT_EQ(c[0].x, 880);
  EXPECT_EQ(c[2].x, 1100);

  // The Transform scales and moves about the pivot.
  box->transform().setLocalScale({2, 2, 1});
  box->transform().setLocalPosition({0, -100, 0});
  // The pivot is in the middle of the box, so doubling the scale leaves the centre at x 990. The
  // local position is in canvas units too: -100 lowers the centre by 200 pixels, from 480 to 280.
  EXPECT_NEAR(rt->ScreenCenter().x, (880 + 1100) / 2.0f, 1e-3);
  EXPECT_NEAR(rt->ScreenCenter().y, 480 - 200, 1e-3);
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 2 * 220, 1e-3);
}

TEST_F(UiTest, TheTopmostTargetTakesTheTouchAndClicksNeedTheReleaseOverIt) {
  // The first button covers pixels 0 to 400 on both axes and the second 100 to 300. Pixel (200,
  // 200) is therefore over both, and (40, 40) only over the first.
  int under = 0, over = 0;
  MakeButton("under", {0, 0}, {200, 200})->onClick.AddListener([&] { ++under; });
  Button* top = MakeButton("over", {50, 50}, {100, 100});
  top->onClick.AddListener([&] { ++over; });

  Tap({200, 200});  // canvas (100, 100): both, the later sibling is on top
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap({40, 40});
  EXPECT_EQ(under, 1);

  // Pressed on one, released on another: no click.
  engine.input().InjectTouch(0, TouchPhase::Began, {200, 200});
  engine.RunFrame(1.0f / 60);
  engine.input().InjectTouch(0, TouchPhase::Ended, {20, 20});
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);

  // A switched-off button takes the touch but does nothing; a group that
  // lets raycasts through hands the touch to what is under it.
  top->interactable = false;
  Tap({200, 200});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  top->interactable = true;
  top->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap({200, 200});
  EXPECT_EQ(under, 2);
  // The selection went to the button that really received the press, not to the one drawn above
  // it.
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), GameObject::Find("under"));
}

// Records the order in which pointer callbacks arrive, so a test can compare the whole sequence at
// once. It is no Selectable, which also makes it a stand-alone handler for the interactable test
// below.
struct PointerLog : Component,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerEnterHandler,
                    IPointerExitHandler {
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
};

TEST_F(UiTest, PointerEventsReachHandlersAboveTheHitAndDownIsPairedWithUp) {
  Button* button = MakeButton("button", {0, 0}, {100, 100});
  auto* log = button->gameObject().AddComponent<PointerLog>();
  // The label is hit but the handlers are on the button above it.
  GameObject* label = CreateUIObject("label", &button->transform());
  label->GetComponent<RectTransform>()->Stretch();
  // Text lets rays through unless told otherwise. Without this flag the button's own Image would
  // be hit and the walk from the label up to its parent would go untested.
  label->AddComponent<Text>()->raycastTarget = true;

  engine.input().InjectTouch(3, TouchPhase::Began, {50, 50});
  engine.RunFrame(1.0f / 60);
  // The button ends at pixel 200, so (500, 500) is well outside. The exit comes with this move,
  // while the finger is still down.
  engine.input().InjectTouch(3, TouchPhase::Moved, {500, 500});
  engine.RunFrame(1.0f / 60);
  engine.input().InjectTouch(3, TouchPhase::Ended, {500, 500});
  engine.RunFrame(1.0f / 60);
  // The up still reaches the object that got the down, although the finger had left it. A widget
  // that holds state between the two can therefore rely on being released.
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(UiTest, PointerOverInteractableMeansAPressWouldReachALiveWidget) {
  // Canvas units are two screen pixels here.
  auto place = [&](GameObject* go, Vector2 pos, Vector2 size) {
    // Same corner-based placement as MakeButton, but for objects without a Button. The object is
    // handed back so that components can be added in the same statement.
    go->GetComponent<RectTransform>()->Place({0, 0}, pos, size, {0, 0});
    return go;
  };
  MakeButton("button", {0, 0}, {100, 100});
  MakeButton("switched off", {150, 0}, {100, 100})->interactable = false;
  place(CreateUIObject("picture", &canvasObject->transform()), {300, 0}, {100, 100})
      ->AddComponent<Image>();
  place(CreateUIObject("caption", &canvasObject->transform()), {300, 150}, {100, 50})
      ->AddComponent<Text>();
  // A plain handler that is no Selectable (a hold pad) takes pointers too.
  GameObject* pad = place(CreateUIObject("pad", &canvasObject->transform()), {450, 0}, {100, 100});
  pad->AddComponent<Image>();
  pad->AddComponent<PointerLog>();
  // A label that catches rays hands the press to the button above it.
  Button* labelled = MakeButton("labelled", {600, 0}, {100, 100});
  GameObject* label = place(CreateUIObject("label", &labelled->transform()), {0, 0}, {100, 100});
  label->AddComponent<Text>()->raycastTarget = true;
  // A button hidden under a picture that catches rays, and one under a
  // picture that lets them through.
  MakeButton("covered", {0, 150}, {100, 100});
  // Made after the button and on the same rectangle, so it lies on top. A picture has no handler
  // of its own, yet it stops the ray, and the button beneath does not count as reachable.
  place(CreateUIObject("cover", &canvasObject->transform()), {0, 150}, {100, 100})
      ->AddComponent<Image>();
  MakeButton("under glass", {150, 150}, {100, 100});
  place(CreateUIObject("glass", &canvasObject->transform()), {150, 150}, {100, 100})
      ->AddComponent<Image>()
      ->raycastTarget = false;
  // Widgets in a group that is not interactable, and on an inactive object.
  GameObject* group = CreateUIObject("group", &canvasObject->transform());
  // The group is stretched over the canvas, so its children can use the same coordinates as direct
  // children of the canvas. It has no graphic and so blocks nothing itself: the first button still
  // counts although the group's rectangle lies over it.
  group->GetComponent<RectTransform>()->Stretch();
  group->AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("grouped", {450, 150}, {100, 100}, &group->transform());
  GameObject* groupedPad =
      place(CreateUIObject("grouped pad", &group->transform()), {600, 150}, {100, 100});
  groupedPad->AddComponent<Image>();
  groupedPad->AddComponent<PointerLog>();
  MakeButton("hidden", {0, 300}, {100, 100})->gameObject().SetActive(false);
  GameObject* sliderObject =
      place(CreateUIObject("slider", &canvasObject->transform()), {150, 300}, {200, 40});
  sliderObject->AddComponent<Image>();
  sliderObject->AddComponent<Slider>();
  GameObject* toggleObject =
      place(CreateUIObject("toggle", &canvasObject->transform()), {400, 300}, {50, 50});
  toggleObject->AddComponent<Image>();
  toggleObject->AddComponent<Toggle>();

  // Pixels are twice the canvas units used above. The slider at (150, 300) with size 200 x 40
  // covers pixels 300 to 700 by 600 to 680, so (500, 640) is its middle.
  struct Case {
    Vector2 pixel;  // bottom-left origin
    bool over;
    const char* what;
  };
  const Case cases[] = {
      {{100, 100}, true, "button"},
      {{199, 1}, true, "button, inside its corner"},
      {{201, 100}, false, "just past the button: nothing"},
      {{400, 100}, false, "switched-off button"},
      {{700, 100}, false, "picture without a handler"},
      {{700, 350}, false, "text that lets rays through"},
      {{1000, 100}, true, "pointer handler that is no Selectable"},
      {{1300, 100}, true, "label over its button"},
      {{100, 400}, false, "button covered by a picture"},
      {{400, 400}, true, "button under a picture that lets rays through"},
      {{1000, 400}, false, "button in a group that is not interactable"},
      {{1300, 400}, false, "handler in a group that is not interactable"},
      {{100, 700}, false, "inactive button"},
      {{500, 640}, true, "slider"},
      {{850, 650}, true, "toggle"},
      {{1590, 950}, false, "empty screen"},
  };
  EventSystem* events = EventSystem::current();
  // No frame has run in this test yet, so the answer has to come from the objects as they stand
  // now, without a touch or an earlier event.
  for (const Case& c : cases)
    EXPECT_EQ(events->IsPointerOverInteractable(c.pixel), c.over)
        << c.what << " at " << c.pixel.x << ", " << c.pixel.y;

  // By touch: the finger's own position this frame.
  engine.input().InjectTouch(4, TouchPhase::Began, {100, 100});
  engine.input().InjectTouch(5, TouchPhase::Began, {700, 100});
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(events->IsPointerOverInteractable(4));
  EXPECT_FALSE(events->IsPointerOverInteractable(5));
  EXPECT_FALSE(events->IsPointerOverInteractable(6)) << "no such finger";
}

TEST_F(UiTest, RichTextKeepsTheTextAndSplitsStyledRuns) {
  // The runs are the expected pieces in order, with known tags taken out. An unknown tag stays in
  // the text as written, and a tag that is never closed styles everything up to the end. For
  // #FF000080 the last pair is the alpha: 0x80 is 128, so 128/255 or about 0.5.
  struct Case {
    std::string text;
    std::vector<std::string> runs;
    Color firstColor;
  };
  const Case cases[] = {
      {"Not enought Drift Points : <color=orange>120</color>",
       {"Not enought Drift Points : ", "120"},
       Color::white()},
      {"<color=#FF000080>half</color>", {"half"}, Color(1, 0, 0, 128 / 255.0f)},
      {"<size=40>big</size> small", {"big", " small"}, Color::white()},
      {"a <unknown> b", {"a <unknown> b"}, Color::white()},
      {"dangling <color=red>red", {"dangling ", "red"}, Color::white()},
  };
  for (const Case& c : cases) {
    auto runs = ParseRichText(c.text, Color::white(), 14);
    std::vector<std::string> texts;
    for (auto& r : runs) texts.push_back(r.text);
    EXPECT_EQ(texts, c.runs) << c.text;
    // Has to be an ASSERT, because the next line reads the first run and would go out of bounds on
    // an empty list.
    ASSERT_FALSE(runs.empty());
    EXPECT_NEAR(runs[0].color.a, c.firstColor.a, 1e-3) << c.text;
  }
  // The size tag replaces the base size of 14 for its run.
  EXPECT_EQ(ParseRichText("<size=40>big</size>", Color::white(), 14)[0].size, 40);
  EXPECT_EQ(ParseColorName("orange", Color::black()), Color(1, 0.647f, 0, 1));

  // Stripping the tags needs only the string, so this Text works without a GameObject or a canvas.
  Text text;
  text.text = "Score <color=yellow>12</color>";
  EXPECT_EQ(text.plainText(), "Score 12");
}

TEST_F(UiTest, DrawListFollowsSiblingOrderAndGroupOpacity) {
  Button* a = MakeButton("a", {0, 0}, {50, 50});
  Button* b = MakeButton("b", {0, 0}, {50, 50});
  // The group's opacity is multiplied into the colour of the drawn item: image alpha 1 times 0.5
  // gives the 0.5 checked below. The group adds no entry of its own, so the list holds just the
  // two images.
  b->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  b->gameObject().GetComponent<Image>()->color = Color(0, 0, 1, 1);
  UIDrawList list = BuildUIDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].source, &a->gameObject());
  EXPECT_FLOAT_EQ(list[1].color.a, 0.5f);

  // Both buttons cover pixels 0 to 100. At (50, 50) half blue over white gives red 1 x 0.5 + 0 x
  // 0.5 = 0.5 and keeps blue at 1, while (150, 150) is outside both and keeps the black fill.
  Texture2D target(200, 200);
  target.Fill(Color::black());
  RasterizeUIDrawList(list, target);
  const Color mixed = target.GetPixel(50, 50);  // white under half blue
  EXPECT_NEAR(mixed.b, 1.0f, 0.01f);
  EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
  EXPECT_EQ(target.GetPixel(150, 150), Color::black());

  a->gameObject().SetActive(false);
  EXPECT_EQ(BuildUIDrawList().size(), 1u);
}

TEST_F(UiTest, ListenersCanRemoveThemselvesWhileTheEventFires) {
  UIEvent<> event;
  int first = 0, second = 0;
  uint64_t id = 0;
  // The listener captures id by reference because its value is known only once AddListener
  // returns. That works since the listener first runs in Invoke, after the assignment.
  id = event.AddListener([&] {
    ++first;
    event.RemoveListener(id);
    event.AddListener([&] { ++second; });
  });
  event.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "added while firing: waits for the next time";
  // The first listener is gone, so its count stays at 1, and the one it added now runs for the
  // first time.
  event.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(UiTest, SliderAndToggleFollowTheirInput) {
  GameObject* s = CreateUIObject("slider", &canvasObject->transform());
  s->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {100, 20}, {0, 0});
  s->AddComponent<Image>();
  auto* slider = s->AddComponent<Slider>();
  GameObject* fill = CreateUIObject("fill", &s->transform());
  slider->fillRect = fill->GetComponent<RectTransform>();
  // Starts outside the slider's range, so the check on it can pass only if the listener was
  // called.
  float seen = -1;
  slider->onValueChanged.AddListener([&](float v) { seen = v; });
  Tap({150, 20});  // canvas x 75 of 100
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  EXPECT_NEAR(seen, 0.75f, 1e-4);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax.x, 0.75f, 1e-4);
  // Values beyond the range are clamped, so 7 ends as 1.
  slider->setValue(7);
  EXPECT_EQ(slider->value(), 1.0f);

  GameObject* t = CreateUIObject("toggle", &canvasObject->transform());
  t->GetComponent<RectTransform>()->Place({0, 0}, {300, 0}, {50, 50}, {0, 0});
  t->AddComponent<Image>();
  auto* toggle = t->AddComponent<Toggle>();
  GameObject* check = CreateUIObject("check", &t->transform());
  toggle->graphic = check;
  // The toggle covers pixels 600 to 700 by 0 to 100 and starts switched on, so one tap turns it
  // off and deactivates its check mark.
  Tap({650, 50});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
}

}  // namespace
}  // namespace vantrel
