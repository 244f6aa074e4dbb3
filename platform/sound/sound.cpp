// The kit's sounds over SDL2_mixer. LoadSound checks the file (sound_check.cpp) and opens
// it as a stream of the mixer's music decoder, which tells its length without decoding
// it; a WAV of any coding reaches the mixer as PCM (wav_pcm.cpp). A looping sound (the
// music) is played from that stream, so a long piece of music costs neither a pause of the
// reading thread nor its decoded size in memory; the mixer streams one at a time, and a
// second looping sound while one streams is decoded whole. Any other play decodes the
// sound whole (once) into the mixer's output format and plays it on a mixer channel.
// Decoded sounds that are released are kept within a budget, so loading the same
// unchanged file again does not decode it again.
//
// On the headless device nothing is played: whether a sound "plays" follows the virtual
// clock, from its start for its length, or forever when looped, until stopped. The length
// of a sound played once is the decoded length, exactly as on the SDL device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/raster/surface.h"
#include "platform/sound/sound_check.h"
#include "platform/sound/wav_pcm.h"
#include "platform/work.h"

namespace kit {
namespace {

constexpr size_t kKeptDecodedBytes = 16 << 20;

struct MusicFreer {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

struct ChunkFreer {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFreer>;

struct Sound {
  int handle = 0;
  std::string path;
  std::shared_ptr<const std::string> bytes;  // a sound loaded from memory: its bytes
  Stream stream;                // the open file the music decoder reads
  std::unique_ptr<Mix_Music, MusicFreer> music;  // until the sound is decoded whole
  Chunk chunk;                  // the sound decoded whole
  uint64_t digest = 0;          // of the file's bytes, when decoded
  int lengthMs = 0;
  int volume = 255;
  int level = 100;         // the reader's percent of volume
  int channel = -1;        // the mixer channel it last played on
  // The headless device's playing state.
  bool started = false;
  bool looping = false;
  int startMs = 0;
};

// A sound decoded whole and released, kept for a load of the same file.
struct KeptChunk {
  std::string path;
  uint64_t digest;
  Chunk chunk;
};

struct Mixer {
  bool open = false;
  std::map<int, Sound> sounds;
  int nextHandle = kSoundHandleBase;
  int musicOwner = 0;               // the handle whose stream the mixer plays, or 0
  std::list<KeptChunk> kept;        // the most recent first
  size_t keptBytes = 0;
  std::set<std::string> complained;  // "path\nfault" of each fault said on stderr
};

Mixer mixer;

bool OpenMixer(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

// A program waiting for a sound's end sleeps in the event queue: a channel that ends
// wakes it at once with an event nobody reads.
void WakeOnChannelEnd(int) {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

// The mixer opens at the first load. The headless device decodes on the silent driver;
// a machine without sound output also falls back to it, so the game still runs.
bool EnsureMixer() {
  if (mixer.open) return true;
  Device* device = CurrentDevice();
  if (!device) return false;
  // Without a window nobody reads SDL's quit event, so Ctrl+C and kill must keep their
  // ordinary effect on the headless runner.
  if (!device->PlaysSound()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Mix_Init(MIX_INIT_MP3);
  mixer.open = (device->PlaysSound() && OpenMixer(nullptr)) || OpenMixer("dummy");
  if (!mixer.open) {
    std::fprintf(stderr, "horozukimi: no sound: %s\n", Mix_GetError());
    return false;
  }
  Mix_AllocateChannels(32);
  if (device->PlaysSound()) Mix_ChannelFinished(WakeOnChannelEnd);
  return true;
}

// The mixer's volume of a sound: the game's volume at the reader's level.
int LevelledVolume(const Sound& sound) { return MixerVolume(sound.volume) * sound.level / 100; }

int LengthMs(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  long long frameBytes = static_cast<long long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (frameBytes <= 0) return 0;
  return static_cast<int>(chunk->alen / frameBytes * 1000 / frequency);
}

Sound* FindSound(int handle) {
  auto it = mixer.sounds.find(handle);
  return it == mixer.sounds.end() ? nullptr : &it->second;
}

bool OwnsMusic(const Sound& sound) {
  return mixer.musicOwner != 0 && mixer.musicOwner == sound.handle && Mix_PlayingMusic();
}

bool OwnsChannel(const Sound& sound) {
  if (OwnsMusic(sound)) return true;
  return sound.chunk && sound.channel >= 0 && Mix_Playing(sound.channel) &&
         Mix_GetChunk(sound.channel) == sound.chunk.get();
}

// Gives the mixer a sound's volume, where it plays or is ready to.
void ApplyVolume(const Sound& sound) {
  if (sound.chunk) Mix_VolumeChunk(sound.chunk.get(), LevelledVolume(sound));
  if (OwnsMusic(sound)) Mix_VolumeMusic(LevelledVolume(sound));
}

bool Playing(const Sound& sound) {
  Device* device = CurrentDevice();
  if (!device) return false;
  if (device->PlaysSound()) return OwnsChannel(sound);
  return sound.started && (sound.looping || device->Now() < sound.startMs + sound.lengthMs);
}

void Halt(Sound& sound) {
  if (OwnsMusic(sound)) {
    Mix_HaltMusic();
    mixer.musicOwner = 0;
  } else if (OwnsChannel(sound)) {
    Mix_HaltChannel(sound.channel);
  }
  sound.channel = -1;
  sound.started = false;
}

// The decoder goes before the file it reads.
void CloseStream(Sound& sound) {
  sound.music.reset();
  sound.stream.reset();
}

// ---- Decoded sounds kept after their release ----------------------------------------

Chunk TakeKept(const std::string& path, uint64_t digest) {
  for (auto it = mixer.kept.begin(); it != mixer.kept.end(); ++it) {
    if (it->path == path && it->digest == digest) {
      Chunk chunk = std::move(it->chunk);
      mixer.keptBytes -= chunk->alen;
      mixer.kept.erase(it);
      return chunk;
    }
  }
  return nullptr;
}

void Keep(const std::string& path, uint64_t digest, Chunk chunk) {
  if (chunk->alen > kKeptDecodedBytes) return;
  mixer.keptBytes += chunk->alen;
  mixer.kept.push_front({path, digest, std::move(chunk)});
  while (mixer.keptBytes > kKeptDecodedBytes) {
    mixer.keptBytes -= mixer.kept.back().chunk->alen;
    mixer.kept.pop_back();
  }
}

void ForgetKept() {
  mixer.kept.clear();
  mixer.keptBytes = 0;
}

void Free(Sound& sound) {
  Halt(sound);
  CloseStream(sound);
  if (sound.chunk) Keep(sound.path, sound.digest, std::move(sound.chunk));
}

// ---- Loading and decoding ---------------------------------------------------------------

// Opens a checked sound file (or the sound's bytes) for a decoder, which may read only as
// far as the check allows. Null when the file is missing, or refused (with the reason in
// why).
Stream OpenChecked(const Sound& sound, SoundInfo* info, std::string* why) {
  Stream rw = sound.bytes ? OpenMemoryStream(sound.bytes) : OpenFileStream(sound.path);
  if (!rw) return nullptr;
  *why = CheckSoundFile(rw.get(), info);
  if (!why->empty()) return nullptr;
  LimitFileStream(rw.get(), info->bytes);
  return rw;
}

// What the mixer's decoders read: a WAV of any coding as PCM, an MP3 as it is.
Stream Decodable(Stream checked, SoundInfo* info, std::string* why) {
  if (!checked || info->format != SoundFormat::kWav) return checked;
  return OpenPcmWav(std::move(checked), info, why);
}

// Each file's fault is said once, however often the story loads it.
void Complain(const std::string& path, const std::string& why) {
  if (why.empty() || !mixer.complained.insert(path + '\n' + why).second) return;
  std::fprintf(stderr, "horozukimi: %s: %s\n", path.c_str(), why.c_str());
}

// Opens the sound as a stream of the music decoder; its length is what the check found.
// The reason when the file is refused or undecodable.
std::string OpenSound(Sound* sound) {
  SoundInfo info;
  std::string why;
  sound->stream = Decodable(OpenChecked(*sound, &info, &why), &info, &why);
  if (!sound->stream) return why;
  Mix_MusicType type = info.format == SoundFormat::kWav ? MUS_WAV : MUS_MP3;
  sound->music.reset(Mix_LoadMUSType_RW(sound->stream.get(), type, 0));
  if (!sound->music) return std::string("cannot be decoded: ") + Mix_GetError();
  sound->lengthMs = static_cast<int>(info.seconds * 1000);
  return "";
}

// Decodes the whole sound from its file (or takes it from the kept ones); its exact
// length replaces the estimate. False when it cannot be decoded.
bool DecodeWhole(Sound& sound) {
  if (sound.chunk) return true;
  SoundInfo info;
  std::string why;
  Stream rw = OpenChecked(sound, &info, &why);
  if (!rw) {
    Complain(sound.path, why);
    return false;
  }
  sound.digest = StreamDigest(rw.get());
  sound.chunk = TakeKept(sound.path, sound.digest);
  if (!sound.chunk) {
    rw = Decodable(std::move(rw), &info, &why);
    if (!rw) {
      Complain(sound.path, why);
      return false;
    }
    sound.chunk.reset(Mix_LoadWAV_RW(rw.get(), 0));
  }
  if (!sound.chunk) {
    Complain(sound.path, std::string("cannot be decoded: ") + Mix_GetError());
    return false;
  }
  sound.lengthMs = LengthMs(sound.chunk.get());
  Mix_VolumeChunk(sound.chunk.get(), LevelledVolume(sound));
  CloseStream(sound);
  return true;
}

int LoadSoundOrFail(Sound sound) {
  if (sound.path.empty() || !EnsureMixer()) return -1;
  std::string why = OpenSound(&sound);
  if (!sound.music) {
    Complain(sound.path, why);
    return -1;
  }
  int handle = sound.handle = mixer.nextHandle++;
  mixer.sounds.emplace(handle, std::move(sound));
  return handle;
}

// ---- Playing ------------------------------------------------------------------------------

// A loop streams when it can: it has not been decoded whole and the mixer's one music
// stream is free or its own.
bool StreamLoop(Sound& sound) {
  if (sound.chunk || !sound.music) return false;
  if (mixer.musicOwner != sound.handle && mixer.musicOwner != 0 && Mix_PlayingMusic()) return false;
  Mix_VolumeMusic(LevelledVolume(sound));
  if (Mix_PlayMusic(sound.music.get(), -1) != 0) return false;
  mixer.musicOwner = sound.handle;
  return true;
}

void PlayOnDevice(Sound& sound, bool loop) {
  if (loop && StreamLoop(sound)) return;
  if (OwnsMusic(sound)) Halt(sound);
  if (!DecodeWhole(sound)) return;
  int channel = OwnsChannel(sound) ? sound.channel : -1;
  sound.channel = Mix_PlayChannel(channel, sound.chunk.get(), loop ? -1 : 0);
}

// On the headless device a loop needs no length; a single play needs the exact one.
void PlayOnClock(Sound& sound, Device& device, bool loop) {
  if (!loop) DecodeWhole(sound);
  sound.started = true;
  sound.looping = loop;
  sound.startMs = device.Now();
}

// The waiting play type returns when the sound has ended; on the SDL device it keeps the
// window alive meanwhile and gives up once the window is gone or its close button was
// pressed, which the caller then acts on.
void WaitForEnd(Sound& sound, Device& device) {
  if (!device.PlaysSound()) {
    device.Wait(sound.lengthMs);
    return;
  }
  while (OwnsChannel(sound)) {
    if (PumpMessages() == -1 || CloseRequested(kNoReset) == 1) return;
  }
}

}  // namespace

int MixerVolume(int volume) {
  double gain = std::pow(volume / 255.0, 2.5);
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

void ReleaseSound(int handle) {
  Sound* sound = FindSound(handle);
  if (!sound) return;
  NoteWork();
  // Releasing a sound that still plays stops it; the trace shows that stop.
  if (Tracing() && Playing(*sound)) TraceLine("sound-stop " + TracePath(sound->path));
  Free(*sound);
  mixer.sounds.erase(handle);
}

void ReleaseAllSounds() {
  for (auto& entry : mixer.sounds) Free(entry.second);
  mixer.sounds.clear();
  ForgetKept();
  mixer.complained.clear();
  mixer.musicOwner = 0;
  if (!mixer.open) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer.open = false;
}

}  // namespace kit

using kit::FindSound;

int LoadSound(const char* path, int bufferType, int unused) {
  kit::NoteWork();
  std::string name = path ? path : "";
  int handle = kit::NoThrow(-1, [&] {
    kit::Sound sound;
    sound.path = name;
    return kit::LoadSoundOrFail(std::move(sound));
  });
  if (kit::Tracing()) kit::TraceLine("sound-load " + kit::TracePath(name) + (handle != -1 ? " ok" : " fail"));
  return handle;
}

// Named "<memory>" in the messages on stderr.
int LoadSoundFromMemory(const void* bytes, int size) {
  kit::NoteWork();
  if (!bytes || size <= 0) return -1;
  return kit::NoThrow(-1, [&] {
    kit::Sound sound;
    sound.path = "<memory>";
    sound.bytes = std::make_shared<const std::string>(static_cast<const char*>(bytes), size);
    return kit::LoadSoundOrFail(std::move(sound));
  });
}

// playType 0 waits for the end, 3 loops, anything else plays in the background.
// fromStart 0 leaves a sound that is already playing alone.
int PlaySound(int handle, int playType, int fromStart) {
  kit::Sound* sound = FindSound(handle);
  kit::Device* device = kit::CurrentDevice();
  if (!sound || !device) return -1;
  kit::NoteWork();
  if (kit::Tracing()) kit::TraceLine("sound-play " + kit::TracePath(sound->path) + " " + std::to_string(playType));
  if (!fromStart && kit::Playing(*sound)) return 0;
  bool loop = playType == kPlayLoop;
  bool played = kit::NoThrow(false, [&] {
    if (device->PlaysSound()) {
      kit::PlayOnDevice(*sound, loop);
    } else {
      kit::PlayOnClock(*sound, *device, loop);
    }
    return true;
  });
  if (played && playType == kPlayWait) kit::WaitForEnd(*sound, *device);
  return played ? 0 : -1;
}

int StopSound(int handle) {
  kit::Sound* sound = FindSound(handle);
  if (!sound) return -1;
  kit::NoteWork();
  if (kit::Tracing()) kit::TraceLine("sound-stop " + kit::TracePath(sound->path));
  kit::Halt(*sound);
  return 0;
}

// The volume v of 255 is 50*log10(v/255) dB: the gain (v/255)^2.5; 0 is silent.
int SetSoundVolume(int volume, int handle) {
  kit::Sound* sound = FindSound(handle);
  if (!sound) return -1;
  kit::NoteWork();
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  if (kit::Tracing()) kit::TraceVolume(sound->path, volume);
  sound->volume = volume;
  kit::ApplyVolume(*sound);
  return 0;
}

// Not traced: the trace follows the volumes the game sets.
int SetSoundLevel(int percent, int handle) {
  kit::Sound* sound = FindSound(handle);
  if (!sound) return -1;
  sound->level = std::clamp(percent, 0, 100);
  kit::ApplyVolume(*sound);
  return 0;
}

int IsSoundPlaying(int handle) {
  kit::Sound* sound = FindSound(handle);
  return sound && kit::Playing(*sound) ? 1 : 0;
}

int SoundLengthMs(int handle) {
  kit::Sound* sound = FindSound(handle);
  return sound ? sound->lengthMs : -1;
}
