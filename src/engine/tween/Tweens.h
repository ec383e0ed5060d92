#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"

namespace sn {

class Node;
class Graphic;
class Image;
class Engine;

// Builders for the tweens the game uses. Each returns the new tween (playing from this frame,
// default ease) for further settings; keep tween.Ref() to replay a kept tween later.
namespace tween {

enum class Axis { X, Y, Z };
enum class Space { Local, World };

Tween& Move(Node& node, const glm::vec3& worldTarget, float duration);
Tween& LocalMove(Node& node, const glm::vec3& localTarget, float duration);
Tween& MoveAxis(Node& node, Axis axis, float worldTarget, float duration);
Tween& LocalMoveAxis(Node& node, Axis axis, float localTarget, float duration);
inline Tween& MoveY(Node& node, float y, float duration) {
    return MoveAxis(node, Axis::Y, y, duration);
}
inline Tween& LocalMoveY(Node& node, float y, float duration) {
    return LocalMoveAxis(node, Axis::Y, y, duration);
}

Tween& Scale(Node& node, const glm::vec3& target, float duration);
inline Tween& Scale(Node& node, float uniform, float duration) {
    return Scale(node, glm::vec3(uniform), duration);
}

// The shortest way to a rotation.
Tween& Rotate(Node& node, const glm::quat& worldTarget, float duration);
Tween& LocalRotate(Node& node, const glm::quat& localTarget, float duration);
// Turns by degrees about an axis (local or world), beyond 360 if asked; with incremental loops each
// repetition adds another turn, so an endless loop spins steadily.
Tween& RotateBy(Node& node, const glm::vec3& axis, float degrees, float duration, Space space = Space::Local);

Tween& Fade(Graphic& graphic, float alpha, float duration);
Tween& Fill(Image& image, float amount, float duration);

// Any float through a getter and a setter, alive while target lives.
Tween& Float(Engine& engine, Object& target, std::function<float()> get, std::function<void(float)> set,
             float to, float duration);

}  // namespace tween
}  // namespace sn
