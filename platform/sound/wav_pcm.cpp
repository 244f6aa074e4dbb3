// A WAV of any coding read as a 16-bit PCM WAV (wav_pcm.h). The sound-file library
// (libsndfile) reads the coded file through the kit's own file stream and decodes it:
// PCM of 8 to 32 bits, float, A-law, µ-law, MS-ADPCM, IMA-ADPCM, GSM 6.10 and MP3 inside
// a WAV, extensible headers, chunks in any order. The stream made here starts with a
// 44-byte PCM header and then gives the decoded samples of whatever bytes are asked for,
// decoding only those; a read past what the decoder gave (an MP3's estimated length) is
// silence, so the length stays the one the header says. The mixer reads streamed music
// from its audio thread: everything a stream touches is its own.
#include "platform/sound/wav_pcm.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sound/sound_check.h"

namespace kit {
namespace {

constexpr int kHeaderBytes = 44;
constexpr int kSampleBytes = 2;
constexpr long long kPieceFrames = 8192;  // decoded at a time

// ---- The coded file as the library reads it -------------------------------------------

// The WAV laid out anew for the library, which knows only some orders of chunks: the
// RIFF header, the format chunk, the fact chunk and the data, the data read from where
// it lies in the file and only as far as the file holds it.
class CodedView {
 public:
  CodedView(Stream coded, const SoundInfo& info) : coded_(std::move(coded)), info_(info) {
    std::string format(static_cast<size_t>(info.wavFormatBytes), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(format.data());
    if (!ReadAt(coded_.get(), info.wavFormatAt, bytes, format.size())) format.clear();
    head_ = Chunk("fmt ", format);
    if (info.wavFactFrames >= 0) head_ += Chunk("fact", Number(info.wavFactFrames));
    head_ += "data" + Number(info.wavDataBytes);
    head_ = "RIFF" + Number(4 + head_.size() + info.wavDataBytes) + "WAVE" + head_;
  }

  sf_count_t size() const { return static_cast<sf_count_t>(head_.size()) + info_.wavDataBytes; }
  sf_count_t Seek(sf_count_t offset, int whence) {
    sf_count_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? size() : 0;
    pos_ = std::clamp<sf_count_t>(base + offset, 0, size());
    return pos_;
  }
  sf_count_t tell() const { return pos_; }
  sf_count_t Read(void* out, sf_count_t n) {
    auto* dst = static_cast<uint8_t*>(out);
    n = std::min(n, size() - pos_);
    auto headBytes = static_cast<sf_count_t>(head_.size());
    sf_count_t done = 0;
    if (pos_ < headBytes) {
      done = std::min(n, headBytes - pos_);
      std::memcpy(dst, head_.data() + pos_, static_cast<size_t>(done));
    }
    if (done < n) {
      long long at = info_.wavDataAt + pos_ + done - headBytes;
      if (!ReadAt(coded_.get(), at, dst + done, static_cast<size_t>(n - done))) n = done;
    }
    pos_ += n;
    return n;
  }

 private:
  static std::string Number(long long value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
  }
  static std::string Chunk(const char* id, std::string body) {
    bool odd = body.size() & 1;
    std::string chunk = id + Number(static_cast<long long>(body.size())) + body;
    return odd ? chunk + '\0' : chunk;
  }

  Stream coded_;
  SoundInfo info_;
  std::string head_;
  sf_count_t pos_ = 0;
};

CodedView* View(void* data) { return static_cast<CodedView*>(data); }
sf_count_t CodedSize(void* data) { return View(data)->size(); }
sf_count_t CodedSeek(sf_count_t offset, int whence, void* data) {
  return View(data)->Seek(offset, whence);
}
sf_count_t CodedRead(void* out, sf_count_t n, void* data) { return View(data)->Read(out, n); }
sf_count_t CodedWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t CodedTell(void* data) { return View(data)->tell(); }
SF_VIRTUAL_IO codedIo = {CodedSize, CodedSeek, CodedRead, CodedWrite, CodedTell};

// ---- The decoded WAV --------------------------------------------------------------------

class PcmWav : public StreamSource {
 public:
  PcmWav(Stream coded, const SoundInfo& info) : coded_(std::move(coded), info) {}
  ~PcmWav() override { Close(); }
  PcmWav(const PcmWav&) = delete;
  PcmWav& operator=(const PcmWav&) = delete;

  // Opens the decoder at the file's start; false when the library cannot decode it.
  bool Open() {
    Close();
    info_ = SF_INFO{};
    coded_.Seek(0, SEEK_SET);
    file_ = sf_open_virtual(&codedIo, SFM_READ, &info_, &coded_);
    if (!file_ || info_.channels <= 0 || info_.samplerate <= 0 || info_.frames < 0) return false;
    decodedFrame_ = 0;
    return true;
  }

  // The buffers of a piece, made before any read: reads happen inside the mixer's C
  // code, where nothing may throw.
  void MakeBuffers() {
    decoded_.assign(static_cast<size_t>(kPieceFrames * info_.channels), 0.0f);
    samples_.assign(decoded_.size(), 0);
  }

  const SF_INFO& info() const { return info_; }
  // A coded WAV's fact chunk tells how many of the decoded frames are the sound: the
  // rest fills its last block.
  void KeepTo(long long frames) {
    if (frames >= 0 && frames < info_.frames) info_.frames = frames;
  }
  long long size() const override { return kHeaderBytes + DataBytes(); }
  long long pos() const override { return pos_; }
  void Seek(long long pos) override { pos_ = std::clamp(pos, 0LL, size()); }

  // The header first, then the samples, then nothing.
  size_t Read(void* to, size_t n) override {
    auto* out = static_cast<uint8_t*>(to);
    n = static_cast<size_t>(std::min<long long>(static_cast<long long>(n), size() - pos_));
    size_t done = 0;
    if (pos_ < kHeaderBytes && n > 0) {
      uint8_t header[kHeaderBytes];
      MakeHeader(header);
      done = std::min<size_t>(n, static_cast<size_t>(kHeaderBytes - pos_));
      std::memcpy(out, header + pos_, done);
      pos_ += static_cast<long long>(done);
    }
    if (done < n) done += ReadSamples(out + done, n - done);
    return done;
  }

 private:
  long long FrameBytes() const { return static_cast<long long>(info_.channels) * kSampleBytes; }
  long long DataBytes() const { return info_.frames * FrameBytes(); }

  void MakeHeader(uint8_t* h) const {
    auto put = [h](int at, uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) h[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    auto data = static_cast<uint32_t>(DataBytes());
    std::memcpy(h, "RIFF", 4);
    put(4, 36 + data, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);  // PCM
    put(22, static_cast<uint32_t>(info_.channels), 2);
    put(24, static_cast<uint32_t>(info_.samplerate), 4);
    put(28, static_cast<uint32_t>(info_.samplerate * FrameBytes()), 4);
    put(32, static_cast<uint32_t>(FrameBytes()), 2);
    put(34, kSampleBytes * 8, 2);
    std::memcpy(h + 36, "data", 4);
    put(40, data, 4);
  }

  // The samples of the bytes from the position, decoded a piece of frames at a time.
  size_t ReadSamples(uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
      long long at = pos_ - kHeaderBytes;
      long long frame = at / FrameBytes(), skip = at % FrameBytes();
      long long want = std::min<long long>(kPieceFrames * FrameBytes() - skip,
                                           static_cast<long long>(n - done));
      long long frames = (skip + want + FrameBytes() - 1) / FrameBytes();
      DecodeFrames(frame, frames);
      std::memcpy(out + done, reinterpret_cast<const uint8_t*>(samples_.data()) + skip,
                  static_cast<size_t>(want));
      done += static_cast<size_t>(want);
      pos_ += want;
    }
    return done;
  }

  // The frames from `frame` into samples_; what the decoder does not give is silence.
  // The library gives every coding as samples of ±1 (float files as they are, which it
  // would otherwise turn into whole numbers unscaled); 16-bit sources come back exact.
  void DecodeFrames(long long frame, long long frames) {
    sf_count_t got = 0;
    if (GoTo(frame)) {
      got = sf_readf_float(file_, decoded_.data(), frames);
      decodedFrame_ = got >= 0 ? frame + got : -1;
    }
    size_t count = static_cast<size_t>(frames * info_.channels);
    size_t given = got > 0 ? static_cast<size_t>(got * info_.channels) : 0;
    std::fill(decoded_.data() + given, decoded_.data() + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
      float scaled = std::nearbyint(decoded_[i] * 32768.0f);
      samples_[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
  }

  // Puts the decoder at the frame: a seek, or for a coding without seeks (GSM 6.10) a
  // new start and a walk forward.
  bool GoTo(long long frame) {
    if (!file_) return false;
    if (frame == decodedFrame_) return true;
    if (info_.seekable) {
      decodedFrame_ = sf_seek(file_, frame, SEEK_SET) == frame ? frame : -1;
      return decodedFrame_ >= 0;
    }
    if (decodedFrame_ < 0 || frame < decodedFrame_) {
      sf_count_t frames = info_.frames;
      if (!Open()) return false;
      info_.frames = frames;
    }
    while (decodedFrame_ < frame) {
      sf_count_t want = std::min<long long>(kPieceFrames, frame - decodedFrame_);
      sf_count_t got = sf_readf_float(file_, decoded_.data(), want);
      if (got <= 0) return false;
      decodedFrame_ += got;
    }
    return true;
  }

  void Close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
  }

  CodedView coded_;
  SNDFILE* file_ = nullptr;
  SF_INFO info_{};
  long long pos_ = 0;
  long long decodedFrame_ = -1;  // where the decoder stands; -1: lost
  std::vector<float> decoded_;
  std::vector<int16_t> samples_;
};

// The codings a WAV's format tag names: those the library decodes, and a few others of
// that time, for the message of a refusal.
struct Coding {
  uint32_t tag;
  const char* name;
  bool decoded;
};
constexpr Coding kCodings[] = {
    {0x0001, "PCM", true},         {0x0002, "MS-ADPCM", true},     {0x0003, "float", true},
    {0x0006, "A-law", true},       {0x0007, "µ-law", true},        {0x0011, "IMA-ADPCM", true},
    {0x0031, "GSM 6.10", true},    {0x0055, "MP3", true},          {0x0040, "G.721 ADPCM", false},
    {0x0042, "G.723.1", false},    {0x0050, "MPEG Layer I or II", false},
    {0x0064, "G.726 ADPCM", false},
};

// Why a WAV the library would not open cannot play: a coding it does not know, by name,
// or the fault it found in one it knows.
std::string Refusal(uint32_t tag) {
  for (const Coding& coding : kCodings) {
    if (coding.tag != tag) continue;
    if (coding.decoded) return std::string("cannot be decoded: ") + sf_strerror(nullptr);
    return std::string("a WAV coded as ") + coding.name + ", which the player cannot play";
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", tag & 0xFFFF);
  return std::string("a WAV coded as format ") + hex + ", which the player cannot play";
}

}  // namespace

Stream OpenPcmWav(Stream coded, SoundInfo* info, std::string* why) {
  auto wav = std::make_unique<PcmWav>(std::move(coded), *info);
  if (!wav->Open()) {
    *why = Refusal(info->wavFormatTag);
    return nullptr;
  }
  wav->KeepTo(info->wavFactFrames);
  wav->MakeBuffers();
  info->seconds = static_cast<double>(wav->info().frames) / wav->info().samplerate;
  if (info->seconds > kMaxSoundSeconds || wav->size() > 0xFFFFFFFFLL) {
    *why = "longer than 30 minutes";
    return nullptr;
  }
  return StreamOver(std::move(wav));
}

}  // namespace kit
