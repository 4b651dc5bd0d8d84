/*
 * Plays sounds through OpenAL, with one voice for each integer id the caller uses. Play gets its
 * clip from a cache, takes a source from a spare list or generates one, and files the voice under
 * the id; Update then refills streams, takes back the played buffers of fed voices and releases
 * sounds that have run out. A voice leaves the map through Release alone, which keeps its source
 * for the next sound. A pause is remembered in each voice as held, so that restarting a drained
 * queue is not confused with resuming a paused one. Nothing here locks, so calls have to be
 * serialised by the caller.
 */
#include "engine/backend/openal/OpenAlAudioOut.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/Log.h"
#include "engine/media/SoundStream.h"
#include "engine/platform/Assets.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStreamAfterSeconds = 10;  // longer clips are music: streamed, not kept whole
constexpr int kStreamBuffers = 4;
constexpr size_t kStreamFrames = 8192;    // per buffer: 0.19 s at 44.1 kHz, 0.74 s queued
constexpr float kReferenceDistance = 10;  // metres: nearer than this a placed sound is at full volume
constexpr float kMaxDistance = 200;

float Volume(float v) {
    // NaN is the one value unequal to itself, and clamp would pass it on, so it becomes silence.
    // 1.5 becomes 1 and -0.2 becomes 0.
    return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

struct Clip {
    // Stays set in the cache, so a bad file is tried and logged once, not at each Play.
    bool failed = false;
    bool streamed = false;
    // 0 for a streamed or failed clip, which the destructor relies on.
    ALuint buffer = 0;           // whole clips
    std::vector<uint8_t> bytes;  // streamed clips: the file, decoded anew by each voice
};

struct Voice {
    ALuint source = 0;
    std::string clip;
    bool loop = false;
    // Also set for a sound started during the pause; resuming then gives its source its first
    // alSourcePlay.
    bool held = false;  // paused by the global pause
    std::unique_ptr<SoundStream> stream;
    std::array<ALuint, kStreamBuffers> buffers{};
    // Set when Fill reads nothing more. Pieces already queued still play, and Update releases the
    // voice after them.
    bool streamEnded = false;
    std::vector<int16_t> scratch;
    // A fed source: its buffers in queue order with their frames, spare ones, and the frames of
    // those already played through and taken off the queue.
    bool fed = false;
    int fedChannels = 0;
    int fedRate = 0;
    // Must stay in step with OpenAL's own queue: Reclaim matches each buffer it unqueues with the
    // front entry's frames.
    std::deque<std::pair<ALuint, size_t>> fedQueue;
    std::vector<ALuint> fedSpare;
    size_t fedHeard = 0;
};

}  // namespace

struct OpenAlAudioOut::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    // Keeps 44100 if the device reports a rate outside 8000 to 192000.
    int rate = 44100;  // the device's mixing rate
    Clock::time_point opened;
    // Map nodes do not move, so a reference from Load stays good while other clips are added.
    std::map<std::string, Clip> clips;
    std::unordered_map<int, Voice> voices;
    // Idle sources with no buffer attached, ready for NewSource.
    std::vector<ALuint> spareSources;
    // Held by id, apart from the voices, so the choice can be made before a sound starts and
    // outlasts it.
    std::set<int> ignoresPause;
    bool paused = false;

    double Now() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }
    Clip& Load(const std::string& name);
    void Release(int id);
    bool Fill(Voice& v, ALuint buffer);  // false: the stream has nothing more
    bool Ignores(int id) const { return ignoresPause.count(id) > 0; }
    ALuint NewSource(const std::string& what);  // 0 when none is left
    void Reclaim(Voice& v);                     // a fed source's played buffers off its queue
    double Heard(const Voice& v) const;         // frames of a fed source heard
};

std::unique_ptr<OpenAlAudioOut> OpenAlAudioOut::Open(std::string* why) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        if (why) *why = "no sound device opens";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (why) *why = "the sound device gives no context";
        // The context may exist and yet fail to become current. It goes before the device, which
        // cannot close while it still has a context.
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    impl->opened = Clock::now();
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : "";
    ALCint rate = 0;
    alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &rate);
    if (rate >= 8000 && rate <= 192000) impl->rate = rate;
    // Gain is reference / distance with the distance clamped to 10..200: full at 10 m, 0.25 at 40
    // m, and 0.05 from 200 m outwards.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlAudioOut>(new OpenAlAudioOut(std::move(impl)));
}

OpenAlAudioOut::OpenAlAudioOut(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioOut::~OpenAlAudioOut() {
    // Ids are copied first because Release erases from the map being walked.
    std::vector<int> ids;
    for (auto& [id, v] : impl_->voices) ids.push_back(id);
    for (int id : ids) impl_->Release(id);
    // After the releases above, each source made here is on the spare list. Sources go before the
    // clip buffers, since OpenAL will not delete a buffer still attached to a source.
    if (!impl_->spareSources.empty())
        alDeleteSources(static_cast<ALsizei>(impl_->spareSources.size()), impl_->spareSources.data());
    for (auto& [name, clip] : impl_->clips)
        if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
    // The context is made not current, then destroyed, then the device is closed; the deletions
    // above need it current.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

Clip& OpenAlAudioOut::Impl::Load(const std::string& name) {
    auto found = clips.find(name);
    if (found != clips.end()) return found->second;
    // The entry is made before decoding starts, so a failure is cached too.
    Clip& clip = clips[name];
    const std::string path = Assets::PathOf("sounds/" + name);
    try {
        auto stream = SoundStream::Open(path);
        // A clip of exactly 10 s is still decoded whole: about 1.8 MB in 16-bit stereo at 44.1
        // kHz.
        if (stream->seconds() > kStreamAfterSeconds) {
            clip.streamed = true;
            clip.bytes = File::ReadAllBytes(path);
            return clip;
        }
        std::vector<int16_t> pcm = stream->ReadAll();
        // Clears any older error, so the check below speaks for these buffer calls only.
        alGetError();
        alGenBuffers(1, &clip.buffer);
        alBufferData(clip.buffer, FormatOf(stream->channels()), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), stream->sampleRate());
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
            // Zeroed so the destructor does not delete it again; the throw sends the refusal down
            // the same path as a decoding failure.
            clip.buffer = 0;
            throw std::runtime_error("sound " + name + ": OpenAL refused its samples (error " +
                                     std::to_string(e) + ")");
        }
    } catch (const std::exception& e) {
        clip.failed = true;
        Log::Warning(std::string("Sound: ") + e.what() + "; it stays silent");
    }
    return clip;
}

// Decodes the next piece into the buffer and queues it. The buffer must be off the queue, as
// OpenAL refuses new data for one in use. On false it stays idle in v.buffers, where Release still
// finds it.
bool OpenAlAudioOut::Impl::Fill(Voice& v, ALuint buffer) {
    if (v.streamEnded) return false;
    const int channels = v.stream->channels();
    v.scratch.resize(kStreamFrames * channels);
    size_t got = v.stream->Read(v.scratch.data(), kStreamFrames);
    // A short read means the end of the clip, so a loop fills the rest of the piece from the start
    // and leaves no gap: with 3000 of 8192 frames read, 5192 more go in after them. One rewind is
    // enough, because a streamed clip lasts over 10 s.
    if (got < kStreamFrames && v.loop) {
        v.stream->Rewind();
        got += v.stream->Read(v.scratch.data() + got * channels, kStreamFrames - got);
    }
    // A short last piece is still queued; the end is noted on the next call, which reads nothing.
    if (got == 0) {
        v.streamEnded = true;
        return false;
    }
    alBufferData(buffer, FormatOf(channels), v.scratch.data(),
                 static_cast<ALsizei>(got * channels * sizeof(int16_t)), v.stream->sampleRate());
    alSourceQueueBuffers(v.source, 1, &buffer);
    return true;
}

// An unknown id is ignored, so Play and OpenFed can call this without checking. The source is
// stopped and emptied before its buffers are deleted, since OpenAL keeps buffers that are in use.
void OpenAlAudioOut::Impl::Release(int id) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    Voice& v = it->second;
    if (v.fed) Log::Info("Sound: fed sound stops at " + Seconds(Now()) + " s");
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // unqueues whatever a stream had queued
    // Only buffers owned by the voice are deleted; a whole clip's buffer belongs to the cache and
    // serves later voices.
    if (v.stream) alDeleteBuffers(kStreamBuffers, v.buffers.data());
    for (auto& [buffer, frames] : v.fedQueue) alDeleteBuffers(1, &buffer);
    if (!v.fedSpare.empty()) alDeleteBuffers(static_cast<ALsizei>(v.fedSpare.size()), v.fedSpare.data());
    spareSources.push_back(v.source);
    voices.erase(it);
}

ALuint OpenAlAudioOut::Impl::NewSource(const std::string& what) {
    ALuint s = 0;
    alGetError();
    // Spare sources are used first, since an implementation may allow only a limited number.
    if (!spareSources.empty()) {
        s = spareSources.back();
        spareSources.pop_back();
    } else {
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Sound: no OpenAL source left for " + what);
            return 0;
        }
    }
    // A reused source still carries its last sound's settings, so its placement is reset here.
    // Gain and looping are left to the caller.
    alSourcef(s, AL_PITCH, 1);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // at the listener until placed
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
    return s;
}

void OpenAlAudioOut::Play(int source, const std::string& clip, bool loop, float volume) {
    Impl& m = *impl_;
    // The old sound ends first, even if the new clip then fails, and its source is free for
    // NewSource to take.
    m.Release(source);
    Clip& c = m.Load(clip);
    if (c.failed) return;
    Voice v;
    v.clip = clip;
    v.loop = loop;
    v.source = m.NewSource(clip);
    if (!v.source) return;
    ALuint s = v.source;
    alSourcef(s, AL_GAIN, Volume(volume));
    if (c.streamed) {
        try {
            v.stream = SoundStream::FromBytes(c.bytes, clip);
        } catch (const std::exception& e) {
            Log::Warning(std::string("Sound: ") + e.what());
            // The voice is not in the map yet, so Release could not return this source.
            m.spareSources.push_back(s);
            return;
        }
        alSourcei(s, AL_LOOPING, AL_FALSE);  // the stream loops itself
        alGenBuffers(kStreamBuffers, v.buffers.data());
        // The queue is filled before playing starts; a Fill that finds nothing leaves its buffer
        // idle.
        for (ALuint b : v.buffers) m.Fill(v, b);
    } else {
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(c.buffer));
    }
    // During a pause the sound is fully set up but not played; SetPaused or SetIgnoresPause starts
    // it later.
    v.held = m.paused && !m.Ignores(source);
    if (!v.held) alSourcePlay(s);
    Log::Info("Sound: " + clip + (loop ? " (loop)" : "") + " starts at " + Seconds(m.Now()) + " s" +
              (v.held ? ", held" : ""));
    // emplace would not replace an existing entry; the Release at the top has left the id free.
    m.voices.emplace(source, std::move(v));
}

void OpenAlAudioOut::Stop(int source) {
    impl_->Release(source);
}

// The volume is not remembered for an id without a voice, and the next Play brings its own.
void OpenAlAudioOut::SetSourceVolume(int source, float volume) {
    if (auto it = impl_->voices.find(source); it != impl_->voices.end())
        alSourcef(it->second.source, AL_GAIN, Volume(volume));
}

void OpenAlAudioOut::SetMasterVolume(float volume) {
    // Listener gain multiplies each source's gain: master 0.5 and source 0.4 give 0.2.
    alListenerf(AL_GAIN, Volume(volume));
}

void OpenAlAudioOut::SetPaused(bool paused) {
    Impl& m = *impl_;
    if (m.paused == paused) return;
    m.paused = paused;
    for (auto& [id, v] : m.voices) {
        // A drained source stays stopped through alSourcePause, and alSourcePlay would start it
        // from the front of its queue.
        if (v.fed) m.Reclaim(v);  // what was played through is not played again on resuming
        if (paused && !v.held && !m.Ignores(id)) {
            alSourcePause(v.source);
            v.held = true;
        } else if (!paused && v.held) {
            alSourcePlay(v.source);
            v.held = false;
        }
    }
    Log::Info(std::string("Sound: ") + (paused ? "held" : "resumed") + " at " + Seconds(m.Now()) + " s");
}

bool OpenAlAudioOut::IsPlaying(int source) const {
    auto it = impl_->voices.find(source);
    if (it == impl_->voices.end()) return false;
    const Voice& v = it->second;
    // These count as playing whatever OpenAL reports: a fed voice may be waiting for data, and a
    // stream's queue may have drained before Update refills it.
    if (v.held || v.fed || (v.stream && !v.streamEnded)) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state != AL_STOPPED;
}

// Decodes ahead of time so that the first Play finds the clip cached.
void OpenAlAudioOut::Preload(const std::string& clip) {
    impl_->Load(clip);
}

void OpenAlAudioOut::PlaceSource(int source, Vec3 p) {
    auto it = impl_->voices.find(source);
    if (it == impl_->voices.end()) return;
    // Undoes the listener-relative setting from NewSource, so a sound has to be placed after Play,
    // and again after each new Play. OpenAL positions mono buffers only; stereo ones play
    // unplaced.
    alSourcei(it->second.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(it->second.source, AL_POSITION, p.x, p.y, -p.z);
}

void OpenAlAudioOut::PlaceListener(Vec3 p, Vec3 f, Vec3 u) {
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    // Forward then up, as OpenAL expects. Both flip z like the positions, or directions would be
    // mirrored against them.
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioOut::SetIgnoresPause(int source, bool ignores) {
    Impl& m = *impl_;
    if (ignores)
        m.ignoresPause.insert(source);
    else
        m.ignoresPause.erase(source);
    // Under a pause already on, a playing source is held or let go at once, not at the next change.
    auto it = m.voices.find(source);
    // With no pause on, changing the set is enough: SetPaused reads it when a pause begins.
    if (!m.paused || it == m.voices.end()) return;
    Voice& v = it->second;
    if (v.fed) m.Reclaim(v);
    if (!ignores && !v.held) {
        alSourcePause(v.source);
        v.held = true;
    } else if (ignores && v.held) {
        alSourcePlay(v.source);
        v.held = false;
    }
}

void OpenAlAudioOut::Update() {
    Impl& m = *impl_;
    // Collected here and released after the loop, as Release would erase from the map being
    // walked.
    std::vector<int> ended;
    for (auto& [id, v] : m.voices) {
        ALint state = AL_STOPPED;
        // A fed voice is not ended here however long it stays empty; it waits for Stop or for its
        // id to be used again.
        if (v.fed) {
            m.Reclaim(v);
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Drained by a long frame: plays on once the caller has fed it again.
            if (state == AL_STOPPED && !v.held && !v.fedQueue.empty()) alSourcePlay(v.source);
            continue;
        }
        if (v.stream) {
            ALint processed = 0;
            alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint b = 0;
                // Hands back the oldest played buffer, refilled at once. After the stream ends
                // Fill leaves it off, so the queue shrinks from four to none.
                alSourceUnqueueBuffers(v.source, 1, &b);
                m.Fill(v, b);
            }
            ALint queued = 0;
            // Counted after the refill, so 0 means there is nothing left to play.
            alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // A long frame (a scene loading) can drain the queue: the source stops, and starts again
            // once there is more.
            if (state == AL_STOPPED && !v.held) {
                if (queued > 0)
                    alSourcePlay(v.source);
                else if (v.streamEnded)
                    ended.push_back(id);
            }
            continue;
        }
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A looping clip does not stop by itself, so it stays until it is stopped or replaced.
        if (state == AL_STOPPED && !v.held) ended.push_back(id);
    }
    for (int id : ended) m.Release(id);
}

bool OpenAlAudioOut::OpenFed(int source, int channels, int rate, float volume) {
    Impl& m = *impl_;
    // Comes before the checks, so a refused call still ends what the id was playing.
    m.Release(source);
    if ((channels != 1 && channels != 2) || rate <= 0) return false;
    Voice v;
    v.clip = "fed sound";
    v.fed = true;
    v.fedChannels = channels;
    v.fedRate = rate;
    v.source = m.NewSource(v.clip);
    if (!v.source) return false;
    alSourcef(v.source, AL_GAIN, Volume(volume));
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    v.held = m.paused && !m.Ignores(source);
    Log::Info("Sound: fed sound opens at " + Seconds(m.Now()) + " s" + (v.held ? ", held" : ""));
    m.voices.emplace(source, std::move(v));
    return true;
}

// Counts frames, not samples: 1024 stereo frames are 4096 bytes. OpenAL copies them, so the caller
// may reuse its memory on return.
void OpenAlAudioOut::Feed(int source, const int16_t* frames, size_t count) {
    Impl& m = *impl_;
    auto it = m.voices.find(source);
    if (it == m.voices.end() || !it->second.fed || count == 0) return;
    Voice& v = it->second;
    // Played buffers become spares first, so steady feeding reuses a few instead of generating
    // more.
    m.Reclaim(v);
    ALuint buffer = 0;
    alGetError();
    if (!v.fedSpare.empty()) {
        buffer = v.fedSpare.back();
        v.fedSpare.pop_back();
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return;
    }
    alBufferData(buffer, FormatOf(v.fedChannels), frames,
                 static_cast<ALsizei>(count * v.fedChannels * sizeof(int16_t)), v.fedRate);
    alSourceQueueBuffers(v.source, 1, &buffer);
    // Covers both the upload and the queueing. A refused piece is dropped and left out of
    // fedQueue, so it does not count as heard or ahead.
    if (alGetError() != AL_NO_ERROR) {
        v.fedSpare.push_back(buffer);
        return;
    }
    v.fedQueue.emplace_back(buffer, count);
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // Starts the first piece, or restarts after the queue ran dry. A held voice waits for the
    // resume.
    if ((state == AL_INITIAL || state == AL_STOPPED) && !v.held) alSourcePlay(v.source);
}

void OpenAlAudioOut::Impl::Reclaim(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !v.fedQueue.empty(); --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        v.fedHeard += v.fedQueue.front().second;
        v.fedQueue.pop_front();
        v.fedSpare.push_back(b);
    }
}

// Adds the frames already taken off the queue to the position in the rest. With 4096 taken off and
// two pieces of 1024 queued, offset 1500 gives 5596, and a stopped source gives 6144, since its
// offset no longer tells how far it got.
double OpenAlAudioOut::Impl::Heard(const Voice& v) const {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {  // played through all it was given
        size_t all = v.fedHeard;
        for (const auto& [buffer, frames] : v.fedQueue) all += frames;
        return static_cast<double>(all);
    }
    // The offset counts from the first buffer still queued, played through or not.
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(v.fedHeard) + std::max(0, offset);
}

double OpenAlAudioOut::FedHeard(int source) const {
    auto it = impl_->voices.find(source);
    if (it == impl_->voices.end() || !it->second.fed) return 0;
    // Frames to seconds: 66150 at 44100 is 1.5 s. OpenFed has refused rates of 0 or less, so the
    // division holds.
    return impl_->Heard(it->second) / it->second.fedRate;
}

double OpenAlAudioOut::FedAhead(int source) const {
    auto it = impl_->voices.find(source);
    if (it == impl_->voices.end() || !it->second.fed) return 0;
    const Voice& v = it->second;
    double all = static_cast<double>(v.fedHeard);
    for (const auto& [buffer, frames] : v.fedQueue) all += static_cast<double>(frames);
    // Everything fed less what was heard: 6144 - 5596 leaves 548 frames, about 0.012 s at 44100.
    // It is 0 once the source has stopped.
    return std::max(0.0, all - impl_->Heard(v)) / v.fedRate;
}

int OpenAlAudioOut::mixRate() const {
    return impl_->rate;
}

std::string OpenAlAudioOut::deviceName() const {
    return impl_->deviceName;
}

double OpenAlAudioOut::clock() const {
    return impl_->Now();
}

int OpenAlAudioOut::voices() const {
    return static_cast<int>(impl_->voices.size());
}

size_t OpenAlAudioOut::cachedClips() const {
    // Counts an entry for each name loaded, streamed and failed ones included.
    return impl_->clips.size();
}
