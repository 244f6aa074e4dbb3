// Allocation failures inside the kit's loads: with operator new failing from a given
// size on (replaced here, in a test program of its own), every load entry point returns
// its ordinary failure result and no exception leaves the kit; the story goes on. SDL's
// own allocations can be made to fail the same way, which shows that no sound file makes
// SDL ask for what its header claims.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/device/headless.h"
#include "platform/kit.h"
#include "tests/support/game_fixture.h"

namespace {

std::atomic<size_t> failFrom{SIZE_MAX};     // operator new fails for this size and more
std::atomic<size_t> sdlFailFrom{SIZE_MAX};  // and SDL's allocations for this size and more

void* SDLCALL SdlMalloc(size_t size) { return size >= sdlFailFrom ? nullptr : std::malloc(size); }
void* SDLCALL SdlCalloc(size_t n, size_t size) {
  return size != 0 && n >= sdlFailFrom / size ? nullptr : std::calloc(n, size);
}
void* SDLCALL SdlRealloc(void* block, size_t size) {
  return size >= sdlFailFrom ? nullptr : std::realloc(block, size);
}
void SDLCALL SdlFree(void* block) { std::free(block); }
// Before SDL allocates anything.
const bool sdlAllocatorSet = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;

}  // namespace

void* operator new(size_t size) {
  if (size >= failFrom.load()) throw std::bad_alloc();
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace {

// Runs a kit call while allocations of at least `bytes` fail.
template <class Call>
int WithAllocationsFailingFrom(size_t bytes, Call call) {
  failFrom = bytes;
  int result = call();
  failFrom = SIZE_MAX;
  return result;
}

TEST(AllocationFailureTest, EveryLoadFailsCleanly) {
  GameDir dir;
  UseHeadlessDevice({});
  ASSERT_EQ(InitKit(), 0);
  int surface = MakeSurface(800, 600, 0);
  SetDrawTarget(surface);
  DrawBox(0, 0, 800, 600, MakeColor(10, 20, 30), 1);
  ASSERT_EQ(SavePicturePng(surface, "data/big.png"), 0);
  dir.Write("config.txt", "8\r\n1\r\n");
  // A WAV of 1,000 frames of 16-bit mono silence at 44.1 kHz.
  std::string wav("RIFF\xF4\x07\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data\xD0\x07\0\0", 44);
  dir.Write("data/tone.wav", wav + std::string(2000, '\0'));
  struct Case {
    const char* name;
    size_t failFrom;
    int (*load)();
    int failure;
  };
  const Case cases[] = {
      {"a picture's pixels", 1 << 20, [] { return LoadPicture("data/big.png", 0); }, -1},
      {"a picture's reader", 16 << 10, [] { return LoadPicture("data/big.png", 0); }, -1},
      {"a file's reader", 16 << 10, [] { return OpenFile("config.txt", 0); }, 0},
      {"a sound's reader", 16 << 10, [] { return LoadSound("data/tone.wav", 3, -1); }, -1},
      {"a font", 1, [] { return CreateFont(nullptr, 24, 5, 34, -1, -1, 0, -1); }, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithAllocationsFailingFrom(c.failFrom, c.load), c.failure) << c.name;
    EXPECT_NE(c.load(), c.failure) << c.name << " once memory is there again";
  }
  EndKit();
  UseWindowDevice();
}

// A WAV whose data chunk claims four gigabytes plays what the file holds, and what the
// sound fuzz target found loads or fails, all while SDL cannot have 64 MB at once.
TEST(AllocationFailureTest, NoSoundHeaderMakesSdlAllocateWhatItClaims) {
  ASSERT_TRUE(sdlAllocatorSet);
  GameDir dir;
  UseHeadlessDevice({});
  ASSERT_EQ(InitKit(), 0);
  // 16-bit mono at 44.1 kHz, 4,410 frames (100 ms), in a file whose RIFF and data chunks
  // both claim 0xFFFFFFF0 bytes (what a writer that streams leaves).
  std::string wav("RIFF\xF0\xFF\xFF\xFFWAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data\xF0\xFF\xFF\xFF", 44);
  dir.Write("data/promise.wav", wav + std::string(8820, '\0'));
  sdlFailFrom = 64 << 20;
  int promise = LoadSound("data/promise.wav", 3, -1);
  ASSERT_NE(promise, -1);
  testing::internal::CaptureStderr();
  PlaySound(promise, kPlayWait, 1);  // decodes it whole
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SoundLengthMs(promise), 100);
  for (const auto& [name, bytes] : FuzzFindings("sound")) {
    SCOPED_TRACE(name);
    dir.Write("data/found.wav", bytes);
    testing::internal::CaptureStderr();
    PlaySound(LoadSound("data/found.wav", 3, -1), kPlayWait, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Out of memory"), std::string::npos);
  }
  sdlFailFrom = SIZE_MAX;
  EndKit();
  UseWindowDevice();
}

}  // namespace
