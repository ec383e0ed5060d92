/*
 * Plays one main clip plus overlapping one-shots by adding them to the mixer's buffer. The control
 * methods take the mixer's shared lock, while MixInto and ReplaceLocked run with it already held
 * by the mixer. A Voice joins a clip with a frame position and, for a streamed clip, its own
 * decoder; position and decoder have to move together. MixInto passes each voice to MixVoice or
 * MixStream, whose result says whether the voice goes on.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace sn {

AudioPlayer::Voice::Voice(std::shared_ptr<const AudioClip> c, float s) : clip(std::move(c)), scale(s) {
    if (clip && clip->Streamed()) stream = std::make_unique<AudioStream>(clip);
}

void AudioPlayer::Voice::Rewind() {
    frame = 0;
    if (stream) stream->Seek(0);
}

// Registers its own address with the mixer, so the player must stay at one place in memory until
// the destructor takes it off the list.
AudioPlayer::AudioPlayer(AudioMixer& mixer) : shared_(mixer.SharedState()) {
    oneShots_.reserve(kMaxOneShots);
    std::lock_guard lock(shared_->mutex);
    shared_->players.push_back(this);
}

AudioPlayer::~AudioPlayer() {
    // Waits for a running Mix to finish, so the audio thread is not using this player as it goes
    // away.
    std::lock_guard lock(shared_->mutex);
    std::erase(shared_->players, this);
}

// Reads without locking: the caller must hold the mutex, which cannot be locked twice by one
// thread.
bool AudioPlayer::Silent() const {
    return !playing_ && oneShots_.empty();
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    // The decoder opens here, on the caller's thread, not on the audio thread.
    Voice voice(std::move(clip), 1.0f);
    std::lock_guard lock(shared_->mutex);
    main_ = std::move(voice);
    playing_ = false;
}

std::shared_ptr<const AudioClip> AudioPlayer::Clip() const {
    std::lock_guard lock(shared_->mutex);
    return main_.clip;
}

void AudioPlayer::SetLoop(bool loop) {
    std::lock_guard lock(shared_->mutex);
    loop_ = loop;
}

bool AudioPlayer::Loop() const {
    std::lock_guard lock(shared_->mutex);
    return loop_;
}

void AudioPlayer::SetVolume(float volume) {
    std::lock_guard lock(shared_->mutex);
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Ramping only matters for sound already playing; otherwise start at the new level.
    if (Silent()) appliedVolume_ = volume_;
}

float AudioPlayer::Volume() const {
    std::lock_guard lock(shared_->mutex);
    return volume_;
}

void AudioPlayer::Play() {
    std::lock_guard lock(shared_->mutex);
    if (Silent()) appliedVolume_ = volume_;
    // Play on a clip already playing starts it over; after Pause it resumes at the kept frame.
    if (playing_) main_.Rewind();
    // A pending clip is empty but still counts as playing, so that its time runs.
    playing_ = main_.clip && (!main_.clip->Empty() || main_.clip->Pending());
}

void AudioPlayer::Pause() {
    std::lock_guard lock(shared_->mutex);
    // Stops the main clip only; its frame is kept and the one-shots play out.
    playing_ = false;
}

void AudioPlayer::Stop() {
    std::lock_guard lock(shared_->mutex);
    playing_ = false;
    main_.Rewind();
    oneShots_.clear();
}

bool AudioPlayer::IsPlaying() const {
    std::lock_guard lock(shared_->mutex);
    return playing_;
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    // A pending clip counts as empty, so a one-shot of it is dropped rather than delayed.
    if (!clip || clip->Empty()) return;
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    Voice voice(std::move(clip), scale);
    std::lock_guard lock(shared_->mutex);
    if (Silent()) appliedVolume_ = volume_;
    // The oldest one-shot sits at the front and makes way, so the list stays within the capacity
    // reserved in the constructor.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(std::move(voice));
}

int AudioPlayer::ActiveOneShots() const {
    std::lock_guard lock(shared_->mutex);
    return int(oneShots_.size());
}

double AudioPlayer::Position() const {
    std::lock_guard lock(shared_->mutex);
    if (!main_.clip || main_.clip->SampleRate() <= 0) return 0.0;
    return double(main_.frame) / main_.clip->SampleRate();
}

void AudioPlayer::SetPosition(double seconds) {
    std::lock_guard lock(shared_->mutex);
    if (!main_.clip || !std::isfinite(seconds)) return;
    // 1.5 seconds at 44100 Hz is frame 66150; negative times become 0.
    const auto frame = int64_t(std::llround(std::max(0.0, seconds) * main_.clip->SampleRate()));
    // A pending clip's length is not known yet: the arrival wraps or ends the position.
    if (main_.clip->Pending()) main_.frame = frame;
    if (main_.clip->Empty()) return;
    const int64_t frames = main_.clip->Frames();
    // A position past the end becomes the last frame, so the clip still has one frame to play.
    main_.frame = std::min(frame, frames - 1);
    // A failed Seek leaves the decoder at the start, so the frame count follows it there.
    if (main_.stream && !main_.stream->Seek(main_.frame)) main_.frame = 0;
}

// The caller holds the shared lock. One-shots need no look, since PlayOneShot refuses pending
// clips.
void AudioPlayer::ReplaceLocked(const std::shared_ptr<const AudioClip>& from,
                                const std::shared_ptr<const AudioClip>& to) {
    if (main_.clip != from) return;
    // Read before main_ is overwritten, because a new Voice starts at frame 0.
    const int64_t reached = main_.frame;
    main_ = Voice(to, 1.0f);
    if (!to || to->Empty()) {
        playing_ = false;
        return;
    }
    int64_t at = reached;
    if (at >= to->Frames()) {
        if (loop_) {
            // With 1000 frames and 2500 counted while waiting, a loop goes on at 500. Without
            // looping the sound would be over by now, so it stops at its start.
            at %= to->Frames();
        } else {
            at = 0;
            playing_ = false;
        }
    }
    main_.frame = at;
    if (main_.stream && at > 0 && !main_.stream->Seek(at)) main_.frame = 0;
}

// Adds `run` frames at offset `done` of the block. The gain ramp spans the whole block of
// `frames`, so separate runs continue one slope: from 0 to 1 over 4 frames, a run starting at 2
// gets 0.75 and 1.
void AudioPlayer::Add(const float* src, int channels, int run, float* out, int done, int frames,
                      float gainStart, float gainEnd, float scale) {
    // A muted player still moves on, so a muted music keeps its place in time.
    if (gainStart == 0.0f && gainEnd == 0.0f) return;
    const float step = (gainEnd - gainStart) / float(frames);
    float* dst = out + size_t(done) * 2;
    for (int i = 0; i < run; ++i) {
        const float g = (gainStart + step * float(done + i + 1)) * scale;
        const size_t at = size_t(i) * size_t(channels);
        const float left = src[at];
        // Mono goes to both sides at full level.
        const float right = channels > 1 ? src[at + 1] : left;
        dst[2 * size_t(i)] += left * g;
        dst[2 * size_t(i) + 1] += right * g;
    }
}

// Returns whether the voice goes on after this block. The clip must not be empty, or a looping
// voice would never advance; MixInto and PlayOneShot see to that.
bool AudioPlayer::MixVoice(Voice& voice, bool loop, float* out, int frames, float gainStart, float gainEnd) {
    const AudioClip& clip = *voice.clip;
    const int64_t length = clip.Frames();
    const int channels = clip.Channels();
    const float* samples = clip.Samples().data();
    int done = 0;
    while (done < frames) {
        if (voice.frame >= length) {
            if (!loop) return false;
            voice.frame = 0;
        }
        // Stops at the end of the block or of the clip, whichever is nearer. At frame 90 of 100, a
        // 64-frame block takes 10 frames, then 54 more after the wrap.
        const int run = int(std::min<int64_t>(frames - done, length - voice.frame));
        Add(samples + voice.frame * channels, channels, run, out, done, frames, gainStart, gainEnd,
            voice.scale);
        voice.frame += run;
        done += run;
    }
    if (voice.frame < length) return true;
    voice.frame = 0;  // so the position reads as the loop's start, not its end
    return loop;
}

bool AudioPlayer::MixStream(Voice& voice, bool loop, float* out, int frames, float gainStart, float gainEnd) {
    const int channels = voice.clip->Channels();
    // The scratch buffer only grows, so it is allocated again only for a larger block than before.
    if (streamBlock_.size() < size_t(frames) * size_t(channels))
        streamBlock_.resize(size_t(frames) * size_t(channels));
    int done = 0;
    bool rewound = false;
    while (done < frames) {
        const int got = voice.stream->Read(streamBlock_.data(), frames - done);
        if (got <= 0) {
            // The end (or damage): start over when looping, but a stream that yields nothing even
            // from its start ends rather than spin.
            if (!loop || rewound) {
                voice.Rewind();
                return false;
            }
            voice.Rewind();
            rewound = true;
            continue;
        }
        // Frames came through, so the next end of the stream may rewind again; a clip shorter than
        // the block can loop several times in it.
        rewound = false;
        Add(streamBlock_.data(), channels, got, out, done, frames, gainStart, gainEnd, voice.scale);
        voice.frame += got;
        done += got;
    }
    // A stream that ends exactly with the block is noticed on the next call, when Read gives 0.
    return true;
}

void AudioPlayer::MixInto(float* out, int frames) {
    const float start = appliedVolume_;
    const float end = volume_;
    // Every voice below uses the same start and end, and the next block starts its ramp from here.
    appliedVolume_ = volume_;
    auto mix = [&](Voice& v, bool loop) {
        return v.stream ? MixStream(v, loop, out, frames, start, end)
                        : MixVoice(v, loop, out, frames, start, end);
    };
    // Tested before Empty(), which is true for a pending clip as well.
    if (playing_ && main_.clip && main_.clip->Pending()) {
        main_.frame += frames;  // silence that keeps the clip's time until it arrives
    } else if (playing_ && main_.clip && !main_.clip->Empty()) {
        if (!mix(main_, loop_)) {
            playing_ = false;
            // Back to the start, so the next Play begins the clip anew.
            main_.Rewind();
        }
    }
    // The predicate does the mixing itself: it runs once for each one-shot, and those that have
    // ended are removed.
    std::erase_if(oneShots_, [&](Voice& v) { return !mix(v, false); });
}

}  // namespace sn
