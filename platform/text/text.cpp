// Text: fonts over SDL2_ttf, glyph caching and the kit's text calls
// (CreateFont, DrawTextWithFont, DrawText, DrawTextWithEdge and the default font).
//
// The face is the Japanese Gothic one that font_lookup.cpp finds, its file read once by
// face_file.cpp; InitKit fails when there is none (FindDefaultFace). Strings arrive as
// CP932 and are decoded by cp932.cpp; bytes that are not CP932 draw nothing. A glyph's
// coverage (and, for edged fonts, its coverage grown by one pixel for the black edge) is
// rendered once per font and character and blended like any other premultiplied source,
// so text drawn into a transparent surface and then onto the screen looks like text drawn
// onto the screen directly.
#include "platform/text/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/cp932_bytes.h"
#include "platform/files/streams.h"
#include "platform/kit.h"
#include "platform/playback/trace.h"
#include "platform/raster/raster_blend.h"
#include "platform/raster/screen_changes.h"
#include "platform/raster/surface.h"

namespace {

constexpr int kBoldThickness = 7;
constexpr size_t kTextLimit = 4096;  // bytes of one formatted text, the rest is cut

// ---- Fonts ----------------------------------------------------------------------------

// A coverage map as a picture of premultiplied pixels of one colour, kept until another
// colour is drawn, so that a glyph is laid over the target like any picture. A draw that
// waits keeps the picture it was asked with.
struct Tinted {
  uint32_t rgb = 0;
  std::shared_ptr<kit::Surface> picture;
};

struct Glyph {
  int left = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;  // width x height
  std::vector<uint8_t> edge;      // (width + 2) x (height + 2), one pixel around
  Tinted body, rim;               // coverage and edge in the colours last drawn
};

// A font is opened when its first glyph is drawn: a player opens five at start-up, each
// of which reads the face's tables anew, and the first frame needs none of them.
struct Font {
  kit::FaceBytes face;  // the face file's bytes, mapped once
  int size = 0, style = 0;
  TTF_Font* ttf = nullptr;   // once opened
  bool tried = false;        // opening was tried; ttf stays null when it failed
  bool edged = false;
  std::string traceName;
  std::unordered_map<char32_t, Glyph> glyphs;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
};

struct TextState {
  std::string facePath;                          // the default face's file
  kit::FaceBytes face;                           // and its bytes, kept for every later run
  std::vector<std::unique_ptr<Font>> fonts{1};   // handle i in slot i; slot 0 unused
  std::map<std::pair<int, int>, std::unique_ptr<Font>> defaults;  // by (size, type)
  int defaultSize = 16;
  int defaultType = kFontAntialiased;
};
TextState& Text() {
  static TextState state;
  return state;
}

// ---- Face files -----------------------------------------------------------------------

// Characters the text needs of a face: kana, kanji and the click-wait mark.
constexpr char32_t kNeededCharacters[] = {U'あ', U'漢', U'▲'};

// The face in bytes at one size, for SDL_ttf, which reads it from memory; null when the
// bytes are no face it can use.
TTF_Font* OpenFaceBytes(std::string_view bytes, int size) {
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  return memory ? TTF_OpenFontRW(memory, 1, size) : nullptr;
}

bool StartRenderer(std::string* error) {
  if (TTF_WasInit() || TTF_Init() == 0) return true;
  if (error) *error = std::string("the font renderer did not start: ") + TTF_GetError();
  return false;
}

// Whether the face opens and draws every character the text needs.
bool BytesServeText(std::string_view bytes) {
  if (!StartRenderer(nullptr)) return false;
  TTF_Font* font = OpenFaceBytes(bytes, 16);
  bool serves = font != nullptr;
  for (char32_t ch : kNeededCharacters) {
    serves = serves && TTF_GlyphIsProvided32(font, Uint32(ch)) != 0;
  }
  if (font) TTF_CloseFont(font);
  return serves;
}

// The face is looked up (or remembered), read once and checked: it must open and draw
// the text's characters, or the player has no face.
bool StartFonts(std::string* error, bool remember) {
  TextState& t = Text();
  if (!t.face) {
    if (!StartRenderer(error)) return false;
    std::string checked;  // the file whose bytes t.face holds
    auto serves = [&t, &checked](const std::string& path) {
      checked = path;
      t.face = kit::MapFaceBytes(path);
      if (t.face && !BytesServeText(*t.face)) t.face.reset();
      return t.face != nullptr;
    };
    t.facePath = kit::FindGothicFace(remember, serves);
    if (t.facePath.empty() || (checked != t.facePath && !serves(t.facePath))) t.face.reset();
  }
  if (!t.face) {
    if (error) *error = kit::MissingGothicFace();
    return false;
  }
  return true;
}

std::unique_ptr<Font> MakeFont(kit::FaceBytes face, int size, int thickness, int type,
                               int italic) {
  if (size <= 0 || !face || !StartFonts(nullptr, false)) return nullptr;
  auto font = std::make_unique<Font>();
  font->face = std::move(face);
  font->size = size;
  font->style = (thickness >= kBoldThickness ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  font->edged = type == kFontEdged;
  return font;
}

// The font's face, opened at its first use; null when it cannot be opened (nothing drawn).
TTF_Font* Opened(Font& font) {
  if (!font.tried) {
    font.tried = true;
    font.ttf = OpenFaceBytes(*font.face, font.size);
    if (font.ttf) {
      TTF_SetFontStyle(font.ttf, font.style);
      TTF_SetFontKerning(font.ttf, 0);
    }
  }
  return font.ttf;
}

Font* DefaultFont() {
  TextState& t = Text();
  auto key = std::make_pair(t.defaultSize, t.defaultType);
  auto& slot = t.defaults[key];
  if (!slot && StartFonts(nullptr, false)) {
    slot = MakeFont(t.face, t.defaultSize, 4, t.defaultType, 0);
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

Glyph RenderGlyph(Font& font, char32_t ch) {
  Glyph g;
  TTF_Font* ttf = Opened(font);
  if (!ttf) return g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(ttf, Uint32(ch), &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = advance;
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(ttf, Uint32(ch), SDL_Color{255, 255, 255, 255});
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

// The w x h coverage map in the colour, as a picture.
std::shared_ptr<kit::Surface> TintedPicture(Tinted* t, const std::vector<uint8_t>& coverage,
                                            int w, int h, uint32_t colour) {
  uint32_t rgb = colour & 0xFFFFFFu;
  if (!t->picture || t->rgb != rgb) {
    auto picture = std::make_shared<kit::Surface>();
    picture->width = w;
    picture->height = h;
    picture->hasAlpha = true;
    picture->pixels.resize(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) picture->pixels[i] = kit::CoveragePixel(rgb, coverage[i]);
    t->rgb = rgb;
    t->picture = std::move(picture);
  }
  return t->picture;
}

// Lays a tinted glyph over the target with its top-left at (x, y). Pixels of coverage 0
// are 0 and leave the target as it is.
void DrawTinted(kit::Surface* target, std::shared_ptr<kit::Surface> picture, int x, int y,
                const kit::BlendFactors& f) {
  kit::CopyRect r{x, y, 0, 0, picture->width, picture->height};
  if (!kit::ClipCopy(&r, target->width, target->height, picture->width, picture->height)) return;
  const kit::Surface* source = picture.get();
  kit::DrawOrHoldBack({target, source, r, kit::SourceKind::kAlpha, f, false, std::move(picture)});
}

// Draws a CP932 string with its top-left at (x, y): first every edge (when asked), then
// every glyph, so no edge covers a neighbouring glyph. Returns the rectangle it covers.
kit::PixelRect DrawString(kit::Surface* target, Font* font, int x, int y, const std::string& cp932,
                          uint32_t colour, bool edge, uint32_t edgeColour) {
  std::vector<std::pair<int, Glyph*>> placed;
  int pen = x;
  for (const kit::DecodedChar& dc : kit::DecodeCp932(cp932)) {
    if (!dc.valid || dc.codepoint < 0x20) continue;
    bool userDefined = IsUserDefinedCodePoint(dc.codepoint);
    Glyph& g = GlyphOf(font, userDefined ? kMissingCharacterMark : dc.codepoint);
    placed.emplace_back(pen + g.left, &g);
    pen += g.advance;
  }
  kit::BlendFactors f = kit::CurrentBlend(*target);
  if (edge) {
    for (auto& [gx, g] : placed) {
      if (g->edge.empty()) g->edge = GrowCoverage(*g);
      DrawTinted(target, TintedPicture(&g->rim, g->edge, g->width + 2, g->height + 2, edgeColour),
                 gx - 1, y - 1, f);
    }
  }
  kit::PixelRect covered;
  for (auto& [gx, g] : placed) {
    DrawTinted(target, TintedPicture(&g->body, g->coverage, g->width, g->height, colour), gx, y, f);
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
  kit::Surface* target = kit::DrawableTargetAsIs();
  if (!font || !target) return -1;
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

bool FindDefaultFace(std::string* error, bool remember) { return StartFonts(error, remember); }

bool FaceServesText(const std::string& path) {
  auto bytes = kit::MapFaceBytes(path);
  return bytes && BytesServeText(*bytes);
}

void ReleaseAllFonts() {
  TextState& t = Text();
  t.fonts.clear();
  t.fonts.resize(1);
  t.defaults.clear();
  t.defaultSize = 16;
  t.defaultType = kFontAntialiased;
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
    if (!StartFonts(nullptr, false)) return -1;
    std::string path = face ? kit::FindFaceFile({face}) : "";
    auto bytes = path.empty() ? nullptr : kit::MapFaceBytes(path);
    auto font = MakeFont(bytes ? bytes : Text().face, size, thickness, type, italic);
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
