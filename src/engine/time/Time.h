#pragma once
#include <cstdint>

namespace sn {

// The clocks of one engine. Game time is scaled by the time scale; real time is not.
// Both advance once per frame by the platform's frame time, clamped after a stall.
class Time {
  public:
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float DeltaTime() const { return float(delta_); }
    float RealDeltaTime() const { return float(realDelta_); }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
    double SinceSceneLoad() const { return gameTime_ - sceneLoadedAt_; }
    // The game time the active scene was loaded at, exactly (it tells one load from the next).
    double SceneLoadedAt() const { return sceneLoadedAt_; }
    uint64_t FrameCount() const { return frame_; }

    // The longest frame the game is shown; longer gaps (a stall, a debugger) count as this.
    double MaxFrameTime() const { return maxFrameTime_; }
    void SetMaxFrameTime(double seconds) { maxFrameTime_ = seconds; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the engine at the start of each frame.
    void Advance(double realSeconds);
    void MarkSceneLoaded() { sceneLoadedAt_ = gameTime_; }

  private:
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double delta_ = 0.0;
    double realDelta_ = 0.0;
    double timeScale_ = 1.0;
    double sceneLoadedAt_ = 0.0;
    double maxFrameTime_ = 0.1;
    uint64_t frame_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace sn
