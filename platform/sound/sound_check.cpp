// The checks a sound file passes before SDL_mixer sees it: WAV (RIFF/WAVE with a format
// chunk) or MP3 (an ID3 tag or a Layer III frame sync), told by their leading bytes, and
// a WAV header that no real file would have (a rate outside 8,000-192,000 Hz, more than
// eight channels, a sample size outside 8-32 bits) is refused. The check also bounds
// what a decoder can make of the file: its length (at most 30 minutes) and, for MP3, the
// bytes up to the end of the last frame that a walk over the frames found, so that no
// header can promise a short sound and a decoder still find hours in the file. The sound
// part calls it before every decode.
#include "platform/sound/sound_check.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files/streams.h"

namespace kit {
namespace {

constexpr uint32_t kMinRate = 8000, kMaxRate = 192000;
constexpr uint32_t kMaxChannels = 8;
constexpr double kMaxSeconds = kMaxSoundSeconds;
constexpr long long kMp3SyncSearchBytes = 4096;  // bytes a decoder skips to find frames

// ---- WAV -------------------------------------------------------------------------------

struct WavFormat {
  uint32_t formatTag, channels, rate, byteRate, blockAlign, bits;
};

constexpr uint32_t kExtensible = 0xFFFE;
constexpr long long kMaxFormatBytes = 1024;

bool IsAdpcm(uint32_t formatTag) { return formatTag == 0x0002 || formatTag == 0x0011; }
// PCM, float, A-law and µ-law: one sample after another.
bool IsPlainSamples(uint32_t formatTag) {
  return formatTag == 0x0001 || formatTag == 0x0003 || formatTag == 0x0006 || formatTag == 0x0007;
}

// ADPCM stores 4-bit samples, plain samples 8 to 32 bits; a coding of frames (GSM 6.10,
// MP3) names no sample size, and its decoder judges it.
bool SampleBitsFit(uint32_t formatTag, uint32_t bits) {
  if (IsAdpcm(formatTag)) return bits == 4;
  if (IsPlainSamples(formatTag)) return bits >= 8 && bits <= 32;
  return true;
}

std::string CheckWavFormat(const WavFormat& f) {
  if (f.rate < kMinRate || f.rate > kMaxRate) return "a WAV at " + std::to_string(f.rate) + " Hz";
  if (f.channels == 0 || f.channels > kMaxChannels)
    return "a WAV with " + std::to_string(f.channels) + " channels";
  if (!SampleBitsFit(f.formatTag, f.bits)) return "a WAV of " + std::to_string(f.bits) + "-bit samples";
  if (f.blockAlign == 0) return "a WAV without a block size";
  return "";
}

// The most sample frames the data bytes can hold: a block holds one frame of plain
// samples, and at most two 4-bit samples a byte per channel (and two more from its header)
// of ADPCM; a coding of frames holds what its byte rate says.
long long WavFrames(const WavFormat& f, long long dataBytes) {
  long long blocks = dataBytes / f.blockAlign;
  if (IsAdpcm(f.formatTag)) return blocks * (f.blockAlign * 2 / f.channels + 2);
  if (IsPlainSamples(f.formatTag)) return blocks;
  return f.byteRate == 0 ? 0 : dataBytes * f.rate / f.byteRate;
}

// The format chunk's fields; an extensible header's coding is its sub-format's.
std::string ReadWavFormat(SDL_RWops* rw, long long at, long long length, WavFormat* format) {
  uint8_t fmt[26];
  if (length < 16 || !ReadAt(rw, at, fmt, 16)) return "a WAV with a short format chunk";
  // The decoder is given the chunk as it is: a real one is a few dozen bytes.
  if (length > kMaxFormatBytes) {
    return "a WAV with a format chunk of " + std::to_string(length) + " bytes";
  }
  *format = {LittleEndian(fmt, 2),     LittleEndian(fmt + 2, 2),  LittleEndian(fmt + 4, 4),
             LittleEndian(fmt + 8, 4), LittleEndian(fmt + 12, 2), LittleEndian(fmt + 14, 2)};
  if (format->formatTag == kExtensible) {
    if (length < 26 || !ReadAt(rw, at, fmt, 26)) return "a WAV with a short format chunk";
    format->formatTag = LittleEndian(fmt + 24, 2);
  }
  return CheckWavFormat(*format);
}

// The chunks after "RIFF" size "WAVE", in any order, each padded to an even size: the
// format chunk and the data chunk, whose length counts only as far as the file goes; the
// other chunks before the data lie within the file. The walk ends at a chunk after the
// data that runs past the end.
std::string CheckWav(SDL_RWops* rw, SoundInfo* info) {
  long long size = SDL_RWsize(rw);
  long long pos = 12, dataBytes = -1;
  uint8_t chunk[8];
  WavFormat format{};
  bool formatSeen = false;
  while (pos + 8 <= size && ReadAt(rw, pos, chunk, 8)) {
    long long length = LittleEndian(chunk + 4, 4);
    bool data = std::memcmp(chunk, "data", 4) == 0;
    bool pastEnd = length > size - pos - 8;
    // A reader may allocate what a chunk claims before it reads a byte of it.
    if (!data && pastEnd && dataBytes < 0) return "a WAV chunk runs past the end of the file";
    if (!data && pastEnd) break;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::string why = ReadWavFormat(rw, pos + 8, length, &format);
      if (!why.empty()) return why;
      info->wavFormatTag = format.formatTag;
      info->wavFormatAt = pos + 8;
      info->wavFormatBytes = length;
      formatSeen = true;
    } else if (data && dataBytes < 0) {
      dataBytes = std::min(length, size - pos - 8);
      info->wavDataAt = pos + 8;
      info->wavDataBytes = dataBytes;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && length >= 4 && ReadAt(rw, pos + 8, chunk, 4)) {
      info->wavFactFrames = LittleEndian(chunk, 4);
    }
    pos += 8 + length + (length & 1);
  }
  if (dataBytes < 0) return "a WAV without sound data";
  if (!formatSeen) return "a WAV without a format chunk";
  info->seconds = static_cast<double>(WavFrames(format, dataBytes)) / format.rate;
  info->bytes = size;
  return "";
}

// ---- MP3 -------------------------------------------------------------------------------

struct Mp3Frame {
  int version;      // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  int rateIndex;
  int rate;
  int samples;      // per channel
  long long bytes;  // the frame's length with its header
};

// A Layer III frame header: the sync, a known version, a bitrate and a rate that exist.
bool ReadMp3Frame(const uint8_t* h, Mp3Frame* frame) {
  static const int kKbpsV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kKbpsV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  static const int kRates[3] = {44100, 48000, 32000};
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  int version = (h[1] >> 3) & 3;
  int layer = (h[1] >> 1) & 3;
  int bitrateIndex = h[2] >> 4;
  int rateIndex = (h[2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return false;
  bool mpeg1 = version == 3;
  frame->version = version;
  frame->rateIndex = rateIndex;
  frame->rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  frame->samples = mpeg1 ? 1152 : 576;
  int kbps = mpeg1 ? kKbpsV1[bitrateIndex] : kKbpsV2[bitrateIndex];
  frame->bytes = (mpeg1 ? 144000 : 72000) * kbps / frame->rate + ((h[2] >> 1) & 1);
  return true;
}

bool FrameAt(SDL_RWops* rw, long long pos, Mp3Frame* frame) {
  uint8_t h[4];
  return ReadAt(rw, pos, h, 4) && ReadMp3Frame(h, frame);
}

// A frame at pos, and another like it right after it unless the file ends there.
bool FramesAt(SDL_RWops* rw, long long pos, long long size) {
  Mp3Frame first, second;
  if (!FrameAt(rw, pos, &first)) return false;
  long long next = pos + first.bytes;
  if (next + 4 > size) return true;
  return FrameAt(rw, next, &second) && second.version == first.version &&
         second.rateIndex == first.rateIndex;
}

// The first place from pos, within kMp3SyncSearchBytes, where frames begin; -1 if none.
long long FindFrames(SDL_RWops* rw, long long pos, long long size) {
  uint8_t block[kMp3SyncSearchBytes + 1];
  size_t n = SDL_RWseek(rw, pos, RW_SEEK_SET) == pos ? SDL_RWread(rw, block, 1, sizeof block) : 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (block[i] == 0xFF && (block[i + 1] & 0xE0) == 0xE0 && FramesAt(rw, pos + i, size))
      return pos + static_cast<long long>(i);
  }
  return -1;
}

// Walks the frames from the first: their length in seconds and where the last one ends.
// Bytes between frames are skipped as a decoder skips them, as long as frames follow
// within kMp3SyncSearchBytes.
void WalkMp3Frames(SDL_RWops* rw, long long pos, long long size, SoundInfo* info) {
  double seconds = 0;
  long long end = pos;
  Mp3Frame frame;
  while (pos >= 0 && pos + 4 <= size && seconds <= kMaxSeconds) {
    if (!FrameAt(rw, pos, &frame)) {
      pos = FindFrames(rw, pos, size);
      continue;
    }
    seconds += static_cast<double>(frame.samples) / frame.rate;
    pos += frame.bytes;
    end = std::min(pos, size);
  }
  info->seconds = seconds;
  info->bytes = end;
}

// Frames from the start, or after an ID3v2 tag (whose size is four 7-bit bytes, and ten
// more with a footer), where a little padding may come before the first frame.
std::string CheckMp3(SDL_RWops* rw, const uint8_t* head, SoundInfo* info) {
  long long size = SDL_RWsize(rw);
  long long first = 0;
  if (std::memcmp(head, "ID3", 3) == 0) {
    long long tag = 10 + (head[6] & 0x7F) * (1LL << 21) + (head[7] & 0x7F) * (1LL << 14) +
                    (head[8] & 0x7F) * (1LL << 7) + (head[9] & 0x7F) + ((head[5] & 0x10) ? 10 : 0);
    first = FindFrames(rw, tag, size);
    if (first < 0) return "an ID3 tag without MP3 frames after it";
  } else if (!FramesAt(rw, 0, size)) {
    return "not a WAV or MP3 sound";
  }
  WalkMp3Frames(rw, first, size, info);
  return "";
}

}  // namespace

std::string CheckSoundFile(SDL_RWops* rw, SoundInfo* info) {
  uint8_t head[12] = {};
  size_t n = SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 ? SDL_RWread(rw, head, 1, sizeof head) : 0;
  std::string why;
  if (n == 0) {
    why = "empty file";
  } else if (n == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    info->format = SoundFormat::kWav;
    why = CheckWav(rw, info);
  } else if (n >= 4) {
    info->format = SoundFormat::kMp3;
    why = CheckMp3(rw, head, info);
  } else {
    why = "not a WAV or MP3 sound";
  }
  if (why.empty() && info->seconds > kMaxSeconds) why = "longer than 30 minutes";
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  return why;
}

}  // namespace kit
