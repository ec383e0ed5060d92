/*
 * Plays the music and the sound effects through two players on one mixer and follows the Music,
 * Sound and Vibrations preferences. OnCreated builds the players and lists the sounds,
 * OnSceneStart applies the stored settings, and OnFrame then loads the listed sounds. PlaySound
 * and PlayMusic do nothing while the players are null, which is the case before OnCreated and
 * after OnDestroyed.
 */
#include "services/AudioManager.h"

#include "engine/Engine.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/store/PreferenceStore.h"

namespace sn {

AudioManager* AudioManager::Instance = nullptr;

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::OnCreated() {
    if (!KeepAsTheOnly(Instance)) return;
    isInstance_ = true;
    EngineAudio& audio = GetEngine().Audio();
    MusicPlayer = std::make_unique<AudioPlayer>(*audio.mixer);
    SoundPlayer = std::make_unique<AudioPlayer>(*audio.mixer);
    SoundPlayer->SetVolume(soundVolume);
    soundsToLoad_ = audio.library->ClipNames("Sound/");
    // The music is set up with the scene and plays by itself, looping.
    if (!musicClip.empty()) {
        MusicPlayer->SetClip(audio.library->Get("Music/" + musicClip));
        MusicPlayer->SetLoop(true);
        MusicPlayer->Play();
    }
}

void AudioManager::OnSceneStart() {
    // A copy turned away in OnCreated has null players, so the volume calls below would crash in
    // it.
    if (!isInstance_) return;
    PreferenceStore& prefs = GetEngine().Prefs();
    MusicPlayer->SetVolume(prefs.GetInt("Music", 1) == 0 ? 0.0f : 0.3f);
    // Only the off case needs a call: OnCreated has already given the player soundVolume.
    if (prefs.GetInt("Sound", 1) == 0) SoundPlayer->SetVolume(0.0f);
    GetEngine().time.SetTargetFrameRate(60);
    GetEngine().app.quitOnBack = true;
}

void AudioManager::OnFrame() {
    // Not before the first frame is shown: on a phone's browser one sound takes about 0.04 s.
    if (!firstFrameSeen_) {
        firstFrameSeen_ = true;
        return;
    }
    if (soundsToLoad_.empty()) return;
    // The returned clip is dropped, since only the loading matters here. Names are taken from the
    // back, so removing one moves no others.
    GetEngine().Audio().library->Get(soundsToLoad_.back());
    soundsToLoad_.pop_back();
}

void AudioManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
    if (MusicPlayer) MusicPlayer->Stop();
    MusicPlayer.reset();
    SoundPlayer.reset();
}

void AudioManager::PlaySound(const std::string& name) {
    if (!SoundPlayer) return;
    auto clip = GetEngine().Audio().library->Get("Sound/" + name);
    if (clip) SoundPlayer->PlayOneShot(clip);  // a name without a clip plays nothing
}

void AudioManager::Vibrate(int milliseconds) {
    Engine& engine = GetEngine();
    if (engine.app.vibrate && engine.Prefs().GetInt("Vibrations", 1) != 0) engine.app.vibrate(milliseconds);
}

void AudioManager::PlayMusic(const std::string& name) {
    if (!MusicPlayer) return;
    MusicPlayer->SetClip(GetEngine().Audio().library->Get("Music/" + name));
    MusicPlayer->Play();
}

}  // namespace sn
