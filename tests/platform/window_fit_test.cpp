// The resizable window's arithmetic without a window: where the screen lands, where the
// pointer is in screen coordinates at any size, the first window's size, and display.txt.
#include <gtest/gtest.h>

#include "platform/device/window_fit.h"

namespace {

using kit::PixelRect;

TEST(PlaceScreenTest, FitsCentredWithBarsAndIsSharpOnlyAtWholeMultiples) {
  struct Case { int w, h; PixelRect picture; bool sharp; };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}, true},
      {1600, 1200, {0, 0, 1600, 1200}, true},
      {1610, 1200, {5, 0, 1600, 1200}, true},       // a whole multiple with thin bars
      {1920, 1080, {240, 0, 1440, 1080}, false},    // 1.8x, bars left and right
      {1000, 600, {100, 0, 800, 600}, true},        // pillarbox at 1x
      {800, 900, {0, 150, 800, 600}, true},         // letterbox at 1x
      {2560, 1440, {320, 0, 1920, 1440}, false},
      {400, 300, {0, 0, 400, 300}, false},          // smaller than the screen: filtered
  };
  for (const Case& c : cases) {
    kit::ScreenPlacement placement = kit::PlaceScreen(800, 600, c.w, c.h);
    EXPECT_EQ(placement.picture, c.picture) << c.w << "x" << c.h;
    EXPECT_EQ(placement.wholeMultiple, c.sharp) << c.w << "x" << c.h;
  }
}

// The pointer at window position (x, y) of a window of the given size, over the window.
kit::PointerReading Over(int windowW, int windowH, int x, int y, bool fullscreen = false) {
  kit::PointerReading r;
  r.x = x;
  r.y = y;
  r.windowW = r.drawableW = windowW;
  r.windowH = r.drawableH = windowH;
  r.clampToPicture = fullscreen;
  return r;
}

TEST(PointerOnScreenTest, MapsThroughTheScaleAndBarsOfEveryWindowSize) {
  struct Case { const char* what; kit::PointerReading reading; int x, y; };
  const Case cases[] = {
      {"1x top-left", Over(800, 600, 0, 0), 0, 0},
      {"1x bottom-right", Over(800, 600, 799, 599), 799, 599},
      {"1x strip edge", Over(800, 600, 60, 300), 60, 300},
      {"2x top-left", Over(1600, 1200, 0, 0), 0, 0},
      {"2x bottom-right", Over(1600, 1200, 1599, 1199), 799, 599},
      {"2x last pixel of the strip", Over(1600, 1200, 121, 10), 60, 5},
      {"2x first pixel past the strip", Over(1600, 1200, 122, 10), 61, 5},
      {"fullscreen 1080p top-left of the picture", Over(1920, 1080, 240, 0, true), 0, 0},
      {"fullscreen 1080p bottom-right", Over(1920, 1080, 1679, 1079, true), 799, 599},
      {"fullscreen 1080p strip edge", Over(1920, 1080, 240 + 109, 540, true), 60, 300},
      {"fullscreen left bar clamps to the edge", Over(1920, 1080, 0, 540, true), 0, 300},
      {"fullscreen right bar clamps to the edge", Over(1920, 1080, 1919, 1079, true), 799, 599},
      {"pillarbox left bar", Over(1000, 600, 50, 300), -50, 300},
      {"pillarbox picture corner", Over(1000, 600, 100, 0), 0, 0},
      {"pillarbox strip edge", Over(1000, 600, 160, 599), 60, 599},
      {"letterbox top bar", Over(800, 900, 400, 10), 400, -140},
      {"letterbox picture corner", Over(800, 900, 799, 749), 799, 599},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    kit::PointerOnScreen(c.reading, 800, 600, &x, &y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

TEST(PointerOnScreenTest, OutsideTheWindowCountsFromTheWindowsPositionOnTheDesktop) {
  kit::PointerReading r = Over(1600, 1200, 0, 0);
  r.overWindow = false;  // SDL gives the desktop position
  r.windowX = 300;
  r.windowY = 100;
  r.x = 250;  // 50 points left of the window
  r.y = 700;
  int x = 0, y = 0;
  kit::PointerOnScreen(r, 800, 600, &x, &y);
  EXPECT_EQ(x, -25);
  EXPECT_EQ(y, 300);
  r.x = 300 + 1700;  // right of the window: no clamping in a window
  kit::PointerOnScreen(r, 800, 600, &x, &y);
  EXPECT_EQ(x, 850);
}

TEST(PointerOnScreenTest, HighDpiWindowsMeasureInPointsAndDrawInPixels) {
  kit::PointerReading r = Over(800, 600, 400, 300);
  r.drawableW = 1600;  // two pixels a point
  r.drawableH = 1200;
  int x = 0, y = 0;
  kit::PointerOnScreen(r, 800, 600, &x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
}

TEST(FirstWindowTest, IsTheLargestWholeMultipleInNinetyPercentOfTheDesktop) {
  EXPECT_EQ(kit::FirstWindowScale(800, 600, 1920, 1040), 1);   // 1080p less a panel
  EXPECT_EQ(kit::FirstWindowScale(800, 600, 2560, 1440), 2);
  EXPECT_EQ(kit::FirstWindowScale(800, 600, 3840, 2160), 3);
  EXPECT_EQ(kit::FirstWindowScale(800, 600, 1024, 768), 1);
  EXPECT_EQ(kit::FirstWindowScale(800, 600, 640, 480), 1);     // never below 1x
}

TEST(DisplaySettingsTest, RoundTripsEverySetting) {
  kit::DisplaySettings s;
  s.fullscreen = true;
  s.windowW = 1234;
  s.windowH = 987;
  s.present = "surface";
  s.presentFor = "x11 2560x1440 screen";
  EXPECT_EQ(kit::ParseDisplaySettings(kit::FormatDisplaySettings(s)), s);
  EXPECT_EQ(kit::ParseDisplaySettings(kit::FormatDisplaySettings(kit::DisplaySettings{})),
            kit::DisplaySettings{});
}

TEST(DisplaySettingsTest, NonsenseGivesTheDefaultsOfWhatItSpoils) {
  const char* bad[] = {
      "",
      "fullscreen 2\n",
      "fullscreen\n",
      "fullscreen yes\n",
      "fullscreen 1 1\n",
      "window 1600\n",
      "window 0 0\n",
      "window -800 600\n",
      "window 100000 600\n",
      "window 1600 1200 7\n",
      "window 16OO 1200\n",
      "present gpu x11\n",
      "present surface\n",
      "\xff\xfe\x00garbage",
      "window 99999999999999999999 1\n",
  };
  for (const char* text : bad) {
    EXPECT_EQ(kit::ParseDisplaySettings(text), kit::DisplaySettings{}) << text;
  }
  // A spoilt line leaves the good ones alone; CR LF and unknown lines are fine.
  kit::DisplaySettings s = kit::ParseDisplaySettings("fullscreen 1\r\nwindow 1 1\r\ncolour blue\r\n");
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.windowW, 0);
}

}  // namespace
