/*
 * Keeps the keyboard and gamepad focus on a control that can be used. Each Update first replaces a
 * focus that is no longer usable, then reads the keys, d-pad and stick, and last places the frame.
 * Move, Next and Refocus choose from Candidates(), which finds the controls again only when the
 * interface's revision changes but checks on each call whether they can be used. Submit sends its
 * click straight to the focused control.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

constexpr const char* kFrameName = "FocusFrame";
// While nothing has the focus, controls are looked for this often (seconds).
constexpr double kScanInterval = 0.1;
// How far the stick must lean before it counts as a direction.
constexpr float kStickPush = 0.5f;
// Controls off the line of travel count this much more than along it.
constexpr float kAcrossWeight = 2.0f;

Vec2 Centre(const Selectable* s) {
  Rect2D r = RectTransform::Of(s->gameObject())->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

Vec2 DirectionVector(NavigateDirection d) {
  switch (d) {
    case NavigateDirection::Up: return {0, -1};
    case NavigateDirection::Down: return {0, 1};
    case NavigateDirection::Left: return {-1, 0};
    case NavigateDirection::Right: return {1, 0};
  }
  return {0, 0};
}

bool IsInside(const GameObject* o, const GameObject* root) {
  for (const Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// Top to bottom, then left to right, rows within a third of the smaller height alike.
bool ReadingOrder(const Selectable* a, const Selectable* b) {
  Vec2 ca = Centre(a), cb = Centre(b);
  if (std::abs(ca.y - cb.y) > 8) return ca.y < cb.y;
  return ca.x < cb.x;
}

// Returns -1 below the minimum lean. The larger axis wins, so (0.6, 0.5) is Right, and an exact
// tie goes to the vertical one. Stick y is positive upwards, the opposite of DirectionVector.
int StickDirection(Vec2 stick) {
  if (glm::length(stick) < kStickPush) return -1;
  if (std::abs(stick.x) > std::abs(stick.y))
    return stick.x > 0 ? int(NavigateDirection::Right) : int(NavigateDirection::Left);
  return stick.y > 0 ? int(NavigateDirection::Up) : int(NavigateDirection::Down);
}

}  // namespace

Selectable* FocusNavigator::focused() const {
  return focused_.get();
}

// What the interface's revision covers: the control is there, on an enabled
// canvas, and not covered (under a window's shade). Returns its canvas.
const Canvas* FocusNavigator::PlacedCanvas(const Selectable* s) const {
  if (!s || s->destroying() || !s->isActiveAndEnabled()) return nullptr;
  const Canvas* canvas = s->gameObject()->GetComponentInParent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return nullptr;
  // The topmost hit at the centre must be the control or something below it in the hierarchy. If
  // nothing there catches raycasts, the control cannot take the focus either.
  GameObject* top = ui_.events().RaycastTopmost(Centre(s));
  return top && IsInside(top, s->gameObject()) ? canvas : nullptr;
}

// What it does not cover (plain fields, read each time).
bool FocusNavigator::Usable(const Selectable* s, const Canvas* canvas) {
  if (!s->IsInteractable()) return false;
  if (const Canvas* root = canvas->rootCanvas(); root && !root->navigable) return false;
  return canvas->navigable;
}

bool FocusNavigator::CanFocus(const Selectable* s) const {
  const Canvas* canvas = PlacedCanvas(s);
  return canvas && Usable(s, canvas);
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
  // The controls and their places are looked for again only when the
  // interface changed; which of them can be used now is read every time.
  UiRevision now = ui_.revision();
  if (!placedValid_ || placedAt_ != now) {
    placed_.clear();
    for (Selectable* s : engine_.FindObjectsOfType<Selectable>())
      if (const Canvas* canvas = PlacedCanvas(s)) placed_.push_back({s, canvas});
    placedAt_ = now;
    // If the search itself changed the revision, the list stays invalid and the next call looks
    // again.
    placedValid_ = ui_.revision() == now;
    // The same controls may have moved, which comparing the lists of pointers below would not
    // show, so a new revision must also drop the sorted order.
    sortedFrom_.clear();
    sorted_.clear();
  }
  std::vector<Selectable*> out;
  for (const Placed& p : placed_) {
    Selectable* s = p.selectable.get();
    const Canvas* canvas = p.canvas.get();
    if (s && canvas && Usable(s, canvas)) out.push_back(s);
  }
  // Sorted after the filter, as the order is not transitive across rows.
  if (out != sortedFrom_) {
    sortedFrom_ = out;
    sorted_ = out;
    std::stable_sort(sorted_.begin(), sorted_.end(), ReadingOrder);
  }
  return sorted_;
}

void FocusNavigator::Focus(Selectable* s) {
  focused_ = s;
  PlaceFrame();
}

bool FocusNavigator::Move(NavigateDirection d) {
  Selectable* from = focused();
  if (!from) {
    Refocus();
    return focused() != nullptr;
  }
  const Vec2 dir = DirectionVector(d);
  const Vec2 at = Centre(from);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : Candidates()) {
    if (s == from) continue;
    Vec2 v = Centre(s) - at;
    // Distance in the direction of travel; across is the distance off that line, and the lowest
    // score wins. Going right, a control at (100, 30) scores 100 + 2 * 30 = 160 and loses to one
    // at (150, 0) with 150.
    float along = v.x * dir.x + v.y * dir.y;
    if (along <= 1) continue;
    float across = std::abs(v.x * dir.y - v.y * dir.x);
    float score = along + kAcrossWeight * across;
    if (!best || score < bestScore) best = s, bestScore = score;
  }
  if (!best) return false;
  Focus(best);
  return true;
}

bool FocusNavigator::Next(bool backwards) {
  std::vector<Selectable*> all = Candidates();
  if (all.empty()) return false;
  auto it = std::find(all.begin(), all.end(), focused());
  std::ptrdiff_t n = std::ptrdiff_t(all.size());
  // Adding n - 1 steps back without going negative: of 4 controls, backwards from index 0 gives (0
  // + 3) % 4 = 3. If the focused control is not in the list, it starts at the first, or backwards
  // at the last.
  std::ptrdiff_t i = it == all.end() ? (backwards ? n - 1 : 0) : ((it - all.begin()) + (backwards ? n - 1 : 1)) % n;
  Focus(all[std::size_t(i)]);
  return true;
}

bool FocusNavigator::Submit() {
  Selectable* s = focused();
  if (!s || !CanFocus(s)) return false;
  // Only the click is sent, without a down or up, and only to handlers on the control's own
  // object, not on its parents.
  PointerEventData e;
  e.pointerId = kNavigationPointerId;
  e.position = e.pressPosition = Centre(s);
  e.hit = s->gameObject();
  e.pointerPress = s->gameObject();
  return ExecuteOn<IPointerClickHandler>(s->gameObject(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void FocusNavigator::Refocus() {
  std::vector<Selectable*> all = Candidates();
  Selectable* pick = nullptr;
  // The remembered control is tried first, so closing a window returns there even when another
  // control is marked firstFocus.
  if (CanFocus(covered_.get())) pick = covered_.get();
  for (Selectable* s : all)
    if (!pick && s->firstFocus) pick = s;
  if (!pick && !all.empty()) pick = all.front();
  // Remember the control a window covered, to come back to it.
  if (Selectable* old = focused(); old && pick && !old->destroying() && old->isActiveAndEnabled()) covered_ = old;
  // Going back to the remembered control uses up the memory, unless the line above has just
  // replaced it.
  if (pick == covered_.get()) covered_ = nullptr;
  Focus(pick);
}

void FocusNavigator::ReadInput(const Input& input) {
  const Gamepads& pads = input.gamepads();
  struct Press {
    const char* key;
    GamepadButton button;
    NavigateDirection direction;
  };
  static constexpr Press kPresses[] = {
      {"up", GamepadButton::DpadUp, NavigateDirection::Up},
      {"down", GamepadButton::DpadDown, NavigateDirection::Down},
      {"left", GamepadButton::DpadLeft, NavigateDirection::Left},
      {"right", GamepadButton::DpadRight, NavigateDirection::Right},
  };
  int pressed = -1;
  // When several are pressed in one frame, the last in the table wins, and a stick move below
  // overrides them all.
  for (const Press& p : kPresses)
    if (input.GetKeyDown(p.key) || pads.GetButtonDown(p.button)) pressed = int(p.direction);

  // The stick moves once when pushed, then repeats while held.
  const double now = engine_.clock().unscaledTime;
  int stick = StickDirection(pads.GetStick(GamepadStick::Left));
  // Any change of direction, also back to the centre (-1), restarts both times, so a new push
  // moves at once and the repeat delay counts from it.
  if (stick != heldDirection_) {
    heldDirection_ = stick;
    heldSince_ = lastRepeat_ = now;
    if (stick >= 0) pressed = stick;
  } else if (stick >= 0 && now - heldSince_ >= repeatDelay && now - lastRepeat_ >= repeatInterval) {
    // With the default delays a held stick moves at 0, about 0.4, then about 0.55 and 0.7 seconds,
    // on the first frame past each.
    lastRepeat_ = now;
    pressed = stick;
  }

  const bool submit =
      input.GetKeyDown("return") || input.GetKeyDown("keypad enter") || pads.GetButtonDown(GamepadButton::A);
  const bool tab = input.GetKeyDown("tab");
  // A press before the next look for controls finds them at once; it only shows the focus.
  if (!focused() && (pressed >= 0 || submit || tab)) {
    Refocus();
    return;
  }
  if (pressed >= 0) {
    auto d = NavigateDirection(pressed);
    Selectable* s = focused();
    const bool sideways = d == NavigateDirection::Left || d == NavigateDirection::Right;
    // If OnNavigateStep returns true, the control has used the left or right press and the focus
    // stays. Up and down go straight to Move.
    if (!(s && sideways && s->OnNavigateStep(d == NavigateDirection::Right ? 1 : -1))) Move(d);
  }
  if (tab) Next(input.GetKey("left shift") || input.GetKey("right shift"));
  if (submit) Submit();
}

void FocusNavigator::Update(const Input* input) {
  if (!enabled) {
    focused_ = nullptr;
    PlaceFrame();
    return;
  }
  const double now = engine_.clock().unscaledTime;
  Selectable* s = focused();
  if (s && !CanFocus(s)) {
    Refocus();
  } else if (!s && now >= scanAt_) {
    scanAt_ = now + kScanInterval;
    Refocus();
  }
  if (input) {
    InputDevice device = input->lastDevice();
    showing_ = device == InputDevice::Keyboard || device == InputDevice::Gamepad;
    if (!suspended) ReadInput(*input);
  }
  PlaceFrame();
}

void FocusNavigator::PlaceFrame() {
  Selectable* s = focused();
  GameObject* frame = frame_.get();
  if (!s || !showing_) {
    if (frame) frame->SetActive(false);
    return;
  }
  if (!frame) {
    frame = engine_.CreateObject(kFrameName, s->transform());
    auto* image = frame->AddComponent<Image>();
    // The frame reaches beyond the control, so as a raycast target it would catch pointers beside
    // it.
    image->SetRaycastTarget(false);
    image->type = ImageType::Sliced;
    // The sprite is read only when the frame is made, so later changes to frameSprite do not reach
    // an existing frame, unlike frameColor.
    if (!frameSprite.empty()) image->sprite = SpriteLibrary::Get(engine_).Load(frameSprite);
    // Keeps a layout group on the control from giving the frame a place among its children.
    frame->AddComponent<LayoutElement>()->ignoreLayout = true;
    frame_ = frame;
  }
  if (auto* image = frame->GetComponent<Image>()) image->color = frameColor;
  if (frame->transform()->parent() != s->transform()) frame->transform()->SetParent(s->transform(), false);
  frame->transform()->SetAsLastSibling();
  RectTransform* r = RectTransform::Of(frame);
  r->SetAnchors({0, 0}, {1, 1});
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition({0, 0});
  // With the anchors on the parent's corners, the size delta adds to the control's size. An outset
  // of 14 makes the frame 28 wider and higher, 14 on each side of the centred pivot.
  r->SetSizeDelta({frameOutset * 2, frameOutset * 2});
  frame->SetActive(true);
}

}  // namespace engine::ui
