/*
 * Starts loading scene 1 held back, then polls the load once a frame to fill the bar. When
 * progress reaches 0.9 a timer is started, and its call to Loads() releases the scene, which lets
 * the polling loop end.
 */
#include "services/Loading.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/pubsdk/PublisherServices.h"
#include "engine/ui/Graphic.h"

namespace sn {

void Loading::OnCreated() {
    GetEngine().Publisher().SetUp();
}

void Loading::OnSceneStart() {
    StartRoutine(Load());
}

void Loading::Loads() {
    if (_operation) _operation->SetAllowActivation(true);
}

Routine Loading::Load() {
    _operation = GetEngine().scenes.LoadAsync(1);
    if (!_operation) co_return;
    _operation->SetAllowActivation(false);
    bool full = false;
    while (!_operation->IsDone()) {
        const float progress = _operation->Progress();
        // Held back, a load stops at 0.9: that is the whole bar.
        if (progress >= 0.9f) {
            // The loop passes here on each frame while the scene is held, so the flag keeps the 2
            // s timer from being started again.
            if (!full) {
                full = true;
                Invoke("Loads", 2.0f, [this] { Loads(); });
            }
            if (slider) slider->fillAmount = 1.0f;
            if (text) text->text = "100%";
        } else {
            if (slider) slider->fillAmount = progress;
            // The cast cuts off the fraction: 0.456 shows as 45%.
            if (text) text->text = fmt::format("{}%", int(progress * 100.0f));
        }
        co_await NextFrame();
    }
}

}  // namespace sn
