#pragma once
// Reads a timeline player from a test that cannot include the motion
// headers next to the scene loader's (both declare engine::Pose).

namespace engine {
class GameObject;
class TimelinePlayer;
}  // namespace engine

namespace velorin::test {

float DurationOf(const engine::TimelinePlayer* timeline);
engine::GameObject* ObjectOf(const engine::TimelinePlayer* timeline);

}  // namespace velorin::test
