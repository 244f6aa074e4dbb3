// Trace formatting: quoted text in UTF-8 with escapes for quotes, backslashes, control
// bytes and bytes that are not CP932, and the names of draw targets.
#include <gtest/gtest.h>

#include <string>

#include "platform/internal.h"
#include "platform/kit.h"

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

TEST(TraceTest, TargetNames) {
  EXPECT_EQ(kit::TraceTargetName(kBackBuffer), "back");
  EXPECT_EQ(kit::TraceTargetName(kFrontBuffer), "front");
  EXPECT_EQ(kit::TraceTargetName(7), "s7");
}

}  // namespace
