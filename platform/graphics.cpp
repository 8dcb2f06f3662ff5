// Pictures and drawing over an SDL renderer. Everything is drawn into a
// 640 x 480 target texture; the frame is scaled into the window at the flip.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/internal.h"

namespace platform {
namespace {

// A picture: a rectangle of a shared texture. A sheet and its cuts hold the
// texture together, so deleting either never breaks the other.
// Which pixels of a sheet are the transparent colour, kept so that a cut
// can tell whether it has any.
struct TransparencyMask {
  int width = 0, height = 0;
  std::vector<uint8_t> transparent;  // 1 per pixel of the transparent colour

  bool AnyIn(const SDL_Rect& r) const {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (transparent[static_cast<size_t>(y) * width + x]) return true;
    return false;
  }
};

struct Graph {
  std::shared_ptr<SDL_Texture> texture;
  SDL_Rect rect;
  int textureWidth, textureHeight;
  std::shared_ptr<const TransparencyMask> mask;
  // No pixel of the transparent colour: drawn unblended it can be copied
  // straight, which the software renderer does several times faster.
  bool opaque;
};

std::unordered_map<int, Graph>& Graphs() {
  static std::unordered_map<int, Graph> graphs;
  return graphs;
}

// Handle numbers are never reused, so a stale handle can never name a new picture.
int NextHandle = 1;

const Graph* Find(int handle) {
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
  return s.initialised && s.rasterize && s.renderer;
}

// SDL makes the surface a BMP header declares before it reads a pixel, so a
// file of a few bytes could ask for gigabytes: the header is checked first.
// The largest sheet of the game is 1600 x 1229; these limits leave a wide margin.
constexpr int64_t MaxPictureSide = 8192;
constexpr int64_t MaxPicturePixels = 4096 * 4096;

// Why the BMP in rw is not to be loaded, or empty when its header is sane.
// Leaves rw at its start.
std::string CheckBmpHeader(SDL_RWops* rw) {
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
  return {};
}

std::vector<uint32_t> ReadTarget(SDL_Texture* target) {
  std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
  State& s = S();
  if (!s.initialised || !target) return pixels;
  SDL_SetRenderTarget(s.renderer, target);
  SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                       ScreenWidth * 4);
  SDL_SetRenderTarget(s.renderer, s.targets[s.drawTarget]);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

}  // namespace

bool CreateRenderTargets() {
  State& s = S();
  for (auto& t : s.targets) {
    t = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          ScreenWidth, ScreenHeight);
    if (!t) return false;
    SDL_SetRenderTarget(s.renderer, t);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
  }
  s.drawTarget = 0;
  SDL_SetRenderTarget(s.renderer, s.targets[0]);
  return true;
}

void DestroyRenderTargets() {
  State& s = S();
  for (auto& t : s.targets) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
}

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
// exists but is refused or does not decode is also named on standard error.
int LoadGraph(const char* fileName, int) {
  auto& s = S();
  if (!s.initialised || !fileName) return -1;
  SDL_RWops* rw = SDL_RWFromFile(fileName, "rb");
  if (!rw) return -1;
  const std::string refused = platform::CheckBmpHeader(rw);
  if (!refused.empty()) {
    SDL_RWclose(rw);
    platform::SayFileRefused(fileName, refused);
    return -1;
  }
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) {
    platform::SayFileRefused(fileName, SDL_GetError());
    return -1;
  }
  if (!s.picturePixels) {
    const int w = loaded->w, h = loaded->h;
    SDL_FreeSurface(loaded);
    return platform::AddGraph(platform::Graph{nullptr, SDL_Rect{0, 0, w, h}, w, h, nullptr, false});
  }
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return -1;
  // The transparent colour becomes alpha 0; every other pixel is opaque.
  auto mask = std::make_shared<platform::TransparencyMask>();
  mask->width = surface->w;
  mask->height = surface->h;
  mask->transparent.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  bool anyTransparent = false;
  SDL_LockSurface(surface);
  const uint32_t key = (uint32_t{s.transR} << 16) | (uint32_t{s.transG} << 8) | s.transB;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
    for (int x = 0; x < surface->w; ++x) {
      const uint32_t rgb = row[x] & 0xFFFFFF;
      const bool transparent = s.transSet && rgb == key;
      row[x] = transparent ? rgb : (rgb | 0xFF000000u);
      if (transparent) {
        mask->transparent[static_cast<size_t>(y) * surface->w + x] = 1;
        anyTransparent = true;
      }
    }
  }
  SDL_UnlockSurface(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return -1;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  platform::Graph g{std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture), SDL_Rect{0, 0, w, h}, w, h,
                    std::move(mask), !anyTransparent};
  return platform::AddGraph(std::move(g));
}

int DerivationGraph(int srcX, int srcY, int width, int height, int srcGraphHandle) {
  const platform::Graph* src = platform::Find(srcGraphHandle);
  if (!src || width <= 0 || height <= 0) return -1;
  platform::Graph g = *src;
  g.rect = SDL_Rect{src->rect.x + srcX, src->rect.y + srcY, width, height};
  // A cut reaching past its sheet shows nothing there: not a straight copy.
  const bool inside = g.rect.x >= 0 && g.rect.y >= 0 && g.rect.x + g.rect.w <= g.textureWidth &&
                      g.rect.y + g.rect.h <= g.textureHeight;
  g.opaque = inside && !(g.mask && g.mask->AnyIn(g.rect));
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
  if (!platform::ApplyDrawColour(color)) return 0;
  SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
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
  if (!spans.empty()) SDL_RenderFillRects(S().renderer, spans.data(), static_cast<int>(spans.size()));
  return 0;
}

int DrawGraph(int x, int y, int handle, int) {
  if (!platform::BeginDraw()) return 0;
  const platform::Graph* g = platform::Find(handle);
  if (!g || !platform::ApplyTextureBlend(g->texture.get(), g->opaque)) return 0;
  SDL_Rect dst{x, y, g->rect.w, g->rect.h};
  SDL_RenderCopy(S().renderer, g->texture.get(), &g->rect, &dst);
  return 0;
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int, int turnFlag) {
  if (!platform::BeginDraw()) return 0;
  const platform::Graph* g = platform::Find(handle);
  const bool straight = angle == 0.0 && !turnFlag;
  if (!g || !(scale > 0.0) || !platform::ApplyTextureBlend(g->texture.get(), g->opaque && straight))
    return 0;
  const float w = static_cast<float>(g->rect.w * scale);
  const float h = static_cast<float>(g->rect.h * scale);
  SDL_FRect dst{static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, w, h};
  const double degrees = angle * 180.0 / M_PI;
  SDL_RenderCopyExF(S().renderer, g->texture.get(), &g->rect, &dst, degrees, nullptr,
                    turnFlag ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return 0;
}

int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int) {
  if (!platform::BeginDraw()) return 0;
  const platform::Graph* g = platform::Find(handle);
  if (!g) return 0;
  const auto& s = S();
  uint8_t alpha = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (s.blendMode == DX_BLENDMODE_ALPHA || s.blendMode == DX_BLENDMODE_ADD) {
    if (s.blendParam <= 0) return 0;
    alpha = platform::ClampParam(s.blendParam);
    if (s.blendMode == DX_BLENDMODE_ADD) mode = SDL_BLENDMODE_ADD;
  }
  SDL_SetTextureBlendMode(g->texture.get(), mode);
  SDL_SetTextureAlphaMod(g->texture.get(), 255);
  const float u0 = static_cast<float>(g->rect.x) / g->textureWidth;
  const float v0 = static_cast<float>(g->rect.y) / g->textureHeight;
  const float u1 = static_cast<float>(g->rect.x + g->rect.w) / g->textureWidth;
  const float v1 = static_cast<float>(g->rect.y + g->rect.h) / g->textureHeight;
  const SDL_Color c{255, 255, 255, alpha};
  // Corners: top-left, top-right, bottom-right, bottom-left.
  SDL_Vertex v[4] = {
      {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u0, v0}},
      {{static_cast<float>(x2), static_cast<float>(y2)}, c, {u1, v0}},
      {{static_cast<float>(x3), static_cast<float>(y3)}, c, {u1, v1}},
      {{static_cast<float>(x4), static_cast<float>(y4)}, c, {u0, v1}},
  };
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(S().renderer, g->texture.get(), v, 4, indices, 6);
  return 0;
}

// --- the test interface: pictures side -------------------------------------------------

namespace platform_test {

std::vector<std::uint32_t> LastFramePixels() {
  auto& s = S();
  return platform::ReadTarget(s.targets[s.drawTarget ^ 1]);
}

std::vector<std::uint32_t> DrawScreenPixels() {
  auto& s = S();
  return platform::ReadTarget(s.targets[s.drawTarget]);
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
