// CP932 characters, both ways. For the kit (platform/cp932.h): the code points of a CP932
// string, each sequence converted by iconv the first time it is met. For horozukimi-tool
// (tools.h): which byte pairs are characters, which of them are a second form of a
// character that encoding writes otherwise (NEC and IBM duplicates such as ≒ at 87 90
// besides 81 E0), and the CP932 bytes of a UTF-8 character, iconv asked once per
// character.
#include <iconv.h>

#include <cstring>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/cp932_bytes.h"
#include "platform/tools.h"

namespace {

char32_t ConvertWithIconv(iconv_t cd, const char* bytes, size_t size) {
  char in[2];
  std::memcpy(in, bytes, size);
  char32_t out = 0;
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(&out);
  size_t inLeft = size, outLeft = sizeof(out);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return 0;
  return out;
}

// The code point of a one- or two-byte CP932 sequence (index: the byte, or the first byte
// * 256 + the second), 0 where the bytes are not CP932. Each is converted with iconv the
// first time it is asked for: a game uses a few thousand of the 24,000 sequences.
char32_t Cp932CodePoint(int index) {
  constexpr char32_t kNotConverted = 0xFFFFFFFF;
  static std::vector<char32_t> table(65536, kNotConverted);
  static iconv_t cd = iconv_open("UTF-32LE", "CP932");
  char32_t& codepoint = table[index];
  if (codepoint == kNotConverted) {
    char bytes[2] = {char(index >> 8), char(index & 0xFF)};
    bool single = index < 256;
    codepoint = cd == iconv_t(-1) ? 0 : ConvertWithIconv(cd, single ? bytes + 1 : bytes, single ? 1 : 2);
  }
  return codepoint;
}

// The CP932 bytes iconv writes for a code point; empty when it has none.
const std::string& EncodeCodePoint(char32_t codepoint) {
  static std::unordered_map<char32_t, std::string> known;
  auto found = known.find(codepoint);
  if (found != known.end()) return found->second;
  static iconv_t cd = iconv_open("CP932", "UTF-32LE");
  std::string bytes;
  if (cd != iconv_t(-1)) {
    char32_t in = codepoint;
    char out[8];
    char* inPtr = reinterpret_cast<char*>(&in);
    char* outPtr = out;
    size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0) {
      bytes.assign(out, outPtr);
    }
  }
  return known.emplace(codepoint, bytes).first->second;
}

Cp932Form FormOfBytes(const std::string& bytes) {
  std::vector<kit::DecodedChar> decoded = kit::DecodeCp932(bytes);
  if (decoded.size() != 1 || !decoded[0].valid) return Cp932Form::kInvalid;
  return EncodeCodePoint(decoded[0].codepoint) == bytes ? Cp932Form::kUsual : Cp932Form::kSecond;
}

// The form of every cell, by first * 256 + second (second 0 for a one-byte cell). Built
// once; CR LF, the line end, counts as a usual character.
const std::vector<Cp932Form>& FormTable() {
  static const std::vector<Cp932Form> table = [] {
    std::vector<Cp932Form> t(65536, Cp932Form::kInvalid);
    for (int first = 0; first < 256; ++first) {
      if (!IsCp932LeadByte(uint8_t(first))) {
        t[first * 256] = FormOfBytes(std::string(1, char(first)));
        continue;
      }
      for (int second = 0x40; second <= 0xFC; ++second) {
        t[first * 256 + second] = FormOfBytes({char(first), char(second)});
      }
    }
    t[0x0D * 256 + 0x0A] = Cp932Form::kUsual;
    return t;
  }();
  return table;
}

// The code point of the UTF-8 character at text[pos] and its length; false when the
// bytes there are not UTF-8 (overlong forms and surrogates included).
bool DecodeUtf8(const std::string& text, size_t pos, char32_t* codepoint, size_t* length) {
  unsigned char b = text[pos];
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || pos + n > text.size()) return false;
  char32_t cp = n == 1 ? b : b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    unsigned char c = text[pos + i];
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  *codepoint = cp;
  *length = n;
  return true;
}

}  // namespace

namespace kit {

std::vector<DecodedChar> DecodeCp932(const std::string& bytes) {
  std::vector<DecodedChar> out;
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = uint8_t(bytes[i]);
    DecodedChar dc;
    if (IsCp932LeadByte(b) && i + 1 < bytes.size() && IsCp932TrailByte(uint8_t(bytes[i + 1]))) {
      dc.byteCount = 2;
      dc.codepoint = Cp932CodePoint(b * 256 + uint8_t(bytes[i + 1]));
    } else {
      // A lead byte without its second byte stands alone and is not CP932.
      dc.byteCount = 1;
      dc.codepoint = IsCp932LeadByte(b) ? 0 : Cp932CodePoint(b);
    }
    dc.valid = dc.codepoint != 0 || b == 0;
    out.push_back(dc);
    i += dc.byteCount;
  }
  return out;
}

}  // namespace kit

Cp932Form Cp932FormOf(unsigned char first, unsigned char second) {
  return FormTable()[first * 256 + second];
}

std::string Cp932CellToUtf8(unsigned char first, unsigned char second) {
  if (Cp932FormOf(first, second) == Cp932Form::kInvalid) return "";
  std::string bytes(1, char(first));
  if (second != 0) bytes += char(second);
  return kit::Cp932ToUtf8(bytes);
}

bool Utf8CharToCp932(const std::string& text, size_t pos, std::string* cp932, size_t* length) {
  char32_t codepoint = 0;
  if (!DecodeUtf8(text, pos, &codepoint, length)) {
    *length = 1;
    return false;
  }
  const std::string& bytes = EncodeCodePoint(codepoint);
  if (bytes.empty()) return false;
  *cp932 = bytes;
  return true;
}

bool IsUtf8(const std::string& text) {
  char32_t codepoint;
  size_t length;
  for (size_t pos = 0; pos < text.size(); pos += length) {
    if (!DecodeUtf8(text, pos, &codepoint, &length)) return false;
  }
  return true;
}
