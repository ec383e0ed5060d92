/*
 * Runs an engine without a window, on a clock of fixed steps. The platform runs scripted callbacks
 * from a queue kept sorted by frame. The runner does not use that queue: it sets the screen size,
 * queues pointer events and calls the engine's frame directly.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace sn {

bool HeadlessPlatform::Init(Engine& engine) {
    engine.app.waitForWorkers = true;
    return true;
}

void HeadlessPlatform::PumpEvents(Engine& engine) {
    const uint64_t next = engine.time.FrameCount() + 1;
    // Entries for frames already past run as well, so they cannot block the queue.
    while (!script_.empty() && script_.front().frame <= next) {
        // Taken off the queue before it runs, so fn may call At itself.
        auto fn = std::move(script_.front().fn);
        script_.pop_front();
        fn(engine);
    }
}

void HeadlessPlatform::At(uint64_t frame, std::function<void(Engine&)> fn) {
    Scripted s{frame, std::move(fn)};
    // Entries for the same frame run in the order they were added.
    auto it = std::upper_bound(script_.begin(), script_.end(), frame,
                               [](uint64_t f, const Scripted& e) { return f < e.frame; });
    script_.insert(it, std::move(s));
}

HeadlessRunner::HeadlessRunner(Engine& engine, int width, int height) : engine_(engine) {
    engine_.screen.width = width;
    engine_.screen.height = height;
    engine_.app.waitForWorkers = true;
}

void HeadlessRunner::Frame() {
    engine_.Frame(HeadlessPlatform::kFrame);
}

void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::Seconds(double seconds) {
    // The 1e-9 keeps rounding from adding a frame; 0.51 s is 30.6 frames and runs 31.
    int frames = int(std::ceil(seconds / HeadlessPlatform::kFrame - 1e-9));
    Frames(frames);
}

void HeadlessRunner::Press(glm::vec2 p) {
    engine_.input.QueueDown(p);
    Frame();
}

void HeadlessRunner::Release(glm::vec2 p) {
    engine_.input.QueueUp(p);
    Frame();
}

void HeadlessRunner::Tap(glm::vec2 p) {
    Press(p);
    Release(p);
}

void HeadlessRunner::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    // At least one move, which ends exactly on the target.
    frames = std::max(1, frames);
    Press(from);
    for (int i = 1; i <= frames; ++i) {
        engine_.input.QueueMove(from + (to - from) * (float(i) / float(frames)));
        Frame();
    }
    Release(to);
}

void HeadlessRunner::Pause() {
    engine_.Pause(true);
}
void HeadlessRunner::Resume() {
    engine_.Pause(false);
}
void HeadlessRunner::Quit() {
    engine_.Quit();
}

}  // namespace sn
