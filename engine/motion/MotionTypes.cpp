/*
 * Describes the motion module's authored data to a TypeRegistry, pairing each name string with a
 * C++ enumerator or member. RegisterMotionTypes is the way in and runs five steps, from enums
 * through clip, controller and timeline records to the components that use them. The strings are
 * what scene files contain, so a C++ member can be renamed freely while its string stays, but
 * changing a string cuts off files already written with it. The code keeps no state of its own;
 * the results go into the registry passed in.
 */
#include "engine/motion/MotionTypes.h"

#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorController.h"
#include "engine/motion/Ease.h"
#include "engine/motion/LegacyAnimation.h"
#include "engine/motion/Timeline.h"
#include "engine/motion/TimelinePlayer.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenAnimation.h"

namespace engine {

namespace {

// Gives each enum its written names. Every name is paired with its enumerator explicitly, so
// reordering an enum in C++ does not change what a written name means. An enumerator left out of
// its list has no name in the registry.
void RegisterEnums(TypeRegistry& types) {
  // Repeats the names that Ease.cpp keeps for EaseName and ParseEase. Neither table is built from
  // the other, so a new ease has to be added to both with the same spelling, or the registry and
  // ParseEase will disagree on it.
  types.RegisterEnum<Ease>("Ease", {{"Linear", Ease::Linear},
                                    {"InSine", Ease::InSine},
                                    {"OutSine", Ease::OutSine},
                                    {"InOutSine", Ease::InOutSine},
                                    {"InQuad", Ease::InQuad},
                                    {"OutQuad", Ease::OutQuad},
                                    {"InOutQuad", Ease::InOutQuad},
                                    {"InCubic", Ease::InCubic},
                                    {"OutCubic", Ease::OutCubic},
                                    {"InOutCubic", Ease::InOutCubic},
                                    {"InQuart", Ease::InQuart},
                                    {"OutQuart", Ease::OutQuart},
                                    {"InOutQuart", Ease::InOutQuart},
                                    {"InQuint", Ease::InQuint},
                                    {"OutQuint", Ease::OutQuint},
                                    {"InOutQuint", Ease::InOutQuint},
                                    {"InExpo", Ease::InExpo},
                                    {"OutExpo", Ease::OutExpo},
                                    {"InOutExpo", Ease::InOutExpo},
                                    {"InCirc", Ease::InCirc},
                                    {"OutCirc", Ease::OutCirc},
                                    {"InOutCirc", Ease::InOutCirc},
                                    {"InElastic", Ease::InElastic},
                                    {"OutElastic", Ease::OutElastic},
                                    {"InOutElastic", Ease::InOutElastic},
                                    {"InBack", Ease::InBack},
                                    {"OutBack", Ease::OutBack},
                                    {"InOutBack", Ease::InOutBack},
                                    {"InBounce", Ease::InBounce},
                                    {"OutBounce", Ease::OutBounce},
                                    {"InOutBounce", Ease::InOutBounce}});
  types.RegisterEnum<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
  types.RegisterEnum<RotateMode>("RotateMode",
                                 {{"Fast", RotateMode::Fast}, {"FastBeyond360", RotateMode::FastBeyond360}});
  types.RegisterEnum<TweenAnimationType>("TweenAnimationType", {{"Move", TweenAnimationType::Move},
                                                                {"LocalMove", TweenAnimationType::LocalMove},
                                                                {"Rotate", TweenAnimationType::Rotate},
                                                                {"LocalRotate", TweenAnimationType::LocalRotate},
                                                                {"Scale", TweenAnimationType::Scale},
                                                                {"Fade", TweenAnimationType::Fade},
                                                                {"ShakePosition", TweenAnimationType::ShakePosition},
                                                                {"ShakeRotation", TweenAnimationType::ShakeRotation}});
  // Curves address single numbers: one axis of position, rotation or scale, or the active flag.
  // Rotation has three axis entries and no fourth component, although BonePose holds a quaternion,
  // so an authored rotation curve is never a raw quaternion channel.
  types.RegisterEnum<ClipProperty>("ClipProperty", {{"PositionX", ClipProperty::PositionX},
                                                    {"PositionY", ClipProperty::PositionY},
                                                    {"PositionZ", ClipProperty::PositionZ},
                                                    {"RotationX", ClipProperty::RotationX},
                                                    {"RotationY", ClipProperty::RotationY},
                                                    {"RotationZ", ClipProperty::RotationZ},
                                                    {"ScaleX", ClipProperty::ScaleX},
                                                    {"ScaleY", ClipProperty::ScaleY},
                                                    {"ScaleZ", ClipProperty::ScaleZ},
                                                    {"Active", ClipProperty::Active}});
  // These four types share the three default fields of AnimatorParameter further down; there is no
  // separate default field for Trigger.
  types.RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                      {"Int", AnimatorParameterType::Int},
                                                                      {"Bool", AnimatorParameterType::Bool},
                                                                      {"Trigger", AnimatorParameterType::Trigger}});
  types.RegisterEnum<ConditionMode>("ConditionMode", {{"If", ConditionMode::If},
                                                      {"IfNot", ConditionMode::IfNot},
                                                      {"Greater", ConditionMode::Greater},
                                                      {"Less", ConditionMode::Less},
                                                      {"Equals", ConditionMode::Equals},
                                                      {"NotEqual", ConditionMode::NotEqual}});
  types.RegisterEnum<PostPlayback>("PostPlayback", {{"LeaveAsIs", PostPlayback::LeaveAsIs},
                                                    {"Active", PostPlayback::Active},
                                                    {"Inactive", PostPlayback::Inactive},
                                                    {"Revert", PostPlayback::Revert}});
  types.RegisterEnum<TimelineWrap>(
      "TimelineWrap", {{"None", TimelineWrap::None}, {"Hold", TimelineWrap::Hold}, {"Loop", TimelineWrap::Loop}});
}

// Registers what a clip is made of before the clip itself. LegacyAnimation holds its clips by
// value, so these records appear inline in that component's data.
void RegisterClipRecords(TypeRegistry& types) {
  // The path is looked up below the root the clip is bound to, not from the top of the scene, so
  // one clip can serve several hierarchies with the same child names. A path that leads nowhere
  // costs a warning and leaves the curve unresolved.
  types.RegisterRecord<ClipCurve>("ClipCurve", [](TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path).Field("property", &ClipCurve::property).Field("curve", &ClipCurve::curve);
  });
  // The function name selects what a receiver is asked to do, and the whole event is handed over,
  // so all three parameters travel together. LegacyAnimation warns once for each function name
  // that no receiver takes.
  types.RegisterRecord<AnimationEvent>("AnimationEvent", [](TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
  });
  // The name is the key LegacyAnimation uses for Play, GetClip and AddClip, so it should be unique
  // within one component. With loop unset, playback ends at the clip's length; with it set, time
  // keeps growing and is wrapped when sampled. Sampled tracks have no field of their own here;
  // only model and take are listed beside the curves.
  types.RegisterRecord<AnimationClip>("AnimationClip", [](TypeBuilder<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events)
        .Field("model", &AnimationClip::model)
        .Field("take", &AnimationClip::take);
  });
}

void RegisterControllerRecords(TypeRegistry& types) {
  types.RegisterRecord<AnimatorParameter>("AnimatorParameter", [](TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
  });
  types.RegisterRecord<AnimatorCondition>("AnimatorCondition", [](TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  });
  // Only duration and exitTime pass a third argument, 0.25 and 1. Throughout these registrations a
  // third argument appears just where that value is something other than zero, false or an enum's
  // first listed entry.
  types.RegisterRecord<AnimatorTransition>("AnimatorTransition", [](TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("duration", &AnimatorTransition::duration, 0.25f)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime, 1.0f);
  });
  types.RegisterRecord<AnimatorState>("AnimatorState", [](TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter);
  });
  // Gathers the controller's parts, whose records are registered above. Transitions are a list of
  // the controller and not of each state, which is why every transition carries its own from and
  // to.
  types.RegisterRecord<AnimatorController>("AnimatorController", [](TypeBuilder<AnimatorController>& t) {
    t.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("parameters", &AnimatorController::parameters)
        .Field("transitions", &AnimatorController::transitions);
  });
}

void RegisterTimelineRecords(TypeRegistry& types) {
  // A clip's place is written as start and duration, while TimeRange and CameraShot below use
  // start and end. A stretch from 2 to 5 is therefore start 2, duration 3 here, but start 2, end 5
  // there.
  types.RegisterRecord<TimelineClip>("TimelineClip", [](TypeBuilder<TimelineClip>& t) {
    t.Field("start", &TimelineClip::start)
        .Field("duration", &TimelineClip::duration)
        .Field("clipIn", &TimelineClip::clipIn)
        .Field("clip", &TimelineClip::clip);
  });
  types.RegisterRecord<AnimationTrack>("AnimationTrack", [](TypeBuilder<AnimationTrack>& t) {
    t.Field("target", &AnimationTrack::target).Field("clips", &AnimationTrack::clips);
  });
  types.RegisterRecord<TimeRange>("TimeRange", [](TypeBuilder<TimeRange>& t) {
    t.Field("start", &TimeRange::start).Field("end", &TimeRange::end);
  });
  types.RegisterRecord<ActivationTrack>("ActivationTrack", [](TypeBuilder<ActivationTrack>& t) {
    t.Field("target", &ActivationTrack::target)
        .Field("ranges", &ActivationTrack::ranges)
        .Field("postPlayback", &ActivationTrack::postPlayback);
  });
  types.RegisterRecord<CameraShot>("CameraShot", [](TypeBuilder<CameraShot>& t) {
    t.Field("start", &CameraShot::start).Field("end", &CameraShot::end).Field("camera", &CameraShot::camera);
  });
  types.RegisterRecord<CameraTrack>("CameraTrack",
                                    [](TypeBuilder<CameraTrack>& t) { t.Field("shots", &CameraTrack::shots); });
  // A cue has a single time and no length, as does TimelineSignal below; both mark a moment,
  // unlike the ranges and shots above.
  types.RegisterRecord<SoundCue>("SoundCue", [](TypeBuilder<SoundCue>& t) {
    t.Field("time", &SoundCue::time).Field("group", &SoundCue::group).Field("at", &SoundCue::at);
  });
  types.RegisterRecord<AudioTrack>("AudioTrack",
                                   [](TypeBuilder<AudioTrack>& t) { t.Field("cues", &AudioTrack::cues); });
  types.RegisterRecord<TimelineSignal>("TimelineSignal", [](TypeBuilder<TimelineSignal>& t) {
    t.Field("time", &TimelineSignal::time)
        .Field("receiver", &TimelineSignal::receiver)
        .Field("function", &TimelineSignal::function)
        .Field("parameter", &TimelineSignal::parameter);
  });
  types.RegisterRecord<SignalTrack>("SignalTrack",
                                    [](TypeBuilder<SignalTrack>& t) { t.Field("signals", &SignalTrack::signals); });
  // The root of the timeline records: a duration and five lists, one per kind of track. A new kind
  // of track needs its own record above and a list here, or it cannot be written in a timeline.
  types.RegisterRecord<TimelineAsset>("TimelineAsset", [](TypeBuilder<TimelineAsset>& t) {
    t.Field("duration", &TimelineAsset::duration)
        .Field("animationTracks", &TimelineAsset::animationTracks)
        .Field("activationTracks", &TimelineAsset::activationTracks)
        .Field("cameraTracks", &TimelineAsset::cameraTracks)
        .Field("audioTracks", &TimelineAsset::audioTracks)
        .Field("signalTracks", &TimelineAsset::signalTracks);
  });
}

// Registers the four components that use the types above. All four have an unscaledTime field; in
// LegacyAnimation it selects the real frame time over the game's, so playback ignores game time
// scaling.
void RegisterComponents(TypeRegistry& types) {
  // One flat set of fields serves all eight tween types, so endValue and endAlpha, or vibrato and
  // randomness, are present whichever type is chosen. The third arguments include a LocalMove
  // tween of duration 1 with OutQuad and a single loop.
  types.RegisterComponent<TweenAnimation>("TweenAnimation", [](TypeBuilder<TweenAnimation>& t) {
    t.Field("type", &TweenAnimation::type, TweenAnimationType::LocalMove)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("endAlpha", &TweenAnimation::endAlpha)
        .Field("duration", &TweenAnimation::duration, 1.0f)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease, Ease::OutQuad)
        .Field("useCurve", &TweenAnimation::useCurve)
        .Field("curve", &TweenAnimation::curve)
        .Field("loops", &TweenAnimation::loops, 1)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("relative", &TweenAnimation::relative)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Field("autoPlay", &TweenAnimation::autoPlay, true)
        .Field("vibrato", &TweenAnimation::vibrato, 10)
        .Field("randomness", &TweenAnimation::randomness, 90.0f)
        .Field("rotateMode", &TweenAnimation::rotateMode);
  });
  types.RegisterComponent<Animator>("Animator", [](TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed, 1.0f)
        .Field("unscaledTime", &Animator::unscaledTime);
  });
  // The string equals what LegacyAnimation::typeName() returns; keep the two in step. The list
  // covers the authored members only. Playing index, time and binding are private run-time state
  // and stay out, so playback begins through playAutomatically or a call to Play. An empty
  // defaultClip means the first entry in clips.
  types.RegisterComponent<LegacyAnimation>("LegacyAnimation", [](TypeBuilder<LegacyAnimation>& t) {
    t.Field("clips", &LegacyAnimation::clips)
        .Field("defaultClip", &LegacyAnimation::defaultClip)
        .Field("playAutomatically", &LegacyAnimation::playAutomatically)
        .Field("unscaledTime", &LegacyAnimation::unscaledTime);
  });
  types.RegisterComponent<TimelinePlayer>("TimelinePlayer", [](TypeBuilder<TimelinePlayer>& t) {
    t.Field("timeline", &TimelinePlayer::timeline)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("wrapMode", &TimelinePlayer::wrapMode)
        .Field("unscaledTime", &TimelinePlayer::unscaledTime);
  });
}

}  // namespace

// Runs from the types that are held to those that hold them: LegacyAnimation, for example, comes
// after AnimationClip, which comes after ClipCurve and the ClipProperty enum. Keep that order when
// adding a type, and place it in the step before its first user.
void RegisterMotionTypes(TypeRegistry& types) {
  RegisterEnums(types);
  RegisterClipRecords(types);
  RegisterControllerRecords(types);
  RegisterTimelineRecords(types);
  RegisterComponents(types);
}

}  // namespace engine
