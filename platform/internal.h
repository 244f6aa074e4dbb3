// What the parts of the kit share among themselves, never seen by the engine: the pixel
// surfaces and their handle table, the screen and the draw target, the device behind the
// window, the input state the device fills, the idle-pump rule and the trace.
//
// Owners: surfaces, drawing state and CP932 decoding live in raster.cpp and text.cpp;
// the device, input, presenting, the idle rule and the trace in frame.cpp, the device
// files and trace.cpp; sounds in sound.cpp; files in files.cpp.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_RWops;

namespace kit {

// ---- Surfaces -------------------------------------------------------------------------
// Pixels are 0xAARRGGBB with colour premultiplied by alpha. A surface without an alpha
// channel keeps alpha at 255. A picture loaded from a file remembers its path (the trace
// names it when it is drawn).
//
// A new surface with alpha takes no memory for its pixels until a row of it is asked for:
// until then it is transparent black. The full-screen surfaces made at start-up so cost
// nothing before they are used (a fresh page of memory costs a fault when first written),
// and a surface a game never uses costs nothing at all.
struct Surface {
  int width = 0, height = 0;
  bool hasAlpha = false;   // false: JPEG, MakePicture, the screen; pure black is the key
  bool drawable = false;   // MakeSurface and the screen
  // width x height; empty while a new surface with alpha has not been used
  mutable std::vector<uint32_t> pixels;
  std::string path;        // file it was loaded from, or empty
  uint64_t fileDigest = 0; // of that file while the pixels are still as decoded, else 0
  uint32_t* Row(int y) { return Pixels() + size_t(y) * width; }
  const uint32_t* Row(int y) const { return Pixels() + size_t(y) * width; }
  uint32_t* Pixels() const {
    if (pixels.empty()) pixels.assign(size_t(width) * height, 0u);
    return pixels.data();
  }
};

constexpr int kSoundHandleBase = 1 << 20;  // sound handles are kSoundHandleBase and above

int AddSurface(std::unique_ptr<Surface> surface);  // returns the new handle (>= 1)
Surface* FindSurface(int handle);  // null when not a live picture handle; draws done
void ReleaseSurface(int handle);
void ReleaseAllSurfaces();
// The pictures kept for loading again (picture_load.cpp): a released picture still as
// decoded from its file is kept, within a budget; EndKit forgets them all.
void KeepReleasedPicture(std::unique_ptr<Surface> picture);
void ForgetDecodedPictures();

// Whole-surface draws and clears wait until their pixels are needed (raster_pending.cpp).
// The lookups above and below let them happen first; a reader of Screen()'s pixels calls
// FinishPendingDraws itself. HoldBackDraws(false): every draw at once (for tests).
void FinishPendingDraws();
void HoldBackDraws(bool on);

Surface& Screen();         // the one screen buffer, 800x600 after InitKit; its pixels may
                           // still wait for draws (FinishPendingDraws)
int CurrentTarget();       // a surface handle, kBackBuffer or kFrontBuffer
Surface* TargetSurface();  // the surface the draw target names, or null
Surface* DrawableTarget(); // the target surface when it can be drawn on, or null
void ResetDrawState();     // target front buffer, blend (1, 255), brightness 255
// Gives the screen its size, cleared to opaque black. Called by InitKit (raster.cpp).
void CreateScreen(int width, int height);

// ---- What changed on the screen since the last present (frame.cpp) ------------------
// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect& o) const {
    return x == o.x && y == o.y && w == o.w && h == o.h;
  }
};

// The parts of the screen drawn on since they were last shown: a few rectangles, merged
// into one bounding box when there would be more than kMostRects.
class ScreenChanges {
 public:
  static constexpr size_t kMostRects = 4;
  // Adds a rectangle, clipped to a screen of the given size.
  void Add(PixelRect rect, int screenW, int screenH);
  void Add(const ScreenChanges& other, int screenW, int screenH);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }

 private:
  std::vector<PixelRect> rects_;
};

// ---- Work, presenting and the idle rule (frame.cpp) --------------------------------
void NoteWork();           // drawing, file or sound work happened since the last pump
void NoteScreenDrawn(const PixelRect& changed);  // the screen changed there
// NoteWork; the rectangle of the draw target that changed counts as drawn when the target
// is the screen; then a present when the target is the front buffer.
void AfterDraw(const PixelRect& changed);
void AfterDraw();          // the same for a change of the whole target
void PresentScreen();      // copies the screen to the device; counts a frame
const ScreenChanges& PendingScreenChanges();  // drawn since the last present

// ---- Input state, filled by the device's pump (frame.cpp) ---------------------------
struct InputState {
  bool keys[256] = {};     // by scan code
  int buttons = 0;         // bit 1 left, bit 2 right
  int otherButtons = 0;    // held buttons the engine does not name (middle, side)
  int otherKeysHeld = 0;   // held keys outside the scan-code table
  int mouseX = 400, mouseY = 300;
  double wheel = 0;        // notches not yet read, + away from the reader
  bool active = true;
  bool closeRequested = false;
  bool gone = false;       // the window no longer exists
};
InputState& Input();

// ---- CP932 text (text.cpp) ----------------------------------------------------------
struct DecodedChar {
  char32_t codepoint = 0;
  int byteCount = 0;       // bytes of the input this character used (1 or 2)
  bool valid = false;      // false: the bytes are not CP932; codepoint is 0
};
std::vector<DecodedChar> DecodeCp932(const std::string& bytes);
std::string Cp932ToUtf8(const std::string& cp932);  // undecodable bytes are dropped

// ---- Fonts (text.cpp) ----------------------------------------------------------------
// Finds the Japanese Gothic face and starts the font renderer. InitKit calls it and fails
// when it returns false; error then says what is missing. remember: the player's window,
// which remembers the face found (FindFace) so that its next start needs no fontconfig.
bool FindDefaultFace(std::string* error, bool remember = false);
// The face remembered in memoryFile while it is still there unchanged and the fonts
// folder's time is as it was; otherwise what lookUp finds, which is then remembered.
// Empty when lookUp finds nothing.
std::string FindFace(const std::string& memoryFile, const std::string& fontsFolder,
                     const std::function<std::string()>& lookUp);
void ReleaseAllFonts();    // EndKit: every font and the glyph cache

// ---- Files (files.cpp) ----------------------------------------------------------------
// An SDL stream that closes itself.
struct StreamCloser {
  void operator()(SDL_RWops* rw) const;
};
using Stream = std::unique_ptr<SDL_RWops, StreamCloser>;
// A stream over a regular file of the game, read in pieces; null when the file is
// missing or is no regular file (which is never opened).
Stream OpenFileStream(const std::string& path);
// Lets a stream of OpenFileStream end after the given bytes.
void LimitFileStream(SDL_RWops* rw, long long bytes);
// Lets reads of a stream of OpenFileStream find the 32-bit little-endian value at `at`.
void PatchFileStream(SDL_RWops* rw, long long at, uint32_t value);
// A digest of a stream's bytes, read from the start; the stream is left at the start.
uint64_t StreamDigest(SDL_RWops* rw);
// Reads exactly n bytes at the offset; false at the end or on an error.
bool ReadAt(SDL_RWops* rw, long long offset, uint8_t* out, size_t n);
// The n bytes (at most 4) at p as a number, least or most significant byte first.
inline uint32_t LittleEndian(const uint8_t* p, int n) {
  uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}
inline uint32_t BigEndian(const uint8_t* p, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | p[i];
  return value;
}
// Reads a whole file of any kind, a pipe or a device too ("-" is standard input), up to
// maxBytes; false when it cannot be read or is longer. For the runner's --input only.
bool ReadStreamFile(const std::string& path, size_t maxBytes, std::string* bytes);
// Appends raw bytes to a file made by CreateWriteFile; size, or -1 on a bad handle.
int WriteFileBytes(int handle, const void* bytes, int size);

// Runs a load and turns a failure to allocate (or any other standard exception) into the
// load's failure result, so that no C++ exception leaves the kit through its interface.
template <class Result, class Load>
Result NoThrow(Result failure, Load load) {
  try {
    return load();
  } catch (const std::exception&) {
    return failure;
  }
}

// ---- Sounds (sound.cpp, sound_check.cpp) ----------------------------------------------
void ReleaseSound(int handle);  // DeletePicture of a sound handle: stops and frees it
// The mixer's volume (0..128) for a kit volume of 0..255: 50*log10(v/255) dB, the gain
// (v/255)^2.5.
int MixerVolume(int volume);

enum class SoundFormat { kWav, kMp3 };
struct SoundInfo {
  SoundFormat format = SoundFormat::kWav;
  double seconds = 0;     // the length, or for ADPCM the most the file can hold
  long long bytes = 0;    // how far a decoder may read the file
  // A WAV whose data chunk claims more than the file holds: where its length is, and the
  // length a decoder is to read there instead (SDL's reader allocates what is claimed).
  long long wavDataLengthAt = -1;
  uint32_t wavDataLength = 0;
};
// Checks a sound stream's format and header before any decoder sees it; the reason it is
// refused, or empty. The stream is left at the start.
std::string CheckSoundFile(SDL_RWops* rw, SoundInfo* info);

// ---- Trace (trace.cpp) ----------------------------------------------------------------
bool Tracing();
// Writes "t=<ms> " + line. Lines of kind sound-volume are coalesced as the trace asks.
void TraceLine(const std::string& line);
void TraceVolume(const std::string& path, int volume);
std::string TraceQuote(const std::string& cp932);   // "..." in UTF-8 with escapes
std::string TracePath(const std::string& cp932);    // the same escapes, unquoted, space as \x20
std::string TraceTargetName(int target);             // back | front | s<handle>
std::string TraceFontName(int font);                 // main | small | ... | default

}  // namespace kit
