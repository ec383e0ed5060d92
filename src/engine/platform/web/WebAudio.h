#pragma once
#include <functional>
#include <vector>

namespace sn {

// Web Audio fed from the main thread: each frame mixes just enough to keep a short lead scheduled
// ahead of the output. Browsers hold audio until the player touches the page, so the context is made
// and resumed at the first gesture; until then (and while the page is hidden) the source is still
// mixed at the pace of real time and thrown away, so sounds asked for meanwhile never burst out later.
class WebAudio {
  public:
    using Source = std::function<void(float* interleavedStereo, int frames)>;
    static constexpr int kSampleRate = 44100;

    WebAudio();
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void SetSource(Source source) { source_ = std::move(source); }
    // Called once a frame.
    void Pump();
    void SetHidden(bool hidden);

  private:
    void Discard(int frames);

    Source source_;
    std::vector<float> buffer_;
    double lastMs_ = 0.0;
    bool hidden_ = false;
};

}  // namespace sn
