// The confirmation dialog on the headless device: which clicks answer, that the screen
// and the draw state come back as they were, and the default font it leaves.
#include <gtest/gtest.h>

#include "menus/dialog.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/case_name.h"

namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  return os << c.name;
}

const std::string kQuit = Sjis("　　終了しますか？", false);

struct AnswerCase {
  const char* name;
  const char* timeline;
  int32_t answer;
  int answeredAfter;  // the time of the press that answers
};

// The dialog opens at 1000 and has faded in by about 1230.
const AnswerCase kAnswerCases[] = {
    {"YesTopLeft", "1500 move 210 315\n1510 down left\n", 1, 1510},
    {"YesBottomRight", "1500 move 370 350\n1510 down left\n", 1, 1510},
    {"NoTopLeft", "1500 move 410 315\n1510 down left\n", 0, 1510},
    {"NoBottomRight", "1500 move 570 350\n1510 down left\n", 0, 1510},
    {"LeftOfYesIsNothing",
     "1500 move 209 330\n1510 down left\n1600 up left\n2000 move 410 330\n2010 down left\n", 0,
     2010},
    {"RightOfYesIsNothing",
     "1500 move 371 330\n1510 down left\n1600 up left\n2000 move 210 330\n2010 down left\n", 1,
     2010},
    {"CallersClickStillHeldOnYes",
     "900 move 300 330\n900 down left\n2000 up left\n2500 move 500 330\n2510 down left\n", 0, 2510},
    {"DraggedOntoAnArea", "1500 move 100 100\n1510 down left\n1700 move 300 330\n", 1, 1700},
};

class AnswerTest : public MenuTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, OnlyAPressInsideAnAreaAnswers) {
  Start(GetParam().timeline);
  int32_t answer = AskConfirmation(kQuit.c_str());
  EXPECT_EQ(answer, GetParam().answer);
  // Answered at the press, then nine frames of fading out.
  EXPECT_GE(Milliseconds(), GetParam().answeredAfter + 9 * 16);
  EXPECT_LE(Milliseconds(), GetParam().answeredAfter + 9 * 17 + 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerTest, testing::ValuesIn(kAnswerCases), CaseName());

TEST_F(MenuTest, TheScreenAndTheDrawStateComeBackAsTheyWere) {
  std::string shot = game_.path() + "/dialog.png";
  Start("1500 move 500 330\n1510 down left\n", "あ■\n", {{1400, shot}});
  SetDrawTarget(kBackBuffer);
  std::vector<uint32_t> before = ScreenPixels();

  AskConfirmation(Sjis("タイトルに戻りますか？", false).c_str());

  EXPECT_TRUE(ScreenPixels() == before) << "the screen differs from the one before";
  EXPECT_EQ(DrawTarget(), kBackBuffer);
  // Two flips and leaving the front buffer while capturing, 10 + 1 in, 8 + 1 out.
  EXPECT_EQ(FlipsSinceStart(), 3 + 11 + 9);
  std::string trace = TraceSinceStart();
  EXPECT_EQ(CountTraceLines(trace, " 100 30 default \"タイトルに戻りますか？\""), 1) << trace;
  EXPECT_EQ(CountTraceLines(trace, " 136 225 "), 0) << "the box is a surface, not a file";

  // While open: the box (placeholder grey 60) at its place, the screen blurred around it.
  int open = LoadPicture(shot.c_str(), 0);
  uint32_t box = 0, corner = 0, centre = 0;
  GetPixel(open, 140, 230, &box);
  GetPixel(open, 135, 224, &corner);
  GetPixel(open, 300, 200, &centre);
  EXPECT_EQ(box, 0xFF3C3C3Cu);
  EXPECT_NE(corner, box);
  EXPECT_NE(centre, before[200 * 800 + 300]) << "the edge of the bright box is blurred";
}

// Text drawn with the default font after the dialog looks as at size 24, type 35.
TEST_F(MenuTest, TheDefaultFontIsLeftAtSize24Type35) {
  Start("1500 move 500 330\n1510 down left\n");
  SetDefaultFontSize(16);
  SetDefaultFontType(34);
  AskConfirmation(kQuit.c_str());

  auto draw = [](int surface) {
    SetDrawTarget(surface);
    DrawText(0, 0, MakeColor(255, 255, 255), "%s", Sjis("終", false).c_str());
  };
  int after = MakeSurface(40, 40, 1), expected = MakeSurface(40, 40, 1), small = MakeSurface(40, 40, 1);
  draw(after);
  SetDefaultFontSize(24);
  SetDefaultFontType(35);
  draw(expected);
  SetDefaultFontSize(16);
  SetDefaultFontType(34);
  draw(small);
  bool same = true, differsFromSmall = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      uint32_t a = 0, e = 0, s = 0;
      GetPixel(after, x, y, &a);
      GetPixel(expected, x, y, &e);
      GetPixel(small, x, y, &s);
      same = same && a == e;
      differsFromSmall = differsFromSmall || a != s;
    }
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differsFromSmall);
}

// The answer loop does not spin once the window is gone: the program ends.
TEST_F(MenuTest, AGoneWindowEndsTheProgram) {
  Start("");
  EndKit();
  try {
    AskConfirmation(kQuit.c_str());
    ADD_FAILURE() << "the dialog returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
  }
}

}  // namespace
