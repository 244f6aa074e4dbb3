// Trace formatting: quoted text in UTF-8 with escapes for quotes, backslashes, control
// bytes and bytes that are not CP932, file paths escaped the same way, and the names of
// draw targets.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit.h"
#include "platform/playback/trace.h"

namespace {

TEST(TraceTest, QuoteEscapesEverythingThatIsNotPlainText) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "\"abc\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
      {std::string("\x01\x1F\x7F", 3), "\"\\x01\\x1F\\x7F\""},
      {std::string("\0", 1), "\"\\x00\""},
      {"\x82\xA0\x88\x9F", "\"あ亜\""},            // two-byte CP932
      {"\xB1", "\"ｱ\""},                          // half-width katakana
      {"\x81\x9F%s", "\"◆%s\""},                  // a marker and printf text as it is
      {"\xA0", "\"\\xA0\""},                      // no CP932 byte
      {"x\x82", "\"x\\x82\""},                    // a lead byte cut off at the end
  };
  for (const auto& [cp932, quoted] : cases) EXPECT_EQ(kit::TraceQuote(cp932), quoted);
}

TEST(TraceTest, PathsAreEscapedLikeTextAndStayOneField) {
  const std::pair<std::string, std::string> cases[] = {
      {"data/bg000012.jpg", "data/bg000012.jpg"},
      {"data/\x8C\x8E.png", "data/月.png"},             // CP932 text as UTF-8
      {"data/\xA0\xFD.wav", "data/\\xA0\\xFD.wav"},      // not CP932: in hex
      {"data/a b.mp3", "data/a\\x20b.mp3"},              // a space would split the line
      {"data/q\"\\\n.txt", "data/q\\\"\\\\\\n.txt"},
  };
  for (const auto& [cp932, escaped] : cases) EXPECT_EQ(kit::TracePath(cp932), escaped);
}

TEST(TraceTest, TargetNames) {
  EXPECT_EQ(kit::TraceTargetName(kBackBuffer), "back");
  EXPECT_EQ(kit::TraceTargetName(kFrontBuffer), "front");
  EXPECT_EQ(kit::TraceTargetName(7), "s7");
}

}  // namespace
