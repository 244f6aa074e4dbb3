// The kit: the whole surface through which the engine reaches the window, drawing, text,
// sound, input, time and files. Everything here is a free procedure over integer handles;
// a failed creation returns -1 and any operation given an invalid handle does nothing.
//
// Behind it sit our own software compositor (premultiplied 32-bit pixels), SDL2_ttf text,
// SDL2_mixer sound and one of two devices: the SDL window or the headless device of the
// runner (platform/device/headless.h). Only files under platform/ may include SDL headers.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Frame. The settings are called before InitKit, in any order; EndKit releases everything.

void SetGraphicsMode(int width, int height, int colourDepth, int refreshRate);
void SetWindowed(int windowed);
void SetWaitVSync(int wait);
void SetAlwaysRun(int alwaysRun);
void ShowMouseCursor(int show);
void SetWindowCaption(const char* caption);  // CP932, like all text
void SetHardwareDrawing(int on);       // accepted; our surfaces always carry alpha correctly
void SetPremultipliedGlyphs(int on);   // accepted; text into surfaces is always premultiplied
void EnableUserClose(int enable);      // 0: the close button only raises CloseRequested
int InitKit();                         // 0, or -1 when the device or the font face is missing
void EndKit();                         // releases every handle; InitKit may be called again

// The reset argument of CloseRequested and WheelNotches: kReset takes away what was
// reported (the close request, the whole notches), kNoReset leaves it for the next call.
constexpr int kNoReset = 0;
constexpr int kReset = 1;

int PumpMessages();                    // 0, or -1 once the window is gone
int PollMessages();                    // PumpMessages without idling first: for work that
                                       // leaves its frames out and must not wait for them
int CloseRequested(int reset);         // 1 after the close button was pressed
int IsWindowActive();                  // 1 while the window has the input focus
int FlipScreen();                      // presents the screen and waits for the next refresh
// 1: no present changes the brightness of a quarter of the window by more than a small
// step, and a larger change of the screen is spread over the presents and pumps that
// follow (the reader's calm effects); 0: presents show the screen as it is. Off at InitKit.
void SetCalmScreen(int on);
// A picture laid over every presented frame at (x, y) without entering the screen buffer:
// captures of the screen never hold it. pic -1 takes it away.
int SetScreenOverlay(int pic, int x, int y);
// A second such picture, laid over the first, that the kit takes away by itself once ms
// of the clock have passed (at the first pump after). pic -1 takes it away at once.
int SetScreenNotice(int pic, int x, int y, int ms);
// Hands text (CP932, like all text) to the desktop's clipboard as UTF-8, for other
// programs to paste or read aloud; the SDL window serves it while it is open, the headless
// device appends it to the session's clipboard file. 0, or -1 without an open device.
int CopyTextToClipboard(const char* text);

// ---------------------------------------------------------------------------------------
// Drawing. The screen is one persistent buffer that is both back and front buffer:
// drawing while the front buffer is the target shows at once, and leaving the front
// buffer as target presents once. InitKit leaves the front buffer as draw target.

constexpr int kBackBuffer = -2;
constexpr int kFrontBuffer = -3;

int SetDrawTarget(int target);         // a surface, kBackBuffer or kFrontBuffer
int DrawTarget();
// Copies the draw target's rectangle (x1, y1)-(x2, y2), right and bottom exclusive, into
// pic at (0, 0); pic must be a picture or surface of at least that size.
int CaptureDrawTarget(int x1, int y1, int x2, int y2, int pic, int ignored);
int ClearDrawTarget();                 // the whole target becomes transparent black

int LoadPicture(const char* path, int flags);          // PNG, JPEG or BMP, by their bytes
int LoadPictureFromMemory(const void* bytes, int size); // the same decoders, from memory
// Loads path only when it is a BMP of exactly width x height, 24 bits, rows bottom-up,
// uncompressed, its pixels at offset 54 and the file no longer than they need; anything
// else is refused from its header, before any decoding (-1).
int LoadPlainBmp(const char* path, int width, int height);
int MakeSurface(int width, int height, int alpha);      // drawable, transparent black
int MakePicture(int width, int height);                 // not drawable, opaque black
int MakeSubPicture(int x, int y, int width, int height, int source);  // a copy of a rect
int DeletePicture(int handle);         // frees a picture, surface or sound (stops it)
int GetPictureSize(int pic, int* width, int* height);
// Reads one stored pixel (0xAARRGGBB, premultiplied) of a picture, a surface or the screen
// (kBackBuffer / kFrontBuffer); for tests and tools.
int GetPixel(int pic, int x, int y, uint32_t* argb);

// The trans argument of the draw calls: kTransparent honours the picture's alpha channel
// (in a picture without one, pure black is transparent); kOpaque draws every pixel.
constexpr int kOpaque = 0;
constexpr int kTransparent = 1;

int DrawPicture(int x, int y, int pic, int trans);
int DrawPictureRect(int x, int y, int sx, int sy, int width, int height, int pic, int trans,
                    int mirrored);
int DrawPictureStretched(int x1, int y1, int x2, int y2, int pic, int trans);
// Draws pic scaled and turned clockwise by angle (radians) about its centre, which lands
// on (cx, cy).
int DrawPictureRotated(int cx, int cy, double scale, double angle, int pic, int trans,
                       int mirrored);

// Mode 1 and mode 17 both give dst = src*p/255 + dst*(1 - srcA*p/255) over premultiplied
// colour; p is 0..255.
constexpr int kBlendAlpha = 1;           // alpha blending: every fade
constexpr int kBlendPremultiplied = 17;  // the text fade-in, over premultiplied text
int SetBlendMode(int mode, int param);
int BlendParam();                            // the parameter SetBlendMode set last
int SetDrawBrightness(int r, int g, int b);  // source colour scaled by r/255, g/255, b/255
uint32_t MakeColor(int r, int g, int b);
int DrawBox(int x1, int y1, int x2, int y2, uint32_t colour, int filled);  // right/bottom excl.

// kFilterBlur: blur with a kernel of width a and weights exp(-50*d*d/b), in place.
// kFilterReduce: reduce by the factor a (2), the result at the picture's top-left.
constexpr int kFilterBlur = 1;
constexpr int kFilterReduce = 2;
int ApplyFilter(int pic, int filter, int a, int b);

// Writes the draw target's rectangle as a 24-bit bottom-up BMP; 0 or -1.
int SavePictureFile(int x1, int y1, int x2, int y2, const char* path, int type);
// The same BMP, into a file made by CreateWriteFile (and not yet closed); 0 or -1.
int WritePictureFile(int handle, int x1, int y1, int x2, int y2);
// The draw target whole as PNG, into a file made by CreateWriteFile (and not yet closed);
// 0 or -1.
int WritePngFile(int handle);
// Writes a picture as PNG (used by the runner's screenshots and the demo generator).
int SavePicturePng(int pic, const char* path);

// ---------------------------------------------------------------------------------------
// Text. Strings are CP932 (Shift-JIS); (x, y) is the top-left of the text.

// The font types: anti-aliased, and anti-aliased with a one-pixel edge.
constexpr int kFontAntialiased = 34;
constexpr int kFontEdged = 35;

int CreateFont(const char* face, int size, int thickness, int type, int charSet,
               int edgeSize, int italic, int handle);  // face null: the default face
int NameFont(int font, const char* traceName);         // the font's name in the trace
int DeleteFont(int font);
int SetDefaultFontSize(int size);
int SetDefaultFontType(int type);
int DrawTextWithFont(int x, int y, uint32_t colour, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int DrawText(int x, int y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int DrawTextWithEdge(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour);

// ---------------------------------------------------------------------------------------
// Sound: WAV and MP3. A sound is checked at load, looped sounds (music) are streamed, and
// a sound played otherwise is decoded whole when first played. Volume v of 255 gives the
// gain (v/255)^2.5.

constexpr int kPlayWait = 0;        // returns when the sound has ended, pumping messages
constexpr int kPlayBackground = 1;
constexpr int kPlayLoop = 3;

int LoadSound(const char* path, int bufferType, int unused);  // WAV or MP3
int LoadSoundFromMemory(const void* bytes, int size);         // the same decoders, from memory
int PlaySound(int sound, int playType, int fromStart);
int StopSound(int sound);
int SetSoundVolume(int volume, int sound);
// The reader's level of a sound, 0..100 percent of the volume the game sets (100 at load).
int SetSoundLevel(int percent, int sound);
int IsSoundPlaying(int sound);
int SoundLengthMs(int sound);

// ---------------------------------------------------------------------------------------
// Speech. Text (CP932) read aloud by the desktop's speech service (speech-dispatcher), one
// text after another, in the reader's own voice and rate, in Japanese; the headless device
// traces each text as a "speak" line instead. The service is reached off the frame loop:
// StartSpeech begins to connect and returns at once.

constexpr int kSpeechConnecting = 0;  // not known yet
constexpr int kSpeechReady = 1;
constexpr int kSpeechMissing = 2;     // no service could be reached
int StartSpeech();                     // begins to connect (once a run); the state so far
int SpeechState();                     // kSpeechConnecting before StartSpeech
// Queues text to be spoken after the texts queued before it; -1 when the service is
// missing (nothing is queued), else 0.
int SpeakText(const char* text);
int StopSpeech();                      // stops what is spoken; drops what is queued
// A sound begins (or plays) that nothing may be spoken over: the text being spoken stops,
// and is spoken again from its start, with the queue after it, once that sound has stopped.
int HoldSpeechFor(int sound);
int IsSpeaking();                      // 1 while a text is spoken or waits to be

// ---------------------------------------------------------------------------------------
// Input. Keys are named by the scan codes of the keyboard table below.

namespace scan {
constexpr int kEscape = 0x01;
constexpr int kBackspace = 0x0E;
constexpr int kTab = 0x0F;
constexpr int kReturn = 0x1C;
constexpr int kLeftCtrl = 0x1D;
constexpr int kA = 0x1E;
constexpr int kS = 0x1F;
constexpr int kK = 0x25;
constexpr int kC = 0x2E;
constexpr int kV = 0x2F;
constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;
constexpr int kSpace = 0x39;
constexpr int kF1 = 0x3B;
constexpr int kF2 = 0x3C;
constexpr int kF5 = 0x3F;
constexpr int kF9 = 0x43;
constexpr int kF12 = 0x58;
constexpr int kNumpadEnter = 0x9C;
constexpr int kRightCtrl = 0x9D;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;
// The modifiers that start the desktop's own shortcuts (Alt+Tab, Alt+Enter, the logo key).
constexpr int kLeftAlt = 0x38;
constexpr int kRightAlt = 0xB8;
constexpr int kLeftLogo = 0xDB;
constexpr int kRightLogo = 0xDC;
constexpr bool IsDesktopModifier(int code) {
  return code == kLeftAlt || code == kRightAlt || code == kLeftLogo || code == kRightLogo;
}
}  // namespace scan

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;

// Gamepad buttons as a bit set: the buttons of SDL's game controller layer (its built-in
// mappings and SDL_GAMECONTROLLERCONFIG) in SDL's order, of every gamepad connected,
// plugged in at any time. The left stick pushed well to a side and a trigger pressed well
// down count as buttons too.
namespace pad {
constexpr int kA = 1 << 0;
constexpr int kB = 1 << 1;
constexpr int kX = 1 << 2;
constexpr int kY = 1 << 3;
constexpr int kBack = 1 << 4;
constexpr int kStart = 1 << 6;
constexpr int kRightStick = 1 << 8;  // the right stick pressed in
constexpr int kLeftShoulder = 1 << 9;
constexpr int kRightShoulder = 1 << 10;
constexpr int kUp = 1 << 11;
constexpr int kDown = 1 << 12;
constexpr int kLeft = 1 << 13;
constexpr int kRight = 1 << 14;
constexpr int kButtonCount = 21;  // SDL's buttons take the bits below this one
constexpr int kStickUp = 1 << 21;
constexpr int kStickDown = 1 << 22;
constexpr int kStickLeft = 1 << 23;
constexpr int kStickRight = 1 << 24;
constexpr int kLeftTrigger = 1 << 25;
constexpr int kRightTrigger = 1 << 26;
}  // namespace pad

// A key or button pressed and released before anything read it reads as held until it has
// been read once, then as released: no quick press is lost.
int IsKeyDown(int scanCode);
// IsKeyDown without reading it: a quick press stays for the reader that acts on it.
int PeekKeyDown(int scanCode);
int MouseButtons();                    // bit 1 left, bit 2 right
int PadButtons();                      // pad:: bits
// The held set as MouseButtons and PadButtons give it, where only the buttons in acted (the
// ones the caller acts on) count as read: a quick press of another stays for its reader.
int MouseButtonsFor(int acted);
int PadButtonsFor(int acted);
// Whether the key (or any of the gamepad buttons) went down since its press was last
// taken, held or not now; takes the press. A press made while nothing looked at the keys
// (during a fade or a delay) acts when the engine next asks.
int TakeKeyPress(int scanCode);
int TakePadPress(int buttons);
int TakeMousePress(int buttons);       // kMouseLeft, kMouseRight
int PeekMousePress(int buttons);       // TakeMousePress without taking the press
// Whether any key (the desktop's modifiers left out), mouse button or gamepad button went
// down since its press was last taken; takes every press.
int TakeAnyPress();
void ForgetInputPresses();             // every press not yet taken is dropped
// Every key or button whose press is not yet taken and that is up now reads as held until
// it has been read once: a screen that forgot the presses as it began to open calls it
// once open, so that a press made while it faded in acts at its first look.
void LatchPendingPresses();
int MousePosition(int* x, int* y);     // client pixels, also outside the window
int WheelNotches(int reset);           // whole notches, + away from the reader; remainder kept
int WaitAnyInput();                    // all released, then any key, button or pad input
                                       // pressed (or the close button)
// The same, where the close button does not end the wait (only input, or the window
// going away, does): for screens that leave a close request to their caller.
int WaitAnyInputOnly();
int Milliseconds();

struct DateTime {
  int year, month, day, hour, minute, second;
};
int LocalDateTime(DateTime* out);

// ---------------------------------------------------------------------------------------
// Files. Only regular files open for reading (a FIFO, device or folder is a missing
// file); they are read in pieces, never held whole. Relative paths under data/ lie in the
// game folder, all others in the writable folder; both are the working folder unless the
// program chose others (platform/files/folders.h).

int OpenFile(const char* path, int mode);   // a handle above 0, or 0 on failure
int CloseFile(int handle);
int FileSize(const char* path);             // bytes, or -1 when missing
// 1 when path names a regular file whose real location, every link followed, lies inside
// the real location of folder (both where the kit reads them: data/ in the game folder);
// else 0.
int IsFileInside(const char* path, const char* folder);
// A mark of the game being played: 16 hex digits of a hash of the real location of its
// data folder, the same in every run on that folder and another for another game folder,
// written into out (size at least 17); empty when the folder cannot be found.
void GameMark(char* out, int size);
int SeekFile(int handle, int offset, int origin);
int ReadByte(int handle);                   // 0..255, or 0xFF past the end
// Reads up to size-1 bytes of the next line into buf (zero-terminated). A line ends only
// at CR LF, which is dropped. -1 at the end of the file, with buf untouched.
int ReadLine(char* buf, int size, int handle);

// Files the engine writes (config, saves, display.txt) are built in memory. Each is
// written under a temporary name of its own beside its place, flushed to disk and only
// then renamed into place, so a crash or a full disk never leaves half a file; no link,
// FIFO or other file at any of its names is ever written through or waited on.
int CreateWriteFile(const char* path);      // a handle above 0, or -1
// A folder of the writable folder (its path relative to it), made with mode 0700 when
// missing, so that files can be written into it; 0, or -1 when it cannot be.
int MakeWritableFolder(const char* path);
int WriteFileText(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
int CloseWriteFile(int handle);             // 0, or -1 when the file could not be replaced
// Puts several files of one folder in place together: after a crash at any point,
// RecoverWriteFiles leaves all of them old or all of them new. The commit record is
// group + ".commit", in the same folder. Every handle is closed, whatever the result.
int CloseWriteFiles(const int* handles, int count, const char* group);
int DiscardWriteFile(int handle);           // drops a file not yet closed; the old one stays
const char* WriteFileError();               // the system's reason for the last failed
                                            // CreateWriteFile or CloseWriteFile(s)
// Whether the player's files (config, saves, its own files) are kept in this run: not
// while another player holds the writable folder, nor when there is none that can be
// written, nor when its file system cannot lock it (a network folder without locks), as
// then nothing would keep a second player from writing the same files. While they are
// not, every write there fails, nothing there is recovered, and the files already there
// are read as usual.
constexpr int kSavingOn = 0, kSavingHeldElsewhere = 1, kSavingNoFolder = 2, kSavingNoLocks = 3;
int SavingState();
// A group of files put in place together: the group's name as CloseWriteFiles took it and
// the bare names of its files, the only names its commit record may put in place.
constexpr int kMostGroupFiles = 4;
struct WriteGroup {
  const char* name;
  const char* files[kMostGroupFiles];
  int fileCount;
};
// Finishes the commits of the groups that a crash cut short in folder and removes the
// temporary files left by a crashed run (only plain files of the writer's naming that no
// player holds). A record that names any file but its group's own is left alone, and so
// is every other record. 0, or -1 when a commit could not be finished (it is tried again
// at the next call).
int RecoverWriteFiles(const char* folder, const WriteGroup* groups, int count);
// The player's own files (its settings and read marks) are opened and put in place like
// the others but leave no line in the trace, which follows the game's files.
int OpenOwnFile(const char* path);          // OpenFile
int CloseOwnWriteFile(int handle);          // CloseWriteFile
