/*
 * Drives the layer's DxLib and Win32-style calls directly and checks what they leave behind:
 * pixels read back as 0xRRGGBB, return codes, clock readings, text on standard error and file
 * listings. The fixture starts the layer afresh for each of its tests, with a black draw screen,
 * so a pixel of 0 usually means that nothing was drawn there. The blend mode is state that stays
 * set from one draw to the next, so the order of mode changes and draws decides the expected
 * colours. Test pictures are written to a folder as BMP files and loaded back by path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/hostile_files.h"
#include "tests/test_support.h"

namespace {

// The same colour SetUp gives to SetTransColor; a test picture marks its holes with it, so the two
// must change together.
constexpr uint32_t Magenta = 0xFF00FF;

class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessPlatform();
    ASSERT_EQ(DxLib_Init(), 0);
    SetTransColor(255, 0, 255);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 100);
    ClearDrawScreen();
  }
  void TearDown() override { DxLib_End(); }

  // Pixels lie row by row, 640 to a row, and nothing is range-checked: x must stay within 0 to 639
  // and y within 0 to 479.
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[y * 640 + x]; }

  // A 4 x 2 picture: red, green, magenta, blue on top; white, black, magenta, yellow below.
  int LoadTestPicture() {
    // The name is fixed, so a second call rewrites the same file and loads it again; the handle
    // test uses this to show that the same path gets a new handle.
    const std::string path = folder.file("pic.bmp");
    testsupport::WriteBmp(path, 4, 2,
                          {0xFF0000, 0x00FF00, Magenta, 0x0000FF, 0xFFFFFF, 0x000000, Magenta, 0xFFFF00});
    return LoadGraph(path.c_str());
  }

  testsupport::GameFolder folder{false};
};

}  // namespace

TEST_F(Platform, BoxesAreFilledWithTheirRightAndBottomEdgesLeftOut) {
  // Columns 10 to 10 and rows 20 to 21 are filled, so x 11 and y 22 must stay black.
  DrawBox(10, 20, 11, 22, GetColor(255, 106, 106), TRUE);  // 1 px wide
  DrawBox(30, 30, 30, 40, GetColor(255, 255, 255), TRUE);  // x2 = x1: nothing
  // Only rows 470 to 479 are left after clipping, over the full width; the checks take one pixel
  // at each side.
  DrawBox(-100, 470, 2000, 2000, GetColor(0, 0, 255), TRUE);  // clipped
  const auto px = platform_test::DrawScreenPixels();
  EXPECT_EQ(At(px, 10, 20), 0xFF6A6Au);
  EXPECT_EQ(At(px, 10, 21), 0xFF6A6Au);
  EXPECT_EQ(At(px, 11, 20), 0u);
  EXPECT_EQ(At(px, 10, 22), 0u);
  EXPECT_EQ(At(px, 30, 35), 0u);
  EXPECT_EQ(At(px, 0, 479), 0x0000FFu);
  EXPECT_EQ(At(px, 639, 470), 0x0000FFu);
}

TEST_F(Platform, PicturesKeepMagentaTransparentInEveryBlendMode) {
  const int pic = LoadTestPicture();
  ASSERT_GT(pic, 0);
  // The background is 0x0A141E rather than black, so that a transparent hole and an additive sum
  // can both be told from an empty screen.
  DrawBox(0, 0, 640, 480, GetColor(10, 20, 30), TRUE);
  DrawGraph(100, 100, pic, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ADD, 255);
  // Red over the background gives 255 + 10, held at 255, then 0 + 20 and 0 + 30: 0xFF141E.
  DrawGraph(200, 100, pic, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
  DrawGraph(300, 100, pic, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, -40);  // a negative value draws nothing visible
  DrawGraph(400, 100, pic, TRUE);
  // A cut without the transparent colour is copied when unblended, and still
  // blends when asked to.
  const int solid = DerivationGraph(0, 0, 2, 1, pic);  // red, green
  SetDrawBlendMode(DX_BLENDMODE_ADD, 255);
  DrawGraph(500, 100, solid, TRUE);
  // The position is the picture's centre: a cut 2 wide and 1 high at (501, 111) starts at x 500
  // and lands on row 110, where the green pixel is checked.
  DrawRotaGraph(501, 111, 1.0, 0.0, solid, TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 100);
  DrawGraph(500, 120, solid, TRUE);
  // Doubled to 4 x 2 around (501, 131), it covers x 499 to 502 and y 130 to 131, so each source
  // pixel is two wide.
  DrawRotaGraph(501, 131, 2.0, 0.0, solid, TRUE);
  const auto px = platform_test::DrawScreenPixels();
  EXPECT_EQ(At(px, 100, 100), 0xFF0000u);
  EXPECT_EQ(At(px, 101, 100), 0x00FF00u);
  EXPECT_EQ(At(px, 102, 100), 0x0A141Eu) << "magenta shows the background";
  EXPECT_EQ(At(px, 103, 101), 0xFFFF00u);
  EXPECT_EQ(At(px, 200, 100), 0xFF141Eu) << "additive adds";
  EXPECT_EQ(At(px, 202, 100), 0x0A141Eu);
  const uint32_t half = At(px, 300, 100);
  EXPECT_NEAR(static_cast<int>(half >> 16), (255 + 10) / 2, 2) << "alpha mixes";
  EXPECT_EQ(At(px, 302, 100), 0x0A141Eu);
  EXPECT_EQ(At(px, 400, 100), 0x0A141Eu);
  EXPECT_EQ(At(px, 500, 100), 0xFF141Eu);
  EXPECT_EQ(At(px, 501, 110), 0x0AFF1Eu);
  EXPECT_EQ(At(px, 500, 120), 0xFF0000u);
  EXPECT_EQ(At(px, 501, 120), 0x00FF00u);
  EXPECT_EQ(At(px, 499, 130), 0xFF0000u);
  EXPECT_EQ(At(px, 502, 131), 0x00FF00u);
}

TEST_F(Platform, HandlesAreNeverReusedAndBadOnesDrawNothing) {
  const int sheet = LoadTestPicture();
  const int cut = DerivationGraph(3, 1, 1, 1, sheet);  // the yellow pixel
  // Handles grow with each picture made, and a cut gets one of its own.
  ASSERT_GT(cut, sheet);
  EXPECT_EQ(DeleteGraph(sheet), 0);
  DrawGraph(5, 5, cut, TRUE);  // the cut outlives its sheet
  const int again = LoadTestPicture();
  EXPECT_NE(again, sheet);
  EXPECT_NE(again, cut);
  EXPECT_EQ(DeleteGraph(sheet), -1) << "a stale handle is rejected";
  // Deleted, zero and negative handles are drawn first and a good one last, which shows that the
  // bad ones do not stop later draws.
  DrawGraph(50, 50, sheet, TRUE);
  DrawGraph(60, 50, 0, TRUE);
  DrawGraph(70, 50, -1, TRUE);
  DrawRotaGraph(80, 50, 1.0, 0.0, sheet, TRUE);
  DrawGraph(90, 50, again, TRUE);
  EXPECT_EQ(LoadGraph("no/such/file.bmp"), -1);
  const auto px = platform_test::DrawScreenPixels();
  EXPECT_EQ(At(px, 5, 5), 0xFFFF00u);
  EXPECT_EQ(At(px, 50, 50), 0u);
  EXPECT_EQ(At(px, 80, 50), 0u);
  EXPECT_EQ(At(px, 90, 50), 0xFF0000u);
}

// A picture's header is checked before anything is made of it: a refused one
// loads as a missing one would, and is named once on standard error.
TEST_F(Platform, PicturesAskingForTooMuchAreRefusedByTheirHeader) {
  std::string os2 = "BM";  // the old 12-byte header, its sizes in 16 bits
  // Sizes are stored low byte first: 0x60, 0xEA is 0xEA60, or 60000. Appending byte by byte keeps
  // the zeros, at which a string literal would end.
  for (int v : {38, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 0x60, 0xEA, 0x60, 0xEA, 1, 0, 24, 0})
    os2 += static_cast<char>(v);
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // nullptr: it loads, at w x h
    int w = 0, h = 0;
  };
  // Two limits apply apart from the file's length: 8193 x 1 breaks the one on a side, while 4097 x
  // 4096 keeps within it but exceeds 4096 x 4096 pixels in all. Rows are padded to 4 bytes, so
  // three 24-bit pixels take 9 bytes stored as 12. Two such rows after 54 bytes of headers need 78
  // bytes: 75 are refused, 78 load.
  const Case cases[] = {
      {"the huge picture", hostile::Files()[0].bytes, "declares 4 x 201326594 pixels, more than"},
      {"gigabytes in 62 bytes", hostile::Files()[1].bytes, "declares 32768 x 16384 pixels, more than"},
      {"wider than 8192", hostile::Bmp(8193, 1, 8, 1, 16), "declares 8193 x 1 pixels"},
      {"more than 4096 x 4096 in all", hostile::Bmp(4097, 4096, 8, 1, 16), "declares 4097 x 4096"},
      {"rows missing from the file", hostile::Bmp(100, 100, 24, 0, 1000),
       "declares 100 x 100 pixels, more than its 1054 bytes hold"},
      {"the old header", os2, "declares 60000 x 60000 pixels"},
      {"no pixels", hostile::Bmp(0, 5, 24, 0, 0), "declares 0 x 5 pixels"},
      {"a header cut short", hostile::Bmp(2, 2, 24, 0, 0).substr(0, 20), "shorter than a BMP header"},
      {"not a picture", "GIF89a\x01\x00\x01\x00", "not a BMP picture"},
      {"8192 a side", hostile::Bmp(8192, 1, 24, 0, 8192 * 3), nullptr, 8192, 1},
      {"rows stored from the top", hostile::Bmp(2, -2, 24, 0, 16), nullptr, 2, 2},
      {"the last row's padding missing", hostile::Bmp(3, 2, 24, 0, 12 + 9),
       "declares 3 x 2 pixels, more than its 75 bytes hold"},
      {"every row whole", hostile::Bmp(3, 2, 24, 0, 12 + 12), nullptr, 3, 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own path, so whatever is remembered about one refused file cannot affect
    // the next.
    const std::string path = folder.file("case" + std::to_string(n++) + ".bmp");
    testsupport::WriteFile(path, c.bytes);
    testing::internal::CaptureStderr();
    const int handle = LoadGraph(path.c_str());
    // Loaded a second time within the same capture, so that the single line counted below proves
    // the repeat was refused silently.
    const int again = LoadGraph(path.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.why) {
      EXPECT_EQ(handle, -1);
      EXPECT_EQ(again, -1);
      // Searching backwards from position 0 can match only at the start, so this checks how the
      // message begins.
      EXPECT_EQ(said.rfind("korven: " + path + " is not loaded: ", 0), 0u) << said;
      EXPECT_NE(said.find(c.why), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "named once: " << said;
    } else {
      int w = 0, h = 0;
      EXPECT_EQ(GetGraphSize(handle, &w, &h), 0);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
      EXPECT_EQ(said, "");
      DeleteGraph(handle);
      DeleteGraph(again);
    }
  }
}

TEST_F(Platform, RotatedDrawsCentreScaleAndTurnClockwise) {
  const std::string path = folder.file("bar.bmp");
  // 24 x 24 with a red top row and a white left column.
  std::vector<uint32_t> cell(24 * 24, 0x202020);
  for (int x = 0; x < 24; ++x) cell[x] = 0xFF0000;
  // Starts at row 1 to leave the shared corner red.
  for (int y = 1; y < 24; ++y) cell[y * 24] = 0xFFFFFF;
  testsupport::WriteBmp(path, 24, 24, cell);
  const int pic = LoadGraph(path.c_str());
  DrawRotaGraph(112, 112, 1.0, 0.0, pic, TRUE);  // covers 100..123 exactly
  // The picture still covers x 300 to 323 and y 100 to 123; only its contents turn.
  DrawRotaGraph(312, 112, 1.0, M_PI / 2, pic, TRUE);  // a quarter turn clockwise
  // 48 pixels a side around 512 and 112 gives x 488 to 535 and y 88 to 135, with the red row two
  // pixels thick, on rows 88 and 89.
  DrawRotaGraph(512, 112, 2.0, 0.0, pic, TRUE);
  DrawRotaGraph(112, 312, 0.0, 0.0, pic, TRUE);  // scale 0 draws nothing
  const auto px = platform_test::DrawScreenPixels();
  EXPECT_EQ(At(px, 100, 100), 0xFF0000u);
  EXPECT_EQ(At(px, 123, 100), 0xFF0000u);
  EXPECT_EQ(At(px, 99, 100), 0u);
  EXPECT_EQ(At(px, 124, 100), 0u);
  EXPECT_EQ(At(px, 100, 123), 0xFFFFFFu);
  // Turned clockwise, the red top row becomes the right column.
  EXPECT_EQ(At(px, 323, 110), 0xFF0000u);
  EXPECT_EQ(At(px, 312, 100), 0xFFFFFFu) << "and the left column the top row";
  EXPECT_EQ(At(px, 488, 88), 0xFF0000u);
  EXPECT_EQ(At(px, 535, 89), 0xFF0000u);
  EXPECT_EQ(At(px, 112, 312), 0u);
}

TEST_F(Platform, StretchedQuadsAndCircles) {
  const int pic = LoadTestPicture();
  // Corners go clockwise from the top left. Each source pixel becomes 10 x 10, so (2, 2) falls in
  // the red one and (38, 18) in the yellow.
  DrawModiGraph(0, 0, 40, 0, 40, 20, 0, 20, pic, TRUE);  // 4 x 2 stretched to 40 x 20
  DrawModiGraph(100, 50, 140, 50, 140, 50, 100, 50, pic, TRUE);  // zero height: nothing
  DrawCircle(300, 300, 10, GetColor(255, 0, 0), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_ADD, 128);
  // The screen's corners are 400 pixels from the centre, so every pixel gains 128 of red. Inside
  // the small circle red is already 255 and stays there, which lets the checks tell its inside
  // from its edge.
  DrawCircle(320, 240, 2400, GetColor(255, 0, 0), TRUE);  // far larger than the screen
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 100);
  const auto px = platform_test::DrawScreenPixels();
  EXPECT_EQ(At(px, 2, 2), 0xFF0000u);
  EXPECT_EQ(At(px, 38, 18), 0xFFFF00u);
  EXPECT_EQ(At(px, 120, 50), 0x800000u) << "only the big circle: the flat quad drew nothing";
  EXPECT_EQ(At(px, 300, 300) >> 16, 0xFFu);
  EXPECT_EQ(At(px, 309, 300) >> 16, 0xFFu);
  EXPECT_EQ(At(px, 310, 300) >> 16, 0x80u) << "the edge itself is outside the circle";
  EXPECT_EQ(At(px, 0, 479) >> 16, 0x80u) << "additive 128 over black";
}

TEST_F(Platform, FramesArePresentedAndReadBack) {
  int hooked = 0;
  platform_test::SetFrameHook([&hooked](int frame) { hooked = frame; });
  DrawBox(0, 0, 10, 10, GetColor(1, 2, 3), TRUE);
  ScreenFlip();
  SetDrawScreen(DX_SCREEN_BACK);
  // Clearing after the flip shows that the presented frame is kept apart from the draw screen: one
  // still holds the box, the other is black.
  ClearDrawScreen();
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(platform_test::PresentedFrames(), 1);
  EXPECT_EQ(platform_test::LastFramePixels()[0], 0x010203u);
  EXPECT_EQ(platform_test::DrawScreenPixels()[0], 0u);
  EXPECT_TRUE(platform_test::SaveLastFramePng(folder.file("frame.png")));
  // The hook refers to a local variable, so it has to be removed before the test returns.
  platform_test::SetFrameHook(nullptr);
}

TEST_F(Platform, TheClockAndTheWindowClose) {
  const long long t0 = GetNowHiPerformanceCount();
  WaitTimer(500);
  // The wait is given in milliseconds and this counter runs in microseconds, hence 500 against
  // 500000.
  EXPECT_GE(GetNowHiPerformanceCount() - t0, 500000);
  EXPECT_GE(GetNowCount(), 17) << "the first frame never waits";
  EXPECT_EQ(ProcessMessage(), 0);
  platform_test::CloseWindowNow();
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(ProcessMessage(), -1) << "a closed window stays closed";
}

TEST(PlatformFiles, ListingMatchesThePatternSortedByName) {
  testsupport::GameFolder folder(false);
  // A folder whose name fits the pattern: it must be listed too, and marked as a directory.
  std::filesystem::create_directories("replay/normal/folder.rpy");
  for (const char* n : {"b.rpy", "a.rpy", "C.RPY", "note.txt"}) testsupport::WriteFile(std::string("replay/normal/") + n, "x");
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("replay/normal/*.rpy", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<std::pair<std::string, bool>> found;
  // The first find has already filled in the data, so the entry is taken before the next one is
  // asked for.
  do {
    found.emplace_back(data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileA(h, &data));
  FindClose(h);
  // The pattern ignores case, so C.RPY is found, but sorting goes by byte value, which puts
  // capital C before small a.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"C.RPY", false}, {"a.rpy", false}, {"b.rpy", false}, {"folder.rpy", true}};
  EXPECT_EQ(found, expected);
  // A search that finds nothing returns no handle, so there is nothing to close.
  EXPECT_EQ(FindFirstFileA("replay/hard/*.rpy", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(lstrlenA("abcd"), 4);
}
