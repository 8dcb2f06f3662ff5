// Pictures and drawing. Every frame is drawn in software into a 640 x 480
// buffer of our own, mostly by our own drawing (canvas.h) and otherwise by
// SDL's software renderer over the same buffer; the frame is scaled into the
// window at the flip.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/canvas.h"
#include "platform/internal.h"

namespace platform {
namespace {

// A cut turned (or scaled and turned) as SDL's renderer turns it, kept for
// the next draws at the same angle and size.
struct Turned {
  bool kept = false;    // met a second time: turned once more, then kept
  bool usable = false;  // false: left to SDL
  canvas::Point corner;  // of the pixels, from the copy's destination corner
  canvas::Pixels pixels;
};

struct TurnKey {
  int x, y, w, h;
  uint64_t angle, scale;
  bool operator<(const TurnKey& o) const {
    return std::tie(x, y, w, h, angle, scale) < std::tie(o.x, o.y, o.w, o.h, o.angle, o.scale);
  }
};

// Bytes of turned cuts kept over all sheets; past it they are all made again
// as drawn.
constexpr size_t MaxTurnedBytes = size_t{64} << 20;
size_t TurnedBytesAll = 0;

// A sheet's file decoded: 0xAARRGGBB, the transparent colour with alpha 0
// and every other pixel opaque, as the textures SDL draws from hold them.
struct Decoded {
  std::vector<uint32_t> argb;
  std::string refused;  // why not, when it did not decode
};

// A decoded sheet, shared by its cuts, so deleting either never breaks the
// other. Its pixels are drawn straight into the frame; SDL gets a texture of
// them only for the draws it does itself (stretched or mirrored pictures).
struct Picture {
  std::map<TurnKey, Turned> turned;
  size_t turnedBytes = 0;  // its share of TurnedBytesAll
  std::string file;  // decoded from when first drawn, if loaded while not drawing
  bool keyed = false;
  uint32_t key = 0;  // the transparent colour when the file was loaded
  bool decoded = false, failed = false;
  // Loaded while drawing: decoded on a thread of its own from the load on,
  // so that a screen's pictures decode side by side while it starts.
  std::future<Decoded> decoding;
  canvas::Pixels pixels;
  SDL_Texture* texture = nullptr;

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    ForgetTurned();
    if (texture && S().initialised) SDL_DestroyTexture(texture);
  }
  void KeepTurned(size_t bytes) {
    turnedBytes += bytes;
    TurnedBytesAll += bytes;
  }
  void ForgetTurned() {
    turned.clear();
    TurnedBytesAll -= turnedBytes;
    turnedBytes = 0;
  }
};

// A picture: a rectangle of a sheet.
struct Graph {
  std::shared_ptr<Picture> picture;
  SDL_Rect rect;
  int sheetWidth, sheetHeight;
  // No pixel of the transparent colour: drawn unblended it can be copied
  // straight, which the software renderer does several times faster.
  // Worked out when first drawn (-1 until then).
  int opaque = -1;
};

std::unordered_map<int, Graph>& Graphs() {
  static std::unordered_map<int, Graph> graphs;
  return graphs;
}

// Handle numbers are never reused, so a stale handle can never name a new picture.
int NextHandle = 1;

Graph* Find(int handle) {
  if (handle <= 0) return nullptr;
  auto it = Graphs().find(handle);
  return it == Graphs().end() ? nullptr : &it->second;
}

int AddGraph(Graph g) {
  const int handle = NextHandle++;
  Graphs().emplace(handle, std::move(g));
  return handle;
}

uint8_t ClampParam(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Sets the texture's blend for the current blend mode; false when nothing
// would show. An opaque picture drawn unblended and unturned is copied.
bool ApplyTextureBlend(SDL_Texture* texture, bool opaqueCopy = false) {
  const State& s = S();
  if (opaqueCopy && s.blendMode != DX_BLENDMODE_ALPHA && s.blendMode != DX_BLENDMODE_ADD) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
  }
  switch (s.blendMode) {
    case DX_BLENDMODE_ALPHA:
      if (s.blendParam <= 0) return false;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(texture, ClampParam(s.blendParam));
      return true;
    case DX_BLENDMODE_ADD:
      if (s.blendParam <= 0) return false;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
      SDL_SetTextureAlphaMod(texture, ClampParam(s.blendParam));
      return true;
    default:
      // No blending: the colour key still holds, through the alpha channel.
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(texture, 255);
      return true;
  }
}

bool ApplyDrawColour(unsigned int colour) {
  const State& s = S();
  const uint8_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  switch (s.blendMode) {
    case DX_BLENDMODE_ALPHA:
      if (s.blendParam <= 0) return false;
      SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(s.renderer, r, g, b, ClampParam(s.blendParam));
      return true;
    case DX_BLENDMODE_ADD:
      if (s.blendParam <= 0) return false;
      SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_ADD);
      SDL_SetRenderDrawColor(s.renderer, r, g, b, ClampParam(s.blendParam));
      return true;
    default:
      SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(s.renderer, r, g, b, 255);
      return true;
  }
}

// Counts the call; true when it should be rasterised.
bool BeginDraw() {
  State& s = S();
  s.drawCalls += 1;
  if (!s.initialised || !s.rasterize || !s.renderer) return false;
  s.rasterizedDraws += 1;
  return true;
}

// SDL makes the surface a BMP header declares before it reads a pixel, so a
// file of a few bytes could ask for gigabytes: the header is checked first.
// The largest sheet of the game is 1600 x 1229; these limits leave a wide margin.
constexpr int64_t MaxPictureSide = 8192;
constexpr int64_t MaxPicturePixels = 4096 * 4096;

// Why the BMP in rw is not to be loaded, or empty when its header is sane.
// Leaves rw at its start.
std::string CheckBmpHeader(SDL_RWops* rw, int* sheetWidth, int* sheetHeight) {
  const Sint64 fileSize = SDL_RWsize(rw);
  uint8_t h[34] = {};
  const size_t got = SDL_RWread(rw, h, 1, sizeof h);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  auto u16 = [&h](int at) { return static_cast<uint32_t>(h[at] | (h[at + 1] << 8)); };
  auto u32 = [&](int at) { return u16(at) | (u16(at + 2) << 16); };
  if (got < 2 || h[0] != 'B' || h[1] != 'M') return "not a BMP picture";
  if (got < 26) return "shorter than a BMP header";
  const int64_t dataOffset = u32(10);
  int64_t width, height;
  uint32_t bits = 0, compression = 0;
  if (u32(14) == 12) {  // the old OS/2 header: 16-bit sizes
    width = u16(18);
    height = u16(20);
    bits = u16(24);
  } else {
    if (got < 34) return "shorter than a BMP header";
    width = static_cast<int32_t>(u32(18));
    height = static_cast<int32_t>(u32(22));
    bits = u16(28);
    compression = u32(30);
  }
  if (height < 0) height = -height;  // rows stored from the top
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) return "declares " + size;
  if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
    return "declares " + size + ", more than a picture of this game may have (8192 a side, " +
           std::to_string(MaxPicturePixels) + " in all)";
  // Rows that are not run-length coded must all be in the file, as SDL reads
  // them; a run-length picture is only held to the limits.
  const bool runLength = compression == 1 || compression == 2;
  if (!runLength && bits >= 1 && bits <= 32 && fileSize >= 0) {
    const int64_t row = (width * bits + 31) / 32 * 4;
    if (dataOffset + row * height > fileSize)
      return "declares " + size + ", more than its " + std::to_string(fileSize) + " bytes hold";
  }
  *sheetWidth = static_cast<int>(width);
  *sheetHeight = static_cast<int>(height);
  return {};
}

// The pixels of a sheet's file, decoded by a call that touches nothing
// shared, so sheets can be decoded on threads of their own.
Decoded DecodeFile(const std::string& file, int width, int height, bool keyed, uint32_t key) {
  Decoded out;
  SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
  if (!loaded) {
    out.refused = SDL_GetError();
    return out;
  }
  const int w = loaded->w, h = loaded->h;
  if (w != width || h != height) {
    SDL_FreeSurface(loaded);
    out.refused = "its pixels are not the size its header declares";
    return out;
  }
  std::vector<uint32_t>& argb = out.argb;
  argb.resize(static_cast<size_t>(w) * h);
  // Straight into our own buffer; a palette picture goes through SDL's own conversion.
  bool converted = false;
  if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
    converted = SDL_ConvertPixels(w, h, loaded->format->format, loaded->pixels, loaded->pitch,
                                  SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
  }
  if (!converted) {
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (surface) {
      SDL_LockSurface(surface);
      for (int y = 0; y < h; ++y)
        std::memcpy(argb.data() + static_cast<size_t>(y) * w,
                    static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(w) * 4);
      SDL_UnlockSurface(surface);
      SDL_FreeSurface(surface);
      converted = true;
    }
  }
  SDL_FreeSurface(loaded);
  if (!converted) {
    out.argb = {};
    out.refused = "its pixels cannot be converted";
    return out;
  }
  for (uint32_t& px : argb) {
    const uint32_t rgb = px & 0xFFFFFF;
    px = keyed && rgb == key ? rgb : (rgb | 0xFF000000u);
  }
  return out;
}

// The picture's pixels, decoding them (or waiting for their decoding) if
// not yet done. False (said once on standard error) when it does not decode.
bool Decode(Picture& p) {
  if (p.decoded) return true;
  Decoded d;
  if (p.decoding.valid()) {
    d = p.decoding.get();
  } else {
    if (p.failed) return false;
    d = DecodeFile(p.file, p.pixels.width, p.pixels.height, p.keyed, p.key);
  }
  if (!d.refused.empty()) {
    p.failed = true;
    SayFileRefused(p.file, d.refused);
    return false;
  }
  p.pixels.argb = std::move(d.argb);
  p.decoded = true;
  p.failed = false;
  return true;
}

// The picture's texture, for the draws SDL does itself.
SDL_Texture* Texture(Picture& p) {
  if (!p.texture) {
    const int w = p.pixels.width, h = p.pixels.height;
    p.texture = SDL_CreateTexture(S().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!p.texture) return nullptr;
    SDL_UpdateTexture(p.texture, nullptr, p.pixels.argb.data(), w * 4);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  }
  return p.texture;
}

bool InsideSheet(const Graph& g) {
  return g.rect.x >= 0 && g.rect.y >= 0 && g.rect.x + g.rect.w <= g.sheetWidth &&
         g.rect.y + g.rect.h <= g.sheetHeight;
}

// The picture decoded and its opacity known; false when it cannot be drawn.
bool Ready(Graph& g) {
  if (!Decode(*g.picture)) return false;
  if (g.opaque < 0) {
    // A cut reaching past its sheet shows nothing there: not a straight copy.
    const canvas::Rect r{g.rect.x, g.rect.y, g.rect.w, g.rect.h};
    g.opaque = InsideSheet(g) && g.picture->pixels.Opaque(r) ? 1 : 0;
  }
  return true;
}

// The cut turned as SDL turns it for a draw w x h at degrees; null when the
// draw is left to SDL. Angles that change at every frame would fill memory
// with pictures drawn once, so a turn is kept only when met a second time;
// before that it is made afresh in a scratch picture.
Turned* TurnedCut(Graph& g, double scale, double angle, float w, float h, double degrees) {
  Picture& p = *g.picture;
  uint64_t angleBits, scaleBits;
  std::memcpy(&angleBits, &angle, sizeof angle);
  std::memcpy(&scaleBits, &scale, sizeof scale);
  const TurnKey key{g.rect.x, g.rect.y, g.rect.w, g.rect.h, angleBits, scaleBits};
  auto found = p.turned.find(key);
  if (found != p.turned.end() && found->second.kept) return found->second.usable ? &found->second : nullptr;
  static Turned scratch;
  Turned* t = &scratch;
  if (found == p.turned.end()) {
    if (TurnedBytesAll > MaxTurnedBytes)
      for (auto& entry : Graphs())
        if (entry.second.picture) entry.second.picture->ForgetTurned();
    p.turned[key];
    p.KeepTurned(sizeof(TurnKey) + sizeof(Turned) + 64);
  } else {
    t = &found->second;
    t->kept = true;
  }
  const canvas::Rect cut{g.rect.x, g.rect.y, g.rect.w, g.rect.h};
  t->usable = canvas::TurnLikeSdl(p.pixels, cut, w, h, degrees, &t->pixels, &t->corner);
  if (t != &scratch) p.KeepTurned(t->pixels.argb.size() * 8);
  return t->usable ? t : nullptr;
}

// Our own drawing goes straight into the frame; SDL's queued draws come first.
bool OwnDrawing() { return !S().sdlDrawingOnly; }

canvas::Frame RawFrame() {
  State& s = S();
  SDL_RenderFlush(s.renderer);
  return canvas::Frame{static_cast<uint32_t*>(s.frame->pixels), ScreenWidth, ScreenHeight, s.frame->pitch / 4};
}

// The clear put off is done where nothing opaque has covered the frame since.
void SettleFrame() {
  State& s = S();
  if (!s.clearPending) return;
  s.clearPending = false;
  const canvas::Frame frame = RawFrame();
  for (int y = 0; y < ScreenHeight; ++y)
    canvas::FillRect(frame, canvas::Rect{s.coveredTo[y], y, ScreenWidth - s.coveredTo[y], 1}, canvas::Blend::Copy, 0,
                     255);
}

canvas::Frame OwnFrame() {
  SettleFrame();
  return RawFrame();
}

// The frame for a draw that sets every pixel of the rectangle x, y, w, h
// (clipped to the screen) to an opaque one: while a clear is put off, a draw
// that extends the rows' covered parts leaves it put off. The background of a
// stage drawn from the left over a clear is not filled with black first.
canvas::Frame OwnFrameCovering(int x, int y, int w, int h) {
  State& s = S();
  if (s.clearPending) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, ScreenWidth);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, ScreenHeight);
    bool extends = x0 < x1 && y0 < y1;
    for (int row = y0; row < y1 && extends; ++row) extends = x0 <= s.coveredTo[row];
    if (!extends) return OwnFrame();
    for (int row = y0; row < y1; ++row) s.coveredTo[row] = std::max(s.coveredTo[row], x1);
  }
  return RawFrame();
}

// The frame for an unturned, unscaled copy of g with its corner at (x, y).
canvas::Frame OwnFrameFor(const Graph& g, canvas::Blend blend, int alpha, int x, int y) {
  return canvas::Copies(blend, alpha) && g.opaque == 1 ? OwnFrameCovering(x, y, g.rect.w, g.rect.h) : OwnFrame();
}

// The blend of the current mode for our own drawing; false when nothing would show.
bool OwnBlend(canvas::Blend* blend, int* alpha) {
  const State& s = S();
  switch (s.blendMode) {
    case DX_BLENDMODE_ALPHA:
    case DX_BLENDMODE_ADD:
      if (s.blendParam <= 0) return false;
      *blend = s.blendMode == DX_BLENDMODE_ADD ? canvas::Blend::Add : canvas::Blend::Alpha;
      *alpha = ClampParam(s.blendParam);
      return true;
    default:
      // No blending: the colour key still holds.
      *blend = canvas::Blend::Alpha;
      *alpha = 255;
      return true;
  }
}

std::vector<uint32_t> ReadFrame(const uint32_t* pixels, int pitch) {
  std::vector<uint32_t> out(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      out[static_cast<size_t>(y) * ScreenWidth + x] = pixels[static_cast<size_t>(y) * pitch + x] & 0xFFFFFF;
  return out;
}

}  // namespace

bool CreateFrames() {
  State& s = S();
  for (auto& b : s.frameBuffers) b.assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0xFF000000u);
  s.frontBuffer = 1;
  s.clearPending = false;
  s.frame = SDL_CreateRGBSurfaceWithFormatFrom(s.frameBuffers[0].data(), ScreenWidth, ScreenHeight, 32,
                                               ScreenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s.frame) return false;
  s.renderer = SDL_CreateSoftwareRenderer(s.frame);
  if (!s.renderer) {
    SDL_FreeSurface(s.frame);
    s.frame = nullptr;
    return false;
  }
  return true;
}

void DestroyFrames() {
  State& s = S();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.frame) SDL_FreeSurface(s.frame);
  s.renderer = nullptr;
  s.frame = nullptr;
}

// The two buffers change places, as a flip of a double-buffered screen does:
// SDL's renderer reads the surface's pixel pointer at every draw.
void KeepPresentedFrame() {
  State& s = S();
  SettleFrame();
  SDL_RenderFlush(s.renderer);
  s.frontBuffer ^= 1;
  s.frame->pixels = s.frameBuffers[s.frontBuffer ^ 1].data();
}

void ClearFrame() {
  State& s = S();
  if (OwnDrawing()) {
    s.clearPending = true;
    std::fill(std::begin(s.coveredTo), std::end(s.coveredTo), 0);
    return;
  }
  s.clearPending = false;
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
}

const uint32_t* PresentedFrame() { return S().frameBuffers[S().frontBuffer].data(); }

void DestroyAllGraphs() { Graphs().clear(); }

}  // namespace platform

using platform::S;

int SetTransColor(int r, int g, int b) {
  auto& s = S();
  s.transR = platform::ClampParam(r);
  s.transG = platform::ClampParam(g);
  s.transB = platform::ClampParam(b);
  s.transSet = true;
  return 0;
}

// A picture that cannot be loaded gives -1, as a missing one does; one that
// exists but is refused by its header is also named on standard error, and
// one whose pixels do not decode is named when first drawn (it draws
// nothing). The header is read at once; while drawing, the pixels are
// decoded on a thread of their own from the load on, otherwise when first
// drawn.
int LoadGraph(const char* fileName, int) {
  auto& s = S();
  if (!s.initialised || !fileName) return -1;
  SDL_RWops* rw = SDL_RWFromFile(fileName, "rb");
  if (!rw) return -1;
  int w = 0, h = 0;
  const std::string refused = platform::CheckBmpHeader(rw, &w, &h);
  SDL_RWclose(rw);
  if (!refused.empty()) {
    platform::SayFileRefused(fileName, refused);
    return -1;
  }
  auto picture = std::make_shared<platform::Picture>();
  picture->file = fileName;
  picture->keyed = s.transSet;
  picture->key = (uint32_t{s.transR} << 16) | (uint32_t{s.transG} << 8) | s.transB;
  picture->pixels.width = w;
  picture->pixels.height = h;
  // Kept to its size only: never decoded, it draws nothing.
  if (!s.picturePixels) picture->failed = true;
  else if (s.rasterize)
    picture->decoding = std::async(std::launch::async, [file = picture->file, w, h, keyed = picture->keyed,
                                                        key = picture->key] {
      platform::Decoded decoded = platform::DecodeFile(file, w, h, keyed, key);
      // SDL keeps an error buffer for each thread that loads; this thread is not SDL's own, so it frees it.
      SDL_TLSCleanup();
      return decoded;
    });
  return platform::AddGraph(platform::Graph{std::move(picture), SDL_Rect{0, 0, w, h}, w, h});
}

int DerivationGraph(int srcX, int srcY, int width, int height, int srcGraphHandle) {
  const platform::Graph* src = platform::Find(srcGraphHandle);
  if (!src || width <= 0 || height <= 0) return -1;
  platform::Graph g = *src;
  g.rect = SDL_Rect{src->rect.x + srcX, src->rect.y + srcY, width, height};
  g.opaque = -1;
  return platform::AddGraph(std::move(g));
}

int LoadDivGraph(const char* fileName, int allNum, int xNum, int, int xSize, int ySize,
                 int* handleBuf, int) {
  if (!handleBuf || allNum <= 0) return -1;
  const int sheet = LoadGraph(fileName);
  if (sheet < 0 || xNum <= 0) {
    for (int i = 0; i < allNum; ++i) handleBuf[i] = -1;
    if (sheet > 0) DeleteGraph(sheet);
    return -1;
  }
  for (int i = 0; i < allNum; ++i)
    handleBuf[i] = DerivationGraph((i % xNum) * xSize, (i / xNum) * ySize, xSize, ySize, sheet);
  DeleteGraph(sheet);
  return 0;
}

int DeleteGraph(int handle, int) {
  if (handle <= 0) return -1;
  return platform::Graphs().erase(handle) ? 0 : -1;
}

int InitGraph(int) {
  platform::DestroyAllGraphs();
  return 0;
}

int GetGraphSize(int handle, int* width, int* height) {
  const platform::Graph* g = platform::Find(handle);
  if (!g) return -1;
  if (width) *width = g->rect.w;
  if (height) *height = g->rect.h;
  return 0;
}

int SetDrawBlendMode(int mode, int param) {
  auto& s = S();
  s.blendMode = (mode == DX_BLENDMODE_ALPHA || mode == DX_BLENDMODE_ADD) ? mode : DX_BLENDMODE_NOBLEND;
  s.blendParam = param;
  return 0;
}

unsigned int GetColor(int r, int g, int b) {
  return (static_cast<unsigned>(platform::ClampParam(r)) << 16) |
         (static_cast<unsigned>(platform::ClampParam(g)) << 8) | platform::ClampParam(b);
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  if (!platform::BeginDraw()) return 0;
  if (x2 <= x1 || y2 <= y1) return 0;
  if (fill && platform::OwnDrawing()) {
    platform::canvas::Blend blend;
    int alpha = 0;
    if (!platform::OwnBlend(&blend, &alpha)) return 0;
    platform::canvas::FillRect(platform::OwnFrame(), platform::canvas::Rect{x1, y1, x2 - x1, y2 - y1}, blend, color,
                               alpha);
    S().ownDraws += 1;
    return 0;
  }
  if (!platform::ApplyDrawColour(color)) return 0;
  SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
  platform::SettleFrame();
  if (fill) SDL_RenderFillRect(S().renderer, &r);
  else SDL_RenderDrawRect(S().renderer, &r);
  return 0;
}

int DrawCircle(int x, int y, int r, unsigned int color, int fill) {
  if (!platform::BeginDraw()) return 0;
  if (r <= 0 || !platform::ApplyDrawColour(color)) return 0;
  // The pixels strictly inside the radius, as spans of whole rows, clipped to the screen.
  std::vector<SDL_Rect> spans;
  const int64_t rr = static_cast<int64_t>(r) * r;
  const int top = std::max(0, y - r + 1), bottom = std::min(platform::ScreenHeight - 1, y + r - 1);
  for (int py = top; py <= bottom; ++py) {
    const int64_t dy = py - y;
    const int64_t room = rr - dy * dy;  // dx * dx must stay below this
    if (room <= 0) continue;
    int64_t dx = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
    while (dx * dx >= room) --dx;
    while ((dx + 1) * (dx + 1) < room) ++dx;
    int64_t left = x - dx, right = x + dx;
    if (right < 0 || left >= platform::ScreenWidth) continue;
    if (fill) {
      left = std::max<int64_t>(left, 0);
      right = std::min<int64_t>(right, platform::ScreenWidth - 1);
      spans.push_back(SDL_Rect{static_cast<int>(left), py, static_cast<int>(right - left + 1), 1});
    } else {
      spans.push_back(SDL_Rect{static_cast<int>(left), py, 1, 1});
      spans.push_back(SDL_Rect{static_cast<int>(right), py, 1, 1});
    }
  }
  if (spans.empty()) return 0;
  if (platform::OwnDrawing()) {
    platform::canvas::Blend blend;
    int alpha = 0;
    if (!platform::OwnBlend(&blend, &alpha)) return 0;
    const platform::canvas::Frame frame = platform::OwnFrame();
    for (const SDL_Rect& span : spans)
      platform::canvas::FillRect(frame, platform::canvas::Rect{span.x, span.y, span.w, span.h}, blend, color, alpha);
    S().ownDraws += 1;
    return 0;
  }
  platform::SettleFrame();
  SDL_RenderFillRects(S().renderer, spans.data(), static_cast<int>(spans.size()));
  return 0;
}

int DrawGraph(int x, int y, int handle, int) {
  if (!platform::BeginDraw()) return 0;
  platform::Graph* g = platform::Find(handle);
  if (!g || !platform::Ready(*g)) return 0;
  if (platform::OwnDrawing() && platform::InsideSheet(*g)) {
    platform::canvas::Blend blend;
    int alpha = 0;
    if (!platform::OwnBlend(&blend, &alpha)) return 0;
    const platform::canvas::Rect src{g->rect.x, g->rect.y, g->rect.w, g->rect.h};
    platform::canvas::CopyRect(platform::OwnFrameFor(*g, blend, alpha, x, y), g->picture->pixels, src, x, y, blend,
                               alpha, g->opaque == 1);
    S().ownDraws += 1;
    return 0;
  }
  SDL_Texture* texture = platform::Texture(*g->picture);
  if (!texture || !platform::ApplyTextureBlend(texture, g->opaque == 1)) return 0;
  SDL_Rect dst{x, y, g->rect.w, g->rect.h};
  platform::SettleFrame();
  SDL_RenderCopy(S().renderer, texture, &g->rect, &dst);
  return 0;
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int, int turnFlag) {
  if (!platform::BeginDraw()) return 0;
  platform::Graph* g = platform::Find(handle);
  const bool straight = angle == 0.0 && !turnFlag;
  if (!g || !(scale > 0.0) || !platform::Ready(*g)) return 0;
  const bool opaqueCopy = g->opaque == 1 && straight;
  if (platform::OwnDrawing() && straight && scale == 1.0 && platform::InsideSheet(*g) &&
      !(opaqueCopy && S().blendMode == DX_BLENDMODE_NOBLEND)) {
    // Unturned and unscaled SDL blits the picture itself, blended, at its
    // corner truncated toward zero.
    platform::canvas::Blend blend;
    int alpha = 0;
    if (!platform::OwnBlend(&blend, &alpha)) return 0;
    const float w = static_cast<float>(g->rect.w), h = static_cast<float>(g->rect.h);
    const int left = static_cast<int>(static_cast<float>(x) - w / 2.0f);
    const int top = static_cast<int>(static_cast<float>(y) - h / 2.0f);
    const platform::canvas::Rect src{g->rect.x, g->rect.y, g->rect.w, g->rect.h};
    platform::canvas::CopyRect(platform::OwnFrameFor(*g, blend, alpha, left, top), g->picture->pixels, src, left,
                               top, blend, alpha, g->opaque == 1);
    S().ownDraws += 1;
    return 0;
  }
  const float w = static_cast<float>(g->rect.w * scale);
  const float h = static_cast<float>(g->rect.h * scale);
  SDL_FRect dst{static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, w, h};
  const double degrees = angle * 180.0 / M_PI;
  if (platform::OwnDrawing() && !straight && !turnFlag && platform::InsideSheet(*g)) {
    platform::canvas::Blend blend;
    int alpha = 0;
    if (!platform::OwnBlend(&blend, &alpha)) return 0;
    platform::Turned* cut = platform::TurnedCut(*g, scale, angle, w, h, degrees);
    if (cut) {
      // SDL's renderer truncates the destination corner, then places the turned picture from it.
      const int left = static_cast<int>(dst.x) + cut->corner.x, top = static_cast<int>(dst.y) + cut->corner.y;
      platform::canvas::Pixels& pixels = cut->pixels;
      const platform::canvas::Rect all{0, 0, pixels.width, pixels.height};
      if (all.w > 0) platform::canvas::CopyRect(platform::OwnFrame(), pixels, all, left, top, blend, alpha, false);
      S().ownDraws += 1;
      return 0;
    }
  }
  SDL_Texture* texture = platform::Texture(*g->picture);
  if (!texture || !platform::ApplyTextureBlend(texture, opaqueCopy)) return 0;
  platform::SettleFrame();
  SDL_RenderCopyExF(S().renderer, texture, &g->rect, &dst, degrees, nullptr,
                    turnFlag ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return 0;
}

int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int) {
  if (!platform::BeginDraw()) return 0;
  platform::Graph* g = platform::Find(handle);
  if (!g || !platform::Ready(*g)) return 0;
  const auto& s = S();
  uint8_t alpha = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (s.blendMode == DX_BLENDMODE_ALPHA || s.blendMode == DX_BLENDMODE_ADD) {
    if (s.blendParam <= 0) return 0;
    alpha = platform::ClampParam(s.blendParam);
    if (s.blendMode == DX_BLENDMODE_ADD) mode = SDL_BLENDMODE_ADD;
  }
  const float u0 = static_cast<float>(g->rect.x) / g->sheetWidth;
  const float v0 = static_cast<float>(g->rect.y) / g->sheetHeight;
  const float u1 = static_cast<float>(g->rect.x + g->rect.w) / g->sheetWidth;
  const float v1 = static_cast<float>(g->rect.y + g->rect.h) / g->sheetHeight;
  const SDL_Color c{255, 255, 255, alpha};
  // Corners: top-left, top-right, bottom-right, bottom-left.
  SDL_Vertex v[4] = {
      {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u0, v0}},
      {{static_cast<float>(x2), static_cast<float>(y2)}, c, {u1, v0}},
      {{static_cast<float>(x3), static_cast<float>(y3)}, c, {u1, v1}},
      {{static_cast<float>(x4), static_cast<float>(y4)}, c, {u0, v1}},
  };
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (platform::OwnDrawing()) {
    // The two triangles SDL would draw, in its own integers: corners in
    // halves of a pixel, texels truncated from the texture coordinates.
    const float xy[8] = {v[0].position.x, v[0].position.y, v[1].position.x, v[1].position.y,
                         v[2].position.x, v[2].position.y, v[3].position.x, v[3].position.y};
    if (!platform::canvas::SdlDrawsQuadAsRectangle(xy)) {
      const platform::canvas::Pixels& pixels = g->picture->pixels;
      platform::canvas::Point dst[4], src[4];
      for (int i = 0; i < 4; ++i) {
        dst[i] = {static_cast<int>(v[i].position.x) * 2, static_cast<int>(v[i].position.y) * 2};
        src[i] = {static_cast<int>(v[i].tex_coord.x * static_cast<float>(pixels.width)),
                  static_cast<int>(v[i].tex_coord.y * static_cast<float>(pixels.height))};
      }
      const platform::canvas::Frame frame = platform::OwnFrame();
      platform::canvas::Triangle first, second;
      const platform::canvas::Point s1[3] = {src[0], src[1], src[2]}, d1[3] = {dst[0], dst[1], dst[2]};
      const platform::canvas::Point s2[3] = {src[0], src[2], src[3]}, d2[3] = {dst[0], dst[2], dst[3]};
      if (first.Set(pixels, s1, d1, frame) && second.Set(pixels, s2, d2, frame)) {
        const bool additive = mode == SDL_BLENDMODE_ADD;
        first.Draw(frame, pixels, additive, alpha);
        second.Draw(frame, pixels, additive, alpha);
        S().ownDraws += 1;
        return 0;
      }
    }
  }
  SDL_Texture* texture = platform::Texture(*g->picture);
  if (!texture) return 0;
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureAlphaMod(texture, 255);
  platform::SettleFrame();
  SDL_RenderGeometry(S().renderer, texture, v, 4, indices, 6);
  return 0;
}

// --- the test interface: pictures side -------------------------------------------------

namespace platform_test {

void DrawOnlyThroughSdl(bool on) { S().sdlDrawingOnly = on; }
std::uint64_t OwnDrawCount() { return S().ownDraws; }
std::uint64_t RasterizedDrawCount() { return S().rasterizedDraws; }

std::vector<std::uint32_t> LastFramePixels() {
  auto& s = S();
  if (!s.initialised) return std::vector<std::uint32_t>(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight, 0);
  return platform::ReadFrame(platform::PresentedFrame(), platform::ScreenWidth);
}

std::vector<std::uint32_t> DrawScreenPixels() {
  auto& s = S();
  if (!s.initialised) return std::vector<std::uint32_t>(static_cast<size_t>(platform::ScreenWidth) * platform::ScreenHeight, 0);
  const platform::canvas::Frame f = platform::OwnFrame();
  return platform::ReadFrame(f.pixels, f.pitch);
}

bool SaveLastFramePng(const std::string& path) {
  const std::vector<uint32_t> pixels = LastFramePixels();
  std::vector<png_byte> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[i * 3] = (pixels[i] >> 16) & 0xFF;
    rgb[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
    rgb[i * 3 + 2] = pixels[i] & 0xFF;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = platform::ScreenWidth;
  image.height = platform::ScreenHeight;
  image.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace platform_test
