// The sounds: two pieces of looping music, hummed voices and effects (crickets, wind,
// steps on gravel, a wind chime, a temple bell), synthesised from fixed seeds and written
// as 16-bit mono WAV or as MP3 through LAME. The music is rendered onto a circular buffer,
// so the tails of the last notes ring on at the start and the loop has no seam.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "demogen/canvas.h"
#include "demogen/demogen.h"

namespace {

// Shared by the synthesis and both writers, so a change here moves them together. Partials above
// half of it, 11025 Hz, would fold back as false tones.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;
using Samples = std::vector<float>;

// Note 69 is 440 Hz and 12 semitones double the pitch, so note 57 gives 220 Hz.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Adds a voice to the buffer at time t seconds; wraps around when loop is set.
template <class Voice>
void Render(Samples& out, float t, float seconds, bool loop, Voice voice) {
  // The voice is called once per sample, in order, with the time since its own start. Voices that
  // keep state between calls, like the one in Steps, rely on that.
  int start = int(t * kRate), count = int(seconds * kRate);
  for (int i = 0; i < count; ++i) {
    int at = start + i;
    // The last melody note of Moonlight starts at 15.33 s in a 16 s buffer and lasts 3 s, so its
    // final 2.33 s are added to the opening. The buffer must not be empty.
    if (loop) at %= int(out.size());
    else if (at >= int(out.size())) break;
    out[at] += voice(float(i) / kRate);
  }
}

void Normalise(Samples& s, float peak) {
  // The small floor keeps a silent buffer from dividing by zero. Voices simply add up and may pass
  // 1, so this runs after the last of them.
  float top = 1e-6f;
  for (float v : s) top = std::max(top, std::fabs(v));
  for (float& v : s) v *= peak / top;
}

// Softens the first and last ms milliseconds of a one-shot sound.
void Fades(Samples& s, float ms) {
  // Capped at half the length, so the two fades never overlap. With fewer than two samples n is 0
  // and the loop, with its division, is skipped.
  int n = std::min(int(s.size() / 2), int(ms * kRate / 1000));
  for (int i = 0; i < n; ++i) {
    float k = float(i) / n;
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

void WriteWav(const Samples& s, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write " + path);
  // Values go out as they lie in memory, and WAV wants the low byte first, so this counts on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = uint32_t(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
  // data header, then the samples.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // A 16-byte format chunk: PCM, one channel, the rate, 44100 bytes a second, 2 bytes a sample, 16
  // bits.
  u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // Clamping comes before the cast, which could otherwise wrap a loud sample to the opposite sign.
  // Full scale is 32000, a little under the 16-bit limit.
  for (float v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32000))));
  // Closing flushes the buffered bytes, so a full disk may show up only here.
  if (std::fclose(f) != 0) Fail("cannot write " + path);
}

void WriteMp3(const Samples& s, const std::string& path, int kbps) {
  std::vector<short> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = short(std::lround(std::clamp(s[i], -1.f, 1.f) * 32000));
  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_num_channels(lame, 1);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  // Without the tag frame the stream can be written in one go, with nothing to fill in at its head
  // afterwards.
  lame_set_bWriteVbrTag(lame, 0);
  // The settings take effect here, so they must all come before this call, and encoding after it.
  if (lame_init_params(lame) < 0) Fail("LAME refuses its settings");
  // LAME's worst case for one call: a quarter more bytes than samples, plus 7200.
  std::vector<unsigned char> mp3(s.size() * 5 / 4 + 7200);
  // With one input channel only the left pointer matters, so the same samples are passed for both.
  int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(), int(mp3.size()));
  if (n < 0) Fail("LAME cannot encode " + path);
  // LAME holds back the last samples until it is flushed; without this the end of the sound would
  // be missing. It must happen before lame_close and is appended after the first n bytes.
  int tail = lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
  lame_close(lame);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(mp3.data(), 1, size_t(n + std::max(tail, 0)), f) == 0 || std::fclose(f) != 0)
    Fail("cannot write " + path);
}

// ---- Instruments ----------------------------------------------------------------------

// A music-box tine: a bright attack and partials that die away at different rates.
auto MusicBox(float hz, float gain) {
  return [=](float t) {
    // Reaches full level after 2.5 ms, quick enough to sound struck but without the click of a
    // sudden start.
    float attack = std::min(1.0f, t * 400);
    return gain * attack *
           (std::sin(2 * kPi * hz * t) * std::exp(-t * 2.2f) +
            0.35f * std::sin(2 * kPi * hz * 2 * t) * std::exp(-t * 5) +
            0.12f * std::sin(2 * kPi * hz * 5.4f * t) * std::exp(-t * 14));
  };
}

// A soft pad: three slightly detuned sines under a slow swell.
auto Pad(float hz, float seconds, float gain) {
  return [=](float t) {
    // The seconds given here should equal the length given to Render, so that the pad reaches zero
    // just as it stops. A 3.2 s pad rises until 0.8 s and falls from 2.3 s.
    float env = SmoothStep(0, 0.8f, t) * (1 - SmoothStep(seconds - 0.9f, seconds, t));
    // At 220 Hz the second sine runs at 220.66 Hz, so the two drift in and out of step about every
    // 1.5 s.
    float v = std::sin(2 * kPi * hz * t) + 0.6f * std::sin(2 * kPi * hz * 1.003f * t + 1) +
              0.3f * std::sin(2 * kPi * hz * 2.001f * t + 2);
    return gain * env * v;
  };
}

// A plucked string (Karplus-Strong), rendered ahead into its own buffer.
Samples Pluck(float hz, float seconds, uint64_t seed, float brightness) {
  Rng rng(seed);
  // The delay line holds whole samples: 440 Hz gives 50. At least 2 are kept, so that a cell
  // always has a different neighbour.
  int period = std::max(2, int(kRate / hz));
  std::vector<float> line(period);
  for (float& v : line) v = rng.Range(-1, 1);
  Samples out(size_t(seconds * kRate));
  for (size_t i = 0; i < out.size(); ++i) {
    float& v = line[i % period];
    float next = line[(i + 1) % period];
    out[i] = v;
    // v refers into the line, so the output is taken before it is overwritten for the next round.
    // With brightness 0.35 the new value is 0.996 * (0.675 v + 0.325 next): the averaging dulls
    // the noise into a tone and the factor lets it die.
    v = 0.996f * (brightness * v + (1 - brightness) * (v + next) / 2);
  }
  return out;
}

// Struck metal: inharmonic partials with their own decays and a slow beat between pairs.
auto Bell(float hz, const std::vector<float>& ratios, float decay, float gain) {
  // The capture copies the whole vector, so the voice does not depend on the caller's temporary
  // list.
  return [=](float t) {
    float v = 0;
    for (size_t i = 0; i < ratios.size(); ++i) {
      float f = hz * ratios[i];
      // The partials swell at 0.7, 1.0, 1.3 Hz and so on, each between 0.75 and 1.25 of its level,
      // so they never pulse together.
      float beat = 1 + 0.25f * std::sin(2 * kPi * (0.7f + i * 0.3f) * t);
      // Higher partials are weaker and shorter: with decay 1.6 the third fades at 1.6 * 2.2 = 3.52
      // and has half the weight.
      v += std::sin(2 * kPi * f * t) * std::exp(-t * decay * (1 + i * 0.6f)) * beat / (1 + i * 0.5f);
    }
    return gain * std::min(1.0f, t * 300) * v;
  };
}

// A hummed note: harmonics of a gliding pitch weighted by the resonances of a closed
// mouth, with a little vibrato.
struct Hum {
  // Must hold at least one note, since Sing reads the first one for its starting pitch.
  std::vector<std::pair<float, int>> notes;  // (seconds, midi)
  Samples Sing(float gain) const {
    float total = 0;
    for (auto& n : notes) total += n.first;
    Samples out(size_t((total + 0.3f) * kRate));
    // One running phase per harmonic. The pitch keeps moving, and computing the sine from t alone
    // would make the wave jump whenever it changed.
    std::vector<float> phase(24, 0);
    float hz = NoteHz(notes[0].second), t = 0;
    size_t which = 0;
    float noteStart = 0;
    for (size_t i = 0; i < out.size(); ++i, t += 1.0f / kRate) {
      // Stops at the last note, which holds through the extra 0.3 s at the end.
      while (which + 1 < notes.size() && t > noteStart + notes[which].first)
        noteStart += notes[which++].first;
      float target = NoteHz(notes[which].second);
      // Closes 0.25 % of the gap per sample, a time constant of 400 samples or about 18 ms, so
      // notes slide into each other.
      hz += (target - hz) * 0.0025f;
      // Vibrato of 1.2 % at 5.2 Hz starts 0.2 s into a note and is full at 0.6 s, so short notes
      // stay nearly plain.
      float f0 = hz * (1 + 0.012f * std::sin(2 * kPi * 5.2f * t) * SmoothStep(0.2f, 0.6f, t - noteStart));
      float v = 0;
      for (int h = 1; h <= 24; ++h) {
        float f = f0 * h;
        // At 440 Hz this keeps 11 harmonics, the highest at 4840 Hz, well below half the sample
        // rate.
        if (f > 5000) break;
        phase[h - 1] += 2 * kPi * f / kRate;
        float a = (f - 280) / 180, b = (f - 1100) / 300, c = (f - 2500) / 400;
        // Three bumps, around 280, 1100 and 2500 Hz; the lowest dominates and gives the muffled
        // hum.
        float formant = std::exp(-a * a) + 0.25f * std::exp(-b * b) + 0.08f * std::exp(-c * c);
        v += std::sin(phase[h - 1]) * formant / h;
      }
      // Silent from 0.1 s after the last note's length, so the buffer, 0.3 s longer than the
      // notes, ends in quiet.
      float env = SmoothStep(0, 0.12f, t) * (1 - SmoothStep(total - 0.35f, total + 0.1f, t));
      out[i] = gain * env * v;
    }
    return out;
  }
};

// ---- Music ------------------------------------------------------------------------------

// "Moonlight": a music box over slow pads, 3/4 at 90 beats a minute, 8 bars.
Samples Moonlight() {
  const float beat = 60.0f / 90;
  Samples out(size_t(24 * beat * kRate), 0);
  const int chords[8][3] = {{50, 57, 62}, {47, 54, 59}, {43, 50, 55}, {45, 52, 57},
                            {50, 57, 62}, {47, 54, 59}, {43, 50, 59}, {45, 52, 61}};
  const int melody[24] = {74, 76, 78, 81, 78, 76, 74, 71, 69, 71, 74, 76,
                          78, 81, 83, 81, 78, 76, 74, 76, 71, 73, 76, 69};
  for (int bar = 0; bar < 8; ++bar) {
    // Each pad outlasts its 2 s bar by 1.2 s and so crosses into the next chord; in the last bar
    // it wraps to the first.
    for (int n : chords[bar]) Render(out, bar * 3 * beat, 3 * beat + 1.2f, true, Pad(NoteHz(n), 3 * beat + 1.2f, 0.05f));
    for (int i = 0; i < 3; ++i) {
      int arp = chords[bar][i] + 12;
      // Falls on the half beats, between the melody notes on the beats: the first is note 62 at
      // 0.33 s.
      Render(out, (bar * 3 + i + 0.5f) * beat, 2.5f, true, MusicBox(NoteHz(arp), 0.10f));
    }
  }
  for (int i = 0; i < 24; ++i) Render(out, i * beat, 3.0f, true, MusicBox(NoteHz(melody[i]), 0.22f));
  Normalise(out, 0.7f);
  return out;
}

// "Susuki": a plucked melody in the miyako-bushi scale over a low drone, 4/4 at 72, 8 bars.
Samples Susuki() {
  const float beat = 60.0f / 72;
  Samples out(size_t(32 * beat * kRate), 0);
  const int scale[] = {52, 53, 57, 59, 60, 64, 65, 69, 71, 72};
  // Entries are indexes into scale, and -1 is a rest. The first, 4, picks note 60, which is
  // plucked an octave higher as 72.
  const int tune[32] = {4, -1, 3, 2, 3, -1, 0, -1, 2, 3, 4, 6, 5, -1, 4, -1,
                        7, -1, 6, 5, 4, 5, 3, -1, 2, 1, 0, -1, 2, 3, 1, -1};
  for (int i = 0; i < 32; ++i) {
    if (tune[i] < 0) continue;
    // A seed for each position gives every pluck its own noise yet the same result on every run.
    Samples note = Pluck(NoteHz(scale[tune[i]] + 12), 2.4f, 300 + i, 0.35f);
    // The index is capped at the last sample in case rounding of the time steps past the end.
    Render(out, i * beat, 2.4f, true, [&](float t) { return 0.3f * note[std::min(note.size() - 1, size_t(t * kRate))]; });
  }
  for (int bar = 0; bar < 8; ++bar) {
    // Bars 3 and 7, counted from 0, move the drone up from 40 to 45; the second pad adds the fifth
    // above.
    int root = bar % 4 == 3 ? 45 : 40;
    Render(out, bar * 4 * beat, 4 * beat + 1.5f, true, Pad(NoteHz(root), 4 * beat + 1.5f, 0.06f));
    Render(out, bar * 4 * beat, 4 * beat + 1.5f, true, Pad(NoteHz(root + 7), 4 * beat + 1.5f, 0.03f));
    Render(out, (bar * 4 + 2) * beat, 3.0f, true, Bell(NoteHz(scale[7] + 12), {1, 2.76f, 5.4f}, 1.6f, 0.03f));
  }
  Normalise(out, 0.7f);
  return out;
}

// ---- Effects ----------------------------------------------------------------------------

Samples Crickets() {
  Samples out(size_t(3.2f * kRate), 0);
  Rng rng(501);
  // A chirp starts before 2.9 s and lasts at most 0.3 s, so it fits in the 3.2 s buffer.
  for (float t = 0.1f; t < 2.9f; t += rng.Range(0.35f, 0.6f)) {
    float hz = rng.Range(4000, 4500), length = rng.Range(0.18f, 0.3f);
    Render(out, t, length, false, [=](float u) {
      float pulses = 0.5f + 0.5f * std::sin(2 * kPi * 38 * u);
      float env = SmoothStep(0, 0.02f, u) * (1 - SmoothStep(length - 0.05f, length, u));
      return 0.3f * env * pulses * std::sin(2 * kPi * hz * u);
    });
  }
  Normalise(out, 0.5f);
  Fades(out, 30);
  return out;
}

Samples Wind() {
  Samples out(size_t(4.0f * kRate));
  Rng rng(502);
  float low = 0, band = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kRate;
    float gust = 0.5f + 0.5f * Fbm(t * 1.5f, 0.5f, 503, 3);
    float cutoff = 0.02f + 0.05f * gust;
    // A one-pole low-pass on white noise. The gust sets both its cutoff and the loudness below, so
    // stronger wind also sounds brighter.
    low += cutoff * (rng.Range(-1, 1) - low);
    band += 0.2f * (low - band);
    // Subtracting half of the slower average thins the deepest rumble. The envelope already starts
    // and ends at zero, so no Fades call is needed.
    out[i] = (low - band * 0.5f) * gust * SmoothStep(0, 0.8f, t) * (1 - SmoothStep(3.0f, 4.0f, t));
  }
  Normalise(out, 0.5f);
  return out;
}

Samples Steps() {
  Samples out(size_t(2.0f * kRate), 0);
  Rng rng(504);
  for (int step = 0; step < 4; ++step) {
    float t = 0.1f + step * 0.45f;
    float low = 0;
    // Captured by reference, because the filter state and the generator must carry on from sample
    // to sample; low starts afresh with each step.
    Render(out, t, 0.25f, false, [&](float u) {
      low += 0.25f * (rng.Range(-1, 1) - low);
      float crunch = rng.Uniform() < 0.15f ? rng.Range(-1, 1) : 0;
      float env = std::exp(-u * 18) * std::min(1.0f, u * 200);
      return env * (0.6f * low + 0.25f * crunch) + 0.4f * std::exp(-u * 30) * std::sin(2 * kPi * 70 * u);
    });
  }
  Normalise(out, 0.6f);
  Fades(out, 10);
  return out;
}

Samples WindChime() {
  Samples out(size_t(2.4f * kRate), 0);
  Rng rng(505);
  for (int i = 0; i < 4; ++i) {
    // The random gap is multiplied by i, not accumulated, so strokes can change places: i = 2 may
    // fall at 0.95 s and i = 3 at 0.65 s. All of them stop at 2.3 s.
    float t = 0.05f + i * rng.Range(0.2f, 0.45f);
    Render(out, t, 2.3f - t, false, Bell(rng.Range(1700, 1900), {1, 2.76f, 5.4f}, 1.8f, 0.3f));
  }
  Normalise(out, 0.55f);
  Fades(out, 40);
  return out;
}

Samples TempleBell() {
  Samples out(size_t(5.0f * kRate), 0);
  // Note 43 is about 98 Hz, so the first partial hums at 49 Hz. It is also the slowest to fade and
  // still sounds at 5 s, which is why the closing fade matters.
  Render(out, 0, 5.0f, false, Bell(NoteHz(43), {0.5f, 1, 1.19f, 1.56f, 2.0f, 2.51f, 2.66f, 3.01f}, 0.55f, 0.3f));
  Render(out, 0, 0.1f, false, [](float u) { return 0.4f * std::exp(-u * 60) * std::sin(2 * kPi * 90 * u); });
  Normalise(out, 0.6f);
  Fades(out, 60);
  return out;
}

}  // namespace

void MakeSounds(const std::string& dataDir) {
  // Every sound seeds its own generator, so these calls can be reordered without changing a file.
  // The folder must exist, as the writers create only files.
  WriteWav(Moonlight(), dataDir + "/BGM_0001.wav");
  WriteMp3(Susuki(), dataDir + "/BGM_0002.mp3", 64);
  // Pairs of seconds and note: these add up to 2.95 s, giving a 3.25 s file.
  WriteWav(Hum{{{0.45f, 69}, {0.45f, 71}, {0.7f, 69}, {0.45f, 66}, {0.9f, 64}}}.Sing(0.5f),
           dataDir + "/vo000001.wav");
  WriteMp3(Hum{{{0.3f, 64}, {0.3f, 66}, {0.9f, 71}}}.Sing(0.5f), dataDir + "/vo000002.mp3", 48);
  WriteWav(Crickets(), dataDir + "/se000001.wav");
  WriteMp3(Wind(), dataDir + "/se000002.mp3", 48);
  WriteWav(Steps(), dataDir + "/se000003.wav");
  WriteMp3(WindChime(), dataDir + "/se000004.mp3", 64);
  WriteWav(TempleBell(), dataDir + "/se000005.wav");
}
