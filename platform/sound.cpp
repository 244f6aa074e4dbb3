// The kit's sounds over SDL2_mixer. Every sound is read through the kit's files and
// decoded whole at load (WAV and MP3) into the mixer's output format, so its length is
// known. On the SDL device sounds play on mixer channels; on the headless device they are
// decoded but never played, and whether one "plays" follows the virtual clock: from its
// start for its length, or forever when looped, until stopped.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/device.h"
#include "platform/internal.h"
#include "platform/kit.h"

namespace kit {
namespace {

struct Sound {
  Mix_Chunk* chunk = nullptr;
  std::string path;
  int lengthMs = 0;
  int channel = -1;        // the mixer channel it last played on
  // The headless device's playing state.
  bool started = false;
  bool looping = false;
  int startMs = 0;
};

struct Mixer {
  bool open = false;
  std::map<int, Sound> sounds;
  int nextHandle = kSoundHandleBase;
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
  return true;
}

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

bool OwnsChannel(const Sound& sound) {
  return sound.channel >= 0 && Mix_Playing(sound.channel) &&
         Mix_GetChunk(sound.channel) == sound.chunk;
}

bool Playing(const Sound& sound) {
  Device* device = CurrentDevice();
  if (!device) return false;
  if (device->PlaysSound()) return OwnsChannel(sound);
  return sound.started && (sound.looping || device->Now() < sound.startMs + sound.lengthMs);
}

void Halt(Sound& sound) {
  if (OwnsChannel(sound)) Mix_HaltChannel(sound.channel);
  sound.channel = -1;
  sound.started = false;
}

void Free(Sound& sound) {
  Halt(sound);
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  sound.chunk = nullptr;
}

// The waiting play type returns when the sound has ended; on the SDL device it keeps the
// window alive meanwhile and gives up once the window is gone.
void WaitForEnd(Sound& sound, Device& device) {
  if (!device.PlaysSound()) {
    device.Wait(sound.lengthMs);
    return;
  }
  while (OwnsChannel(sound)) {
    if (PumpMessages() == -1) return;
  }
}

}  // namespace

void ReleaseSound(int handle) {
  Sound* sound = FindSound(handle);
  if (!sound) return;
  NoteWork();
  // Releasing a sound that still plays stops it; the trace shows that stop.
  if (Tracing() && Playing(*sound)) TraceLine("sound-stop " + sound->path);
  Free(*sound);
  mixer.sounds.erase(handle);
}

void ReleaseAllSounds() {
  for (auto& entry : mixer.sounds) Free(entry.second);
  mixer.sounds.clear();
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
  std::string bytes;
  Mix_Chunk* chunk = nullptr;
  if (kit::ReadWholeFile(name, &bytes) && kit::EnsureMixer()) {
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  }
  if (kit::Tracing()) kit::TraceLine("sound-load " + name + (chunk ? " ok" : " fail"));
  if (!chunk) return -1;
  int handle = kit::mixer.nextHandle++;
  kit::Sound& sound = kit::mixer.sounds[handle];
  sound.chunk = chunk;
  sound.path = name;
  sound.lengthMs = kit::LengthMs(chunk);
  return handle;
}

// playType 0 waits for the end, 3 loops, anything else plays in the background.
// fromStart 0 leaves a sound that is already playing alone.
int PlaySound(int handle, int playType, int fromStart) {
  kit::Sound* sound = FindSound(handle);
  kit::Device* device = kit::CurrentDevice();
  if (!sound || !device) return -1;
  kit::NoteWork();
  if (kit::Tracing()) kit::TraceLine("sound-play " + sound->path + " " + std::to_string(playType));
  if (!fromStart && kit::Playing(*sound)) return 0;
  bool loop = playType == kPlayLoop;
  if (device->PlaysSound()) {
    int channel = kit::OwnsChannel(*sound) ? sound->channel : -1;
    sound->channel = Mix_PlayChannel(channel, sound->chunk, loop ? -1 : 0);
  } else {
    sound->started = true;
    sound->looping = loop;
    sound->startMs = device->Now();
  }
  if (playType == kPlayWait) kit::WaitForEnd(*sound, *device);
  return 0;
}

int StopSound(int handle) {
  kit::Sound* sound = FindSound(handle);
  if (!sound) return -1;
  kit::NoteWork();
  if (kit::Tracing()) kit::TraceLine("sound-stop " + sound->path);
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
  double gain = std::pow(volume / 255.0, 2.5);
  Mix_VolumeChunk(sound->chunk, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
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
