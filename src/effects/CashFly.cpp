/*
 * Launches up to eight copies of a coin in a fan, then sends each to the icon and destroys it on
 * arrival, with every tween on real time.
 */
#include "effects/CashFly.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace sn {

void CashFly(const Template& coin, Node& canvas, Node& image, float radius) {
    Engine& e = canvas.GetEngine();
    const glm::vec3 p = canvas.Position();
    Weak<Node> target(&image);
    for (int i = 0; i < 8; ++i) {
        // 3.14 rather than pi: the fan stops just short of 210 degrees, as the burst was drawn.
        const float a = float(i) * 30.0f * 3.14f / 180.0f;
        const float d = e.random.Range(0.2f, 0.4f);
        // Flight times rise from 0.5 s for the first coin to 1.2 s for the last, which spreads the
        // arrivals.
        const float f = 0.5f + 0.1f * float(i);
        Node* copy = e.Instantiate(coin, p, glm::quat(1, 0, 0, 0), &canvas);
        if (!copy) return;
        Weak<Node> cash(copy);
        tween::Move(*copy, {p.x + radius * std::cos(a), p.y + radius * std::sin(a), p.z}, d)
            .SetEase(Ease::OutQuad)
            .SetRealTime()
            .OnComplete([cash, target, f] {
                Node* c = cash.get();
                Node* img = target.get();
                if (!c) return;
                // The icon's position is read at take-off, so a coin follows an icon that has
                // moved since the burst; if the icon is gone, the coin stays put and is still
                // destroyed.
                glm::vec3 to = img ? img->Position() : c->Position();
                tween::Move(*c, to, f).SetRealTime();
                tween::Scale(*c, 1.0f, f).SetRealTime().OnComplete([cash] {
                    if (Node* done = cash.get()) done->GetEngine().Destroy(done);
                });
            });
        tween::Scale(*copy, e.random.Range(1.1f, 1.5f), d).SetRealTime();
    }
}

}  // namespace sn
