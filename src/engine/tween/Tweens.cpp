/*
 * Builds tweens by pairing a getter and a setter on the target with a function that mixes the
 * start and end values. The builders hand these to the engine's tween manager, which reads the
 * getter at the tween's first update, even if a delay is still running, and then drives the
 * setter. The lambdas hold raw pointers; they rely on the tween checking its weak target before it
 * captures or applies a value. Positions, scales and floats share Lerp, while rotations need
 * mixers of their own.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

namespace sn::tween {
namespace {

// Works for vectors and plain floats alike. From 2 to 5, loop 2 at e = 0.5 gives 2 + 3 * 2 + 3 *
// 0.5 = 9.5; for other loop types the tween passes loop 0, which drops the middle term.
template <class T>
T Lerp(const T& a, const T& b, float e, int loop) {
    T span = b - a;
    return a + span * float(loop) + span * e;  // incremental loops carry on from the last end
}

int Index(Axis a) {
    return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2;
}

// Holds the target weakly, so a tween does not keep its node or graphic alive. exactEnds must be
// false when to is not the value the tween should finish on.
template <class T>
Tween& Add(Object& target, float duration, std::function<T()> get, std::function<void(const T&)> set, T to,
           typename ValueTween<T>::Mixer mix, Engine& engine, bool exactEnds = true) {
    return engine.tweens.Add<ValueTween<T>>(Weak<Object>(&target), duration, std::move(get), std::move(set),
                                            to, std::move(mix), exactEnds);
}

}  // namespace

Tween& Move(Node& node, const glm::vec3& worldTarget, float duration) {
    Node* n = &node;
    return Add<glm::vec3>(
        node, duration, [n] { return n->Position(); }, [n](const glm::vec3& v) { n->SetPosition(v); },
        worldTarget, Lerp<glm::vec3>, node.GetEngine());
}

Tween& LocalMove(Node& node, const glm::vec3& localTarget, float duration) {
    Node* n = &node;
    return Add<glm::vec3>(
        node, duration, [n] { return n->LocalPosition(); },
        [n](const glm::vec3& v) { n->SetLocalPosition(v); }, localTarget, Lerp<glm::vec3>, node.GetEngine());
}

Tween& MoveAxis(Node& node, Axis axis, float worldTarget, float duration) {
    Node* n = &node;
    int i = Index(axis);
    return Add<float>(
        node, duration, [n, i] { return n->Position()[i]; },
        [n, i](const float& v) {
            // Reads the position afresh on each write and replaces one component, so tweens on
            // other axes, or code moving the node along them, are not undone.
            glm::vec3 p = n->Position();
            p[i] = v;
            n->SetPosition(p);
        },
        worldTarget, Lerp<float>, node.GetEngine());
}

Tween& LocalMoveAxis(Node& node, Axis axis, float localTarget, float duration) {
    Node* n = &node;
    int i = Index(axis);
    return Add<float>(
        node, duration, [n, i] { return n->LocalPosition()[i]; },
        [n, i](const float& v) {
            // Same read and replace as in MoveAxis, but on the local position.
            glm::vec3 p = n->LocalPosition();
            p[i] = v;
            n->SetLocalPosition(p);
        },
        localTarget, Lerp<float>, node.GetEngine());
}

Tween& Scale(Node& node, const glm::vec3& target, float duration) {
    Node* n = &node;
    return Add<glm::vec3>(
        node, duration, [n] { return n->LocalScale(); }, [n](const glm::vec3& v) { n->SetLocalScale(v); },
        target, Lerp<glm::vec3>, node.GetEngine());
}

// A quaternion and its negative are the same rotation, so b is negated when the dot product is
// negative, which picks the shorter arc. The loop number is ignored: incremental loops repeat the
// same arc, and adding up turns is left to RotateBy.
static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float e, int) {
    // OutBack and InBack leave [0, 1]; mix beyond the ends along the same arc.
    glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, e));
}

Tween& Rotate(Node& node, const glm::quat& worldTarget, float duration) {
    Node* n = &node;
    return Add<glm::quat>(
        node, duration, [n] { return n->Rotation(); }, [n](const glm::quat& q) { n->SetRotation(q); },
        worldTarget, Slerp, node.GetEngine());
}

Tween& LocalRotate(Node& node, const glm::quat& localTarget, float duration) {
    Node* n = &node;
    return Add<glm::quat>(
        node, duration, [n] { return n->LocalRotation(); },
        [n](const glm::quat& q) { n->SetLocalRotation(q); }, localTarget, Slerp, node.GetEngine());
}

Tween& RotateBy(Node& node, const glm::vec3& axis, float degrees, float duration, Space space) {
    Node* n = &node;
    // angleAxis needs a unit axis, so any length will do except zero, which cannot be normalized.
    glm::vec3 ax = glm::normalize(axis);
    // The start pose is captured as a quaternion; the mixer turns it by the swept angle.
    auto mix = [ax, degrees, space](const glm::quat& start, const glm::quat&, float e, int loop) {
        // Drops whole sets of four turns, which leave the pose unchanged, so the angle stays small
        // on an endless spin. With 360 degrees, loop 5 and e = 0.25, the sweep of 1890 becomes
        // 450, the same pose as 90.
        float turned = std::fmod(degrees * (float(loop) + e), 360.0f * 4.0f);
        glm::quat delta = glm::angleAxis(glm::radians(turned), ax);
        // Multiplying on the right turns about the node's own axis, on the left about the fixed
        // one.
        return glm::normalize(space == Space::Local ? start * delta : delta * start);
    };
    // The end value passed here is a placeholder that the mixer ignores. Passing false for
    // exactEnds makes the last write go through the mixer too, instead of setting the placeholder.
    if (space == Space::Local)
        return Add<glm::quat>(
            node, duration, [n] { return n->LocalRotation(); },
            [n](const glm::quat& q) { n->SetLocalRotation(q); }, glm::quat(), mix, node.GetEngine(), false);
    return Add<glm::quat>(
        node, duration, [n] { return n->Rotation(); }, [n](const glm::quat& q) { n->SetRotation(q); },
        glm::quat(), mix, node.GetEngine(), false);
}

Tween& Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    // Touches alpha alone, so the red, green and blue can change while the fade runs.
    return Add<float>(
        graphic, duration, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha,
        Lerp<float>, graphic.GetEngine());
}

Tween& Fill(Image& image, float amount, float duration) {
    Image* img = &image;
    return Add<float>(
        image, duration, [img] { return img->fillAmount; }, [img](const float& f) { img->fillAmount = f; },
        amount, Lerp<float>, image.GetEngine());
}

// The target only decides how long the tween lives; whatever get and set refer to must last as
// long as it does.
Tween& Float(Engine& engine, Object& target, std::function<float()> get, std::function<void(float)> set,
             float to, float duration) {
    return engine.tweens.Add<ValueTween<float>>(
        Weak<Object>(&target), duration, std::move(get), [set = std::move(set)](const float& v) { set(v); },
        to, Lerp<float>);
}

}  // namespace sn::tween
