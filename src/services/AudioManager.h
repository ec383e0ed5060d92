#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sn {

class AudioPlayer;

// The one persistent player of music and sound effects.
class AudioManager : public Behaviour {
  public:
    static AudioManager* Instance;

    std::unique_ptr<AudioPlayer> MusicPlayer;
    std::unique_ptr<AudioPlayer> SoundPlayer;

    // Set up in the scene: the music that starts by itself, and the sound player's volume.
    std::string musicClip = "bgm";
    float soundVolume = 1.0f;

    AudioManager();
    ~AudioManager() override;

    void OnCreated() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void PlaySound(const std::string& name);
    void PlayMusic(const std::string& name);
    // A short vibration where the platform has one, while the Vibrations setting is on.
    void Vibrate(int milliseconds);

  private:
    bool isInstance_ = false;
    // The sounds still to load: one a frame from the first frame on, so that none is read and
    // converted to the mixer's rate when it first plays.
    std::vector<std::string> soundsToLoad_;
    bool firstFrameSeen_ = false;
};

}  // namespace sn
