// Text: fonts over SDL2_ttf, CP932 decoding, glyph caching and the kit's text calls
// (CreateFont, DrawTextWithFont, DrawText, DrawTextWithEdge and the default font).
//
// The face is the Japanese Gothic "ＭＳ ゴシック", found with fontconfig, else IPAGothic;
// InitKit fails when neither is there (FindDefaultFace). Strings arrive as CP932; each
// character is looked up in a table built once with iconv, and bytes that are not CP932
// draw nothing. A glyph's coverage (and, for edged fonts, its coverage grown by one pixel
// for the black edge) is rendered once per font and character and blended like any other
// premultiplied source, so text drawn into a transparent surface and then onto the screen
// looks like text drawn onto the screen directly.
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/frame.h"
#include "platform/kit.h"
#include "platform/raster_blend.h"
#include "platform/streams.h"
#include "platform/surface.h"
#include "platform/trace.h"

namespace {

constexpr const char* kPreferredFace = "ＭＳ ゴシック";
constexpr const char* kFallbackFace = "IPAGothic";
constexpr int kEdgeFontType = 35;
constexpr int kBoldThickness = 7;
constexpr size_t kTextLimit = 4096;  // bytes of one formatted text, the rest is cut

// ---- CP932 ----------------------------------------------------------------------------

bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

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

// Code point of every one- and two-byte CP932 sequence (index: first byte, or first byte
// * 256 + second byte); 0 where the bytes are not CP932. Built once.
const std::vector<char32_t>& Cp932Table() {
  static const std::vector<char32_t> table = [] {
    std::vector<char32_t> t(65536, 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == iconv_t(-1)) return t;
    for (int b = 1; b < 256; ++b) {
      char one = char(b);
      if (!IsLeadByte(uint8_t(b))) t[b] = ConvertWithIconv(cd, &one, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(uint8_t(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        char two[2] = {char(lead), char(trail)};
        if (IsTrailByte(uint8_t(trail))) t[lead * 256 + trail] = ConvertWithIconv(cd, two, 2);
      }
    }
    iconv_close(cd);
    return t;
  }();
  return table;
}

// ---- Fonts ----------------------------------------------------------------------------

// A coverage map as premultiplied pixels of one colour, kept until another colour is
// drawn, so that a glyph is laid over the target a row at a time by the vector blend.
struct Tinted {
  uint32_t rgb = 0;
  std::vector<uint32_t> pixels;
};

struct Glyph {
  int left = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;  // width x height
  std::vector<uint8_t> edge;      // (width + 2) x (height + 2), one pixel around
  Tinted body, rim;               // coverage and edge in the colours last drawn
};

struct Font {
  TTF_Font* ttf = nullptr;
  bool edged = false;
  std::string traceName;
  std::unordered_map<char32_t, Glyph> glyphs;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
};

struct TextState {
  std::string facePath;                          // the default face's file
  std::vector<std::unique_ptr<Font>> fonts{1};   // handle i in slot i; slot 0 unused
  std::map<std::pair<int, int>, std::unique_ptr<Font>> defaults;  // by (size, type)
  int defaultSize = 16;
  int defaultType = 34;
};
TextState& Text() {
  static TextState state;
  return state;
}

// The file of a face whose family is exactly `family`, or empty. Fontconfig is started for
// the look-up and shut down after it: nothing of it is kept, only the file's path.
std::string FindFaceFile(const std::string& family) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    FcChar8* name = nullptr;
    bool same = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      same = same || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    }
    FcChar8* path = nullptr;
    if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcFini();
  return file;
}

bool StartFonts(std::string* error) {
  TextState& t = Text();
  if (t.facePath.empty()) {
    t.facePath = FindFaceFile(kPreferredFace);
    if (t.facePath.empty()) t.facePath = FindFaceFile(kFallbackFace);
  }
  if (t.facePath.empty()) {
    if (error) {
      *error = std::string("no Japanese Gothic font: neither \"") + kPreferredFace +
               "\" nor " + kFallbackFace + " was found (install fonts-ipafont-gothic)";
    }
    return false;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("the font renderer did not start: ") + TTF_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<Font> OpenFont(const std::string& path, int size, int thickness, int type,
                               int italic) {
  if (size <= 0 || !StartFonts(nullptr)) return nullptr;
  TTF_Font* ttf = TTF_OpenFont(path.c_str(), size);
  if (!ttf) return nullptr;
  int style = (thickness >= kBoldThickness ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  TTF_SetFontStyle(ttf, style);
  TTF_SetFontKerning(ttf, 0);
  auto font = std::make_unique<Font>();
  font->ttf = ttf;
  font->edged = type == kEdgeFontType;
  return font;
}

Font* DefaultFont() {
  TextState& t = Text();
  auto key = std::make_pair(t.defaultSize, t.defaultType);
  auto& slot = t.defaults[key];
  if (!slot && StartFonts(nullptr)) {
    slot = OpenFont(t.facePath, t.defaultSize, 4, t.defaultType, 0);
    if (slot) slot->traceName = "default";
  }
  return slot.get();
}

Font* FindFont(int handle) {
  TextState& t = Text();
  if (handle <= 0 || handle >= int(t.fonts.size())) return nullptr;
  return t.fonts[handle].get();
}

// ---- Glyphs ---------------------------------------------------------------------------

// The coverage grown by one pixel in every direction: the 1-pixel edge around the glyph.
std::vector<uint8_t> GrowCoverage(const Glyph& g) {
  int w = g.width + 2, h = g.height + 2;
  std::vector<uint8_t> edge(size_t(w) * h, 0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      uint8_t c = g.coverage[size_t(y) * g.width + x];
      if (c == 0) continue;
      for (int dy = 0; dy < 3; ++dy) {
        uint8_t* row = edge.data() + size_t(y + dy) * w + x;
        row[0] = std::max(row[0], c), row[1] = std::max(row[1], c), row[2] = std::max(row[2], c);
      }
    }
  }
  return edge;
}

Glyph RenderGlyph(const Font& font, char32_t ch) {
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font.ttf, Uint32(ch), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = advance;
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.ttf, Uint32(ch), SDL_Color{255, 255, 255, 255});
  if (!rendered) return g;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return g;
  // SDL_ttf shifts a glyph that reaches left of its origin into its surface.
  g.left = std::min(minx, 0);
  g.width = argb->w;
  g.height = argb->h;
  g.coverage.resize(size_t(g.width) * g.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < g.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * argb->pitch);
    for (int x = 0; x < g.width; ++x) g.coverage[size_t(y) * g.width + x] = uint8_t(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  if (font.edged) g.edge = GrowCoverage(g);
  return g;
}

Glyph& GlyphOf(Font* font, char32_t ch) {
  auto found = font->glyphs.find(ch);
  if (found != font->glyphs.end()) return found->second;
  return font->glyphs.emplace(ch, RenderGlyph(*font, ch)).first->second;
}

const std::vector<uint32_t>& TintedPixels(Tinted* t, const std::vector<uint8_t>& coverage,
                                          uint32_t colour) {
  uint32_t rgb = colour & 0xFFFFFFu;
  if (t->pixels.size() != coverage.size() || t->rgb != rgb) {
    t->rgb = rgb;
    t->pixels.resize(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) t->pixels[i] = kit::CoveragePixel(rgb, coverage[i]);
  }
  return t->pixels;
}

// Lays a w x h map of premultiplied pixels over the target with its top-left at (x, y).
// Pixels of coverage 0 are 0 and leave the target as it is.
void BlendPixels(kit::Surface* target, const std::vector<uint32_t>& pixels, int w, int h, int x,
                 int y, const kit::BlendFactors& f) {
  kit::CopyRect r{x, y, 0, 0, w, h};
  if (!kit::ClipCopy(&r, target->width, target->height, w, h)) return;
  for (int j = 0; j < r.h; ++j) {
    kit::BlendSpan(target->Row(r.y + j) + r.x, pixels.data() + size_t(r.sy + j) * w + r.sx, r.w,
                   kit::SourceKind::kAlpha, f);
  }
}

// Draws a CP932 string with its top-left at (x, y): first every edge (when asked), then
// every glyph, so no edge covers a neighbouring glyph. Returns the rectangle it covers.
kit::PixelRect DrawString(kit::Surface* target, Font* font, int x, int y, const std::string& cp932,
                          uint32_t colour, bool edge, uint32_t edgeColour) {
  std::vector<std::pair<int, Glyph*>> placed;
  int pen = x;
  for (const kit::DecodedChar& dc : kit::DecodeCp932(cp932)) {
    if (!dc.valid || dc.codepoint < 0x20) continue;
    Glyph& g = GlyphOf(font, dc.codepoint);
    placed.emplace_back(pen + g.left, &g);
    pen += g.advance;
  }
  kit::BlendFactors f = kit::CurrentBlend(*target);
  if (edge) {
    for (auto& [gx, g] : placed) {
      if (g->edge.empty()) g->edge = GrowCoverage(*g);
      BlendPixels(target, TintedPixels(&g->rim, g->edge, edgeColour), g->width + 2,
                  g->height + 2, gx - 1, y - 1, f);
    }
  }
  kit::PixelRect covered;
  for (auto& [gx, g] : placed) {
    BlendPixels(target, TintedPixels(&g->body, g->coverage, colour), g->width, g->height, gx, y,
                f);
    int x1 = covered.Empty() ? gx - 1 : std::min(covered.x, gx - 1);
    int x2 = std::max(covered.x + covered.w, gx + g->width + 1);
    int h = std::max(covered.h, g->height + 2);
    covered = kit::PixelRect{x1, y - 1, x2 - x1, h};
  }
  return covered;
}

void TraceText(int x, int y, const std::string& fontName, const std::string& cp932) {
  if (!kit::Tracing()) return;
  kit::TraceLine("text " + kit::TraceTargetName(kit::CurrentTarget()) + " " + std::to_string(x) +
                 " " + std::to_string(y) + " " + fontName + " " + kit::TraceQuote(cp932));
}

int DrawWithFont(int x, int y, Font* font, const std::string& text, uint32_t colour, bool edge,
                 uint32_t edgeColour) {
  kit::Surface* target = kit::TargetSurface();
  if (!font || !target || !target->drawable) return -1;
  TraceText(x, y, font->traceName.empty() ? "default" : font->traceName, text);
  kit::AfterDraw(DrawString(target, font, x, y, text, colour, edge, edgeColour));
  return 0;
}

__attribute__((format(printf, 1, 0))) std::string FormatText(const char* format, va_list args) {
  if (!format) return "";
  char buffer[kTextLimit];
  int n = vsnprintf(buffer, sizeof(buffer), format, args);
  if (n < 0) return "";
  return std::string(buffer, std::min(size_t(n), sizeof(buffer) - 1));
}

}  // namespace

// ---- Inside the kit -------------------------------------------------------------------

namespace kit {

std::vector<DecodedChar> DecodeCp932(const std::string& bytes) {
  const std::vector<char32_t>& table = Cp932Table();
  std::vector<DecodedChar> out;
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = uint8_t(bytes[i]);
    DecodedChar dc;
    if (IsLeadByte(b) && i + 1 < bytes.size() && IsTrailByte(uint8_t(bytes[i + 1]))) {
      dc.byteCount = 2;
      dc.codepoint = table[b * 256 + uint8_t(bytes[i + 1])];
    } else {
      // A lead byte without its second byte stands alone and is not CP932.
      dc.byteCount = 1;
      dc.codepoint = IsLeadByte(b) ? 0 : table[b];
    }
    dc.valid = dc.codepoint != 0 || b == 0;
    out.push_back(dc);
    i += dc.byteCount;
  }
  return out;
}

bool FindDefaultFace(std::string* error) { return StartFonts(error); }

void ReleaseAllFonts() {
  TextState& t = Text();
  t.fonts.clear();
  t.fonts.resize(1);
  t.defaults.clear();
  t.defaultSize = 16;
  t.defaultType = 34;
}

std::string TraceFontName(int font) {
  Font* f = FindFont(font);
  if (!f || f->traceName.empty()) return "default";
  return f->traceName;
}

}  // namespace kit

// ---- The kit's text calls -------------------------------------------------------------

int CreateFont(const char* face, int size, int thickness, int type, int charSet, int edgeSize,
               int italic, int handle) {
  return kit::NoThrow(-1, [&] {
    if (!StartFonts(nullptr)) return -1;
    std::string path = face ? FindFaceFile(face) : "";
    if (path.empty()) path = Text().facePath;
    auto font = OpenFont(path, size, thickness, type, italic);
    if (!font) return -1;
    Text().fonts.push_back(std::move(font));
    return int(Text().fonts.size()) - 1;
  });
}

int NameFont(int font, const char* traceName) {
  Font* f = FindFont(font);
  if (!f || !traceName) return -1;
  f->traceName = traceName;
  return 0;
}

int DeleteFont(int font) {
  if (!FindFont(font)) return -1;
  Text().fonts[font].reset();
  return 0;
}

int SetDefaultFontSize(int size) {
  if (size <= 0) return -1;
  Text().defaultSize = size;
  return 0;
}

int SetDefaultFontType(int type) {
  Text().defaultType = type;
  return 0;
}

int DrawTextWithFont(int x, int y, uint32_t colour, int font, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  Font* f = FindFont(font);
  return DrawWithFont(x, y, f, text, colour, f && f->edged, 0);
}

int DrawText(int x, int y, uint32_t colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  Font* f = DefaultFont();
  return DrawWithFont(x, y, f, text, colour, f && f->edged, 0);
}

int DrawTextWithEdge(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour) {
  return DrawWithFont(x, y, DefaultFont(), text ? text : "", colour, true, edgeColour);
}
