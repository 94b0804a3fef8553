/*
 * Tells the type registry which names scene files use for the UI's enums, records and components,
 * and which C++ members those names fill. RegisterUITypes runs the steps in order, from enums and
 * records to the components whose fields use them. A component either passes a function that lists
 * its fields or is registered by name alone and lists them in a static Reflect member, defined
 * near the end. Small templates add the fields that subclasses share. The quoted names are what
 * scenes contain, so a member can be renamed freely but its quoted name cannot.
 */
#include "engine/ui/UITypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VideoPlayer.h"

namespace engine::ui {

namespace {

// The fields of the base classes, listed first by every subclass. The tint
// is left out: controls and fades own it at run time.
template <class T>
void GraphicFields(TypeBuilder<T>& t) {
  // A pointer to a Graphic member also works on a class derived from Graphic, so one list serves
  // Image, RawImage and Text. For raycastTarget, Graphic supplies the accessor itself, so this
  // code does not depend on how the flag is stored.
  t.Field("color", &Graphic::color).Field("raycastTarget", Graphic::raycastTargetField());
}

// Shared by Button, Toggle and Slider. For Button it is the whole list; the other two call it from
// Reflect and then add their own. A name added here reaches all three, so it has to differ from
// their own names, such as Toggle's graphic or Slider's value.
template <class T>
void SelectableFields(TypeBuilder<T>& t) {
  t.Field("interactable", &Selectable::interactable, true)
      .Field("transition", &Selectable::transition, Transition::ColorTint)
      .Field("colors", &Selectable::colors)
      .Field("spriteState", &Selectable::spriteState)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("firstFocus", &Selectable::firstFocus, false);
}

// Takes members from two levels of base class: padding and childAlignment from LayoutGroup, the
// rest from HorizontalOrVerticalLayoutGroup. T must therefore derive from the latter; a layout
// group built on LayoutGroup alone would need a list of its own.
template <class T>
void LayoutGroupFields(TypeBuilder<T>& t) {
  t.Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment, TextAnchor::UpperLeft)
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth, false)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight, false)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth, true)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight, true)
      .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement, false);
}

// Outline is registered with this list too, which works only while it derives from Shadow.
template <class T>
void ShadowFields(TypeBuilder<T>& t) {
  t.Field("effectColor", &Shadow::effectColor)
      .Field("effectDistance", &Shadow::effectDistance)
      .Field("useGraphicAlpha", &Shadow::useGraphicAlpha, true);
}

// Each pair ties an authored name to an enumerator by value, so reordering an enum in its header
// does not disturb existing scenes, while changing a string here does. A new enumerator needs a
// pair here before a scene can name it.
void RegisterEnums(TypeRegistry& types) {
  types.RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
  types.RegisterEnum<ImageType>(
      "ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  types.RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                {"Vertical", FillMethod::Vertical},
                                                {"Radial360", FillMethod::Radial360}});
  // One registration serves both the childAlignment of layout groups and the alignment of Text, so
  // a name changed here changes for both. The nine names are three rows (Upper, Middle, Lower) by
  // three columns (Left, Center, Right), row first.
  types.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
  types.RegisterEnum<Transition>(
      "Transition",
      {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"SpriteSwap", Transition::SpriteSwap}});
  types.RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                          {"RightToLeft", SliderDirection::RightToLeft},
                                                          {"TopToBottom", SliderDirection::TopToBottom},
                                                          {"BottomToTop", SliderDirection::BottomToTop}});
  types.RegisterEnum<FitMode>("FitMode", {{"Unconstrained", FitMode::Unconstrained},
                                          {"MinSize", FitMode::MinSize},
                                          {"PreferredSize", FitMode::PreferredSize}});
  types.RegisterEnum<MovementType>("MovementType", {{"Unrestricted", MovementType::Unrestricted},
                                                    {"Elastic", MovementType::Elastic},
                                                    {"Clamped", MovementType::Clamped}});
}

// Records are plain values held inside a component's field, with named parts of their own. They
// are not components and cannot be attached to an object by themselves.
void RegisterRecords(TypeRegistry& types) {
  types.RegisterRecord<Rect2D>("Rect2D", [](TypeBuilder<Rect2D>& t) {
    t.Field("x", &Rect2D::x).Field("y", &Rect2D::y).Field("width", &Rect2D::width).Field("height", &Rect2D::height);
  });
  types.RegisterRecord<RectOffset>("RectOffset", [](TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
  });
  types.RegisterRecord<ColorBlock>("ColorBlock", [](TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier, 1.0f);
  });
  // The authored names drop the Path ending of the members: a scene writes pressedSprite, and the
  // text lands in pressedSpritePath. Image does the same with sprite and spritePath.
  types.RegisterRecord<SpriteState>("SpriteState", [](TypeBuilder<SpriteState>& t) {
    t.Field("pressedSprite", &SpriteState::pressedSpritePath).Field("disabledSprite", &SpriteState::disabledSpritePath);
  });
}

// RectTransform, Canvas and CanvasGroup pass no field function here; their lists are the Reflect
// members further down.
void RegisterLayoutAndGroups(TypeRegistry& types) {
  types.RegisterComponent<RectTransform>("RectTransform");
  types.RegisterComponent<Canvas>("Canvas");
  types.RegisterComponent<CanvasGroup>("CanvasGroup");
  // NoFields states outright that there is nothing to author. The name-only form used above goes
  // with a Reflect member, which RectMask does not define here.
  types.RegisterComponent<RectMask>("RectMask", NoFields);
  types.RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                                 [](TypeBuilder<HorizontalLayoutGroup>& t) { LayoutGroupFields(t); });
  types.RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup",
                                               [](TypeBuilder<VerticalLayoutGroup>& t) { LayoutGroupFields(t); });
  types.RegisterComponent<ContentSizeFitter>("ContentSizeFitter", [](TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit, FitMode::Unconstrained)
        .Field("verticalFit", &ContentSizeFitter::verticalFit, FitMode::Unconstrained);
  });
  // The six sizes use -1, which no real width or height can have, so an authored 0 stays distinct
  // from a size left alone. A new size field should follow the same rule.
  types.RegisterComponent<LayoutElement>("LayoutElement", [](TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout, false)
        .Field("minWidth", &LayoutElement::minWidthValue, -1.0f)
        .Field("minHeight", &LayoutElement::minHeightValue, -1.0f)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue, -1.0f)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue, -1.0f)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue, -1.0f)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue, -1.0f)
        .Field("priority", &LayoutElement::priority, 1);
  });
  types.RegisterComponent<ScrollRect>("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal, true)
        .Field("vertical", &ScrollRect::vertical, true)
        .Field("movementType", &ScrollRect::movementType, MovementType::Elastic)
        .Field("elasticity", &ScrollRect::elasticity, 0.1f)
        .Field("inertia", &ScrollRect::inertia, true)
        .Field("decelerationRate", &ScrollRect::decelerationRate, 0.135f)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity, 20.0f);
  });
}

// Image, RawImage and Text begin with the Graphic fields. LocalizedText, Shadow and Outline do
// not, since they act on a graphic instead of being one.
void RegisterGraphics(TypeRegistry& types) {
  types.RegisterComponent<Image>("Image", [](TypeBuilder<Image>& t) {
    GraphicFields(t);
    // The fill fields are listed whatever the type is, so a scene may carry them on a Simple image
    // too. fillOrigin is a plain number: no enum of names is registered for it.
    t.Field("sprite", &Image::spritePath)
        .Field("type", &Image::type, ImageType::Simple)
        .Field("preserveAspect", &Image::preserveAspect, false)
        .Field("fillCenter", &Image::fillCenter, true)
        .Field("fillMethod", &Image::fillMethod, FillMethod::Radial360)
        .Field("fillAmount", &Image::fillAmount, 1.0f)
        .Field("fillClockwise", &Image::fillClockwise, true)
        .Field("fillOrigin", &Image::fillOrigin, 0)
        .Field("pixelsPerUnit", &Image::pixelsPerUnit, 1.0f);
  });
  types.RegisterComponent<RawImage>("RawImage", [](TypeBuilder<RawImage>& t) {
    GraphicFields(t);
    t.Field("uvRect", &RawImage::uvRect).Field("preserveAspect", &RawImage::preserveAspect, false);
  });
  // fontStyle is the one enum field listed in this code whose names are not registered by
  // RegisterEnums.
  types.RegisterComponent<Text>("Text", [](TypeBuilder<Text>& t) {
    GraphicFields(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, 32.0f)
        .Field("fontStyle", &Text::fontStyle, FontStyle::Regular)
        .Field("alignment", &Text::alignment, TextAnchor::UpperLeft)
        .Field("wrap", &Text::wrap, true)
        .Field("truncate", &Text::truncate, false)
        .Field("lineSpacing", &Text::lineSpacing, 1.0f)
        .Field("bestFit", &Text::bestFit, false)
        .Field("minFontSize", &Text::minFontSize, 10.0f);
  });
  types.RegisterComponent<LocalizedText>("LocalizedText", [](TypeBuilder<LocalizedText>& t) {
    t.Field("term", &LocalizedText::term)
        .Field("replacement", &LocalizedText::replacement)
        .Field("target", &LocalizedText::target);
  });
  types.RegisterComponent<Shadow>("Shadow", [](TypeBuilder<Shadow>& t) { ShadowFields(t); });
  types.RegisterComponent<Outline>("Outline", [](TypeBuilder<Outline>& t) { ShadowFields(t); });
}

void RegisterControls(TypeRegistry& types) {
  types.RegisterComponent<Button>("Button", [](TypeBuilder<Button>& t) { SelectableFields(t); });
  // Registered by name alone because isOn_ and group_ are private to Toggle: a function written
  // here could not name them, but Toggle::Reflect can.
  types.RegisterComponent<Toggle>("Toggle");
  // The group's list of toggles is not a field. Each toggle names its group instead and joins it
  // in Toggle::Awake, so membership is authored in one place.
  types.RegisterComponent<ToggleGroup>("ToggleGroup", [](TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff, false);
  });
  types.RegisterComponent<Slider>("Slider");
  // playOnAwake is read in VideoPlayer::Start, and url each time the video is opened. Looping
  // opens it again, so a url changed during playback takes effect at the next loop.
  types.RegisterComponent<VideoPlayer>("VideoPlayer", [](TypeBuilder<VideoPlayer>& t) {
    t.Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake, false)
        .Field("isLooping", &VideoPlayer::isLooping, false)
        .Field("playbackSpeed", &VideoPlayer::playbackSpeed, 1.0f)
        .Field("targetImage", &VideoPlayer::targetImage);
  });
}

}  // namespace

// Members so that the state a control keeps to itself can be authored.
void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  SelectableFields(t);
  // These go straight into the members, past Set and SetGroup, so loading calls no listener and
  // tells no group. Awake then joins the group and Start shows the graphic. If two toggles of one
  // group are both authored on, the first to awake joins and finds no other; the second joins and
  // turns the first off, so the last to awake stays on.
  t.Field("graphic", &Toggle::graphic).Field("isOn", &Toggle::isOn_, false).Field("group", &Toggle::group_);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha, 1.0f)
      .Field("interactable", &CanvasGroup::interactable, true)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_, true)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_, false);
}

// The settings of both scale modes are listed side by side, so a scene can hold constantScale and
// referenceResolution together whichever mode it picks.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("sortOrder", &Canvas::sortOrder_, 0)
      .Field("navigable", &Canvas::navigable, true)
      .Field("overrideSorting", &Canvas::overrideSorting_, false)
      .Field("scaleMode", &Canvas::scaleMode_, ScaleMode::ScaleWithScreenSize)
      .Field("referenceResolution", &Canvas::referenceResolution_)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_, 0.5f)
      .Field("constantScale", &Canvas::constantScale_, 1.0f);
}

// Only the inputs of the layout are authored. The resulting rectangle also depends on the parent,
// so it is not a field.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
  SelectableFields(t);
  // The authored value goes directly into value_. This list applies neither the minValue to
  // maxValue range nor wholeNumbers to it; that is left to the slider's own code.
  t.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction, SliderDirection::LeftToRight)
      .Field("minValue", &Slider::minValue, 0.0f)
      .Field("maxValue", &Slider::maxValue, 1.0f)
      .Field("wholeNumbers", &Slider::wholeNumbers, false)
      .Field("value", &Slider::value_, 0.0f);
}

// Enums and records come first because component fields refer to them, as Selectable's transition
// does to Transition. Keep that order when adding a type, and put a new component in the group it
// belongs to.
void RegisterUITypes(TypeRegistry& types) {
  RegisterEnums(types);
  RegisterRecords(types);
  RegisterLayoutAndGroups(types);
  RegisterGraphics(types);
  RegisterControls(types);
}

}  // namespace engine::ui
