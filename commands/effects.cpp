// Named effects: the commands of kind "com", whose eight-byte name selects one of 19
// built-in effects: display flags, music and voice volume ramps and stops, fades of the
// screen to black or white, the strip fill, the curtain and the fade-in of the page's text.
// Called by RunCommand.
//
// The screen effects leave displayScreen a solid colour, so that every later page end
// shows that colour until the next background; sceneScreen keeps the last picture.
//
// The reader's calm effects (calm_effects) change nothing here: the kit spreads every
// large change of brightness over the frames that follow.
#include <cstring>

#include "commands/handlers.h"
#include "engine/pacing.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen_area.h"
#include "engine/sound_channels.h"
#include "platform/kit.h"

namespace {

void DrawFullBox(uint32_t colour) { DrawBox(0, 0, kScreenWidth, kScreenHeight, colour, 1); }

// Copies the screen as it is now, text and anything not yet presented included.
void CaptureScreenInto(int32_t surface) {
  SetDrawTarget(kFrontBuffer);
  CaptureDrawTarget(0, 0, kScreenWidth, kScreenHeight, surface, 1);
}

// ---- Fades to a solid colour --------------------------------------------------------

constexpr int32_t kBlack = 0, kWhite = 255;   // grey levels
enum class Before { kPresent, kNothing };    // a present before the screen is captured
enum class After { kShowColour, kLastStep };  // the colour drawn to the screen, or not

struct ColourFade {
  const char* name;
  int32_t level;         // kBlack or kWhite
  Before before;
  int32_t step;          // opacity 1, 1 + step, ... while at most 255
  After after;
  int32_t pauseAfterMs;
};

// The four fades to a solid colour, one row per effect name.
const ColourFade kColourFades[] = {
    // Slowly to white in 255 steps, left at the last step for half a second.
    {"white_01", kWhite, Before::kPresent, 1, After::kLastStep, 500},
    // Quickly to white in 26 steps (less than half a second), up to opacity 251: a flash.
    {"white_02", kWhite, Before::kPresent, 10, After::kLastStep, 0},
    // To black in 51 steps, then full black.
    {"black_01", kBlack, Before::kPresent, 5, After::kShowColour, 0},
    // Quickly to black in 17 steps without a present first, so text drawn since the last
    // present appears only in the capture; then full black.
    {"black_02", kBlack, Before::kNothing, 15, After::kShowColour, 0},
};

// Each step redraws the captured screen and lays the colour over it, so the fade is
// linear. The colour box in captureScreen and the one left in displayScreen are drawn with
// the blend mode in force, as the fade leaves it; after "white_02" displayScreen is
// therefore 251 of 255, not full white. Skipping, only the last step is drawn.
void FadeToColour(const ColourFade& fade) {
  uint32_t colour = MakeColor(fade.level, fade.level, fade.level);
  if (fade.before == Before::kPresent) PumpAndFlip();
  CaptureScreenInto(scene.displayScreen);
  SetDrawTarget(scene.captureScreen);
  DrawFullBox(colour);
  SetDrawTarget(kBackBuffer);
  for (int32_t a = FirstFadeStep(1, 255, fade.step); a <= 255; a += fade.step) {
    DrawLayerFadeStep(scene.displayScreen, scene.captureScreen, a);
  }
  ClearSurface(scene.displayScreen);
  DrawFullBox(colour);
  if (fade.after == After::kShowColour) {
    SetDrawTarget(kBackBuffer);
    SetBlendMode(kBlendAlpha, 255);
    DrawPicture(0, 0, scene.displayScreen, kOpaque);
    PumpAndFlip();
  }
  if (fade.pauseAfterMs > 0) Delay(fade.pauseAfterMs);
}

// ---- Strip fill and curtain -----------------------------------------------------------

// The strip picture's columns s..s+49 are laid in 16 bands for s = 0..100, each step over
// the last, so its opaque parts pile up into black.
void FillBlack() {
  PumpAndFlip();
  CaptureScreenInto(scene.displayScreen);
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, scene.displayScreen, kOpaque);
  for (int s = 0; s <= 100; ++s) {
    for (int x = 0; x <= 750; x += 50) {
      DrawPictureRect(x, 0, s, 0, 50, kScreenHeight, resources.fillBlackPicture, kTransparent, 0);
      PumpReading();
    }
    PumpAndFlip();
    Delay(20);
  }
  SetDrawTarget(scene.displayScreen);
  ClearSurface(scene.displayScreen);
  DrawFullBox(MakeColor(0, 0, 0));
  Delay(500);
}

// The strip picture moves from x = 800 to -150 in steps of 10, leaving a trail of black.
void Curtain() {
  PumpAndFlip();
  CaptureScreenInto(scene.displayScreen);
  Delay(500);
  SetDrawTarget(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, scene.displayScreen, kOpaque);
  for (int x = kScreenWidth; x >= -150; x -= 10) {
    DrawPicture(x, 0, resources.fillBlackPicture, kTransparent);
    PumpAndFlip();
    PumpReading();
  }
  ClearSurface(scene.displayScreen);
  SetDrawTarget(scene.displayScreen);
  DrawFullBox(MakeColor(0, 0, 0));
  SetDrawTarget(kBackBuffer);
  ClearSurface(kBackBuffer);
  SetBlendMode(kBlendAlpha, 255);
  DrawPicture(0, 0, scene.displayScreen, kOpaque);
  PumpAndFlip();
  Delay(500);
}

// ---- Text fade-in ---------------------------------------------------------------------

// Brings the page's text back over whatever covers it, 2 pixels right of and below where it
// was drawn, in five faint steps and a full one. Premultiplied blending (mode 17) keeps the
// text's edges as they were drawn. Leaves mode 17 at 255 and the back buffer as target.
void TextWrite() {
  ClearSurface(scene.captureScreen);
  SetBlendMode(kBlendPremultiplied, 255);
  DrawPicture(0, 0, scene.textLayer, kTransparent);
  CaptureScreenInto(scene.effectScreen);
  SetDrawTarget(kBackBuffer);
  for (int a = 10; a <= 70; a += 15) {
    SetBlendMode(kBlendPremultiplied, 255);
    DrawPicture(0, 0, scene.effectScreen, kTransparent);
    SetBlendMode(kBlendPremultiplied, a);
    DrawPicture(2, 2, scene.captureScreen, kTransparent);
    PumpAndFlip();
  }
  SetBlendMode(kBlendPremultiplied, 255);
  DrawPicture(0, 0, scene.effectScreen, kTransparent);
  DrawPicture(2, 2, scene.textLayer, kTransparent);
  PumpAndFlip();
}

// ---- Sound ----------------------------------------------------------------------------

void MusicVolumeDown() {
  PumpAndFlip();
  RampVolume(channels.bgmHandle, 255, 170, -1);
}

void MusicVolumeUp() {
  PumpAndFlip();
  RampVolume(channels.bgmHandle, 170, 255, 1);
}

// Stopping keeps the handle; the channel is released when the next sound is loaded on it.
void StopMusic() {
  PumpAndFlip();
  StopSound(channels.bgmHandle);
  channels.bgmFileName.Set("");
}

void FadeOutMusic() {
  PumpAndFlip();
  RampVolume(channels.bgmHandle, 255, 0, -1);
  StopSound(channels.bgmHandle);
  channels.bgmFileName.Set("");
}

void StopVoice() {
  PumpAndFlip();
  StopSound(channels.voiceHandle);
}

void FadeOutVoice() {
  PumpAndFlip();
  RampVolume(channels.voiceHandle, 255, 0, -1);
  StopSound(channels.voiceHandle);
}

// ---- Flags ----------------------------------------------------------------------------
// A flag changes nothing on the screen; it tells at the next composition or glyph.

void FrameOn() { scene.frameVisible = 1; }
void FrameOff() { scene.frameVisible = 0; }
void DimOn() { scene.dimScene = 1; }
void DimOff() { scene.dimScene = 0; }
void TextBackOn() { scene.textBackVisible = 1; }
void TextBackOff() { scene.textBackVisible = 0; }

struct NamedEffect {
  const char* name;
  void (*run)();
};

// The other fifteen effects.
const NamedEffect kEffects[] = {
    {"txtwrite", TextWrite},    {"BGMvol_d", MusicVolumeDown}, {"BGMvol_u", MusicVolumeUp},
    {"frame_on", FrameOn},      {"frame_of", FrameOff},        {"fill_blk", FillBlack},
    {"curtain1", Curtain},      {"bright_d", DimOn},           {"bright_u", DimOff},
    {"bgm_stop", StopMusic},    {"bgm_fade", FadeOutMusic},    {"sou_stop", StopVoice},
    {"sou_fade", FadeOutVoice}, {"tback_on", TextBackOn},      {"tback_of", TextBackOff},
};

// The row of a table whose name is exactly name, or null.
template <typename Row, size_t N>
const Row* FindNamed(const Row (&rows)[N], const char* name) {
  for (const Row& row : rows) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

const char* NamedEffectName(int32_t i) {
  constexpr int32_t fades = sizeof kColourFades / sizeof kColourFades[0];
  constexpr int32_t others = sizeof kEffects / sizeof kEffects[0];
  if (i >= 0 && i < fades) return kColourFades[i].name;
  if (i >= fades && i < fades + others) return kEffects[i - fades].name;
  return nullptr;
}

// The names are all different, so the order in which the two tables are searched does not
// matter.
void RunNamedEffect(const Command& command) {
  if (const ColourFade* fade = FindNamed(kColourFades, command.name)) {
    FadeToColour(*fade);
  } else if (const NamedEffect* effect = FindNamed(kEffects, command.name)) {
    effect->run();
  }
}
