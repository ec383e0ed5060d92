#include "engine/audio/AudioLibrary.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Resampler.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace sn {
namespace {

// The trailing slash is part of the match, so "Soundtrack/a" is not taken for a name in Sound.
constexpr std::array<std::string_view, 2> kFolders = {"Sound/", "Music/"};
// Compressed first: the music ships as Ogg Vorbis, the short sounds as WAV.
constexpr std::array<std::string_view, 2> kExtensions = {".ogg", ".wav"};

// A resource name is a folder above and a plain file name: nothing that climbs out of it.
bool ValidName(std::string_view name) {
    bool folderOk = false;
    for (std::string_view folder : kFolders) folderOk = folderOk || name.starts_with(folder);
    if (!folderOk) return false;
    // "Sound/click" leaves "click", while "Sound/a/b" leaves "a/b" and is refused below.
    // Backslashes are refused too, since Windows treats them as separators.
    const std::string_view file = name.substr(name.find('/') + 1);
    return !file.empty() && file.find('/') == std::string_view::npos &&
           file.find('\\') == std::string_view::npos && file != "." && file != "..";
}

}  // namespace

AudioLibrary::AudioLibrary(std::string root, int sampleRate)
    : root_(std::move(root)), sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

// Defined here because the header only declares Resampler, and destroying the unique_ptr needs the
// full type.
AudioLibrary::~AudioLibrary() = default;

// Clips already handed out live on with their holders, and names expected later stay expected.
void AudioLibrary::SetRoot(std::string root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    cache_.clear();
}

std::string AudioLibrary::Root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

// The lock is held during the load, so two threads asking for the same name cannot load it twice;
// other callers wait meanwhile.
std::shared_ptr<const AudioClip> AudioLibrary::Get(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto clip = later_.contains(name) ? std::make_shared<const AudioClip>(AudioClip::Pending(sampleRate_))
                                      : LoadUncached(name);
    cache_.emplace(std::string(name), clip);
    return clip;
}

// The caller must hold mutex_: this reads root_ and may replace resampler_, which is mutable for
// that purpose.
std::shared_ptr<const AudioClip> AudioLibrary::LoadUncached(std::string_view name) const {
    if (!ValidName(name)) {
        LogWarnF("audio: \"{}\" is not a sound or music name (expected Sound/<name> or Music/<name>)", name);
        return std::make_shared<const AudioClip>();
    }
    const std::filesystem::path base = std::filesystem::path(root_) / std::filesystem::path(name);
    for (std::string_view extension : kExtensions) {
        std::filesystem::path path = base;
        // Appends the text as it is, so a dot within the name survives: "a.b" becomes "a.b.ogg".
        path += extension;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (name.starts_with("Music/") && extension == ".ogg") {
            if (auto streamed = Streamed(path.string())) return streamed;
        }
        AudioClip clip = AudioClip::Load(path.string());  // logs when the file is unreadable
        // The first file found settles the matter: an unreadable .ogg gives an empty clip even if
        // a .wav lies beside it.
        if (clip.Empty()) return std::make_shared<const AudioClip>();
        if (clip.SampleRate() != sampleRate_) {
            // The short sounds share one rate: one converter serves them all.
            if (!resampler_ || resampler_->FromRate() != clip.SampleRate())
                resampler_ = std::make_unique<Resampler>(clip.SampleRate(), sampleRate_);
            clip = clip.Resampled(*resampler_);
        }
        return std::make_shared<const AudioClip>(std::move(clip));
    }
    LogWarnF("audio: no clip for \"{}\" under {}", name, root_.empty() ? std::string(".") : root_);
    return std::make_shared<const AudioClip>();
}

std::shared_ptr<const AudioClip> AudioLibrary::Streamed(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    AudioClip clip;
    std::string error;
    // Anything that cannot stream as it is (another rate, a damaged header) is decoded whole
    // instead, which converts or reports it.
    if (!AudioClip::Stream(std::move(bytes), clip, error) || clip.SampleRate() != sampleRate_) return nullptr;
    return std::make_shared<const AudioClip>(std::move(clip));
}

// "Music/bgm.ogg" gives "Music/bgm"; "Music/.ogg" leaves no file name after the folder and gives
// an empty string.
std::string AudioLibrary::ClipName(std::string_view file) {
    for (std::string_view extension : kExtensions) {
        if (!file.ends_with(extension)) continue;
        const std::string_view name = file.substr(0, file.size() - extension.size());
        if (ValidName(name)) return std::string(name);
    }
    return {};
}

std::vector<std::string> AudioLibrary::ClipNames(std::string_view folder) const {
    // A set sorts the names and merges a sound present as both .ogg and .wav into one.
    std::set<std::string> names;
    // Root() takes the lock just for the copy, so the directory walk does not hold up Get.
    const std::string dir = Root();
    std::error_code ec;
    // A missing folder sets `ec` and gives an empty list. increment(ec) sets it afresh, so a
    // failed file check below skips that entry alone.
    for (std::filesystem::directory_iterator it(std::filesystem::path(dir) / folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // `folder` needs its trailing slash, as the file name is joined directly: "Sound" would
        // give "Soundclick.wav", which ClipName rejects.
        if (std::string name = ClipName(std::string(folder) + it->path().filename().string()); !name.empty())
            names.insert(std::move(name));
    }
    return {names.begin(), names.end()};
}

size_t AudioLibrary::CachedCount() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

// Forgets remembered failures as well, so the next Get tries those files again.
void AudioLibrary::Clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

void AudioLibrary::ExpectLater(std::string name) {
    std::lock_guard lock(mutex_);
    later_.insert(std::move(name));
}

void AudioLibrary::Arrived(std::string_view name, AudioMixer& mixer) {
    std::shared_ptr<const AudioClip> pending, clip;
    {
        std::lock_guard lock(mutex_);
        const auto later = later_.find(name);
        if (later == later_.end()) return;  // not expected, or here already
        later_.erase(later);
        clip = LoadUncached(name);
        // If Get never asked for the name, this creates a null entry; `pending` is then null and
        // no player needs switching.
        auto& cached = cache_[std::string(name)];
        pending = std::move(cached);
        cached = clip;
    }
    // Done after the lock is released, so opening and seeking the new clip's decoder does not
    // block Get.
    if (pending) mixer.Replace(pending, clip);
}

}  // namespace sn
