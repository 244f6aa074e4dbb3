// The SDL window device, on SDL's dummy video driver: it opens, presents, pumps and
// closes, and the kit can be started again after EndKit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

TEST(WindowDeviceTest, OpensPresentsAndClosesAgainAndAgain) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window in the unit tests
  UseWindowDevice();
  SetGraphicsMode(800, 600, 32, 60);
  SetWaitVSync(0);
  EnableUserClose(0);
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(InitKit(), 0) << "run " << run;
    EXPECT_EQ(IsWindowActive(), 1);
    EXPECT_EQ(PumpMessages(), 0);
    DrawBox(0, 0, 100, 100, MakeColor(255, 255, 255), 1);  // the front buffer: shown at once
    EXPECT_EQ(FlipScreen(), 0);
    EXPECT_EQ(CloseRequested(0), 0);
    EXPECT_GE(Milliseconds(), 0);
    EndKit();
  }
  EXPECT_EQ(PumpMessages(), -1);  // no window after EndKit
}

}  // namespace
