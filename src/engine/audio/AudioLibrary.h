#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sn {

class AudioMixer;
class Resampler;

// Finds the game's audio by resource name: "Sound/<name>" and "Music/<name>" are the files
// <root>/Sound/<name>.ogg or .wav (and likewise for Music) under the assets root set at
// start-up. Clips are converted to the mixer's rate once and kept; music in Ogg Vorbis at the
// mixer's rate is kept compressed and streamed as it plays.
class AudioLibrary {
  public:
    explicit AudioLibrary(std::string root = {}, int sampleRate = 44100);
    ~AudioLibrary();

    // Changing the root forgets every clip loaded so far.
    void SetRoot(std::string root);
    std::string Root() const;
    int SampleRate() const { return sampleRate_; }

    // Never null. An unknown name, a missing or a corrupt file gives an empty clip (which
    // plays nothing) and one log line, the first time only.
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    // The resource names of the clips in `folder` ("Sound/" or "Music/") under the root, in name
    // order, for loading them ahead of their first play.
    std::vector<std::string> ClipNames(std::string_view folder) const;
    // The clips loaded so far, the empty ones included.
    size_t CachedCount() const;
    void Clear();

    // The file of `name` arrives after start-up (the web build fetches the music once the first
    // frame is shown): until Arrived, Get gives a pending clip for it, with no log line.
    void ExpectLater(std::string name);
    // The file of a clip expected later is in place: it is loaded, Get gives it from now on, and
    // every player of `mixer` playing the pending clip goes on with it from where its time has got
    // to. A file that will not load leaves those players silent, with one log line.
    void Arrived(std::string_view name, AudioMixer& mixer);
    // The resource name of a file under the root ("Music/bgm.ogg" is "Music/bgm"); empty for a
    // file that is no sound or music.
    static std::string ClipName(std::string_view file);

  private:
    std::shared_ptr<const AudioClip> LoadUncached(std::string_view name) const;
    // The file as a streamed clip, or null when it cannot stream at the mixer's rate.
    std::shared_ptr<const AudioClip> Streamed(const std::string& path) const;

    mutable std::mutex mutex_;
    std::string root_;
    int sampleRate_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;
    std::set<std::string, std::less<>> later_;
    mutable std::unique_ptr<Resampler> resampler_;
};

}  // namespace sn
