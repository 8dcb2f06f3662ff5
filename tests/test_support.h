// Shared helpers for the tests: a temporary game folder and a headless start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/globals.h"

namespace testsupport {

// The words a game takes from the outer loop, the menus and the record and
// binding files, saved when this is made and put back when it goes. Every
// test of the binary runs inside one, and the object lists are emptied after
// it (test_support.cpp), so that a test run after others in the same process
// finds them as a fresh process would.
class KeepGameWords {
 public:
  KeepGameWords();
  ~KeepGameWords();
  KeepGameWords(const KeepGameWords&) = delete;
  KeepGameWords& operator=(const KeepGameWords&) = delete;

 private:
  struct Words;
  std::unique_ptr<Words> saved_;
};

// The program-flow globals a screen, a game or a quit changes (a quit sets
// AbortGame and QuitRequested, which no start-up clears), with the menu's
// start values for practice: taken when made, put back by Restore, so that
// the tests after it start as they would alone.
class SavedFlow {
 public:
  SavedFlow()
      : abort_(AbortGame), quit_(QuitRequested), closed_(WindowClosed), leave_(LeaveStage), stage_(Stage),
        lastStage_(LastStage), mode_(GameMode), result_(GameResult), difficulty_(Difficulty),
        screen_(TitleScreen), frame_(StageFrame), rank_(MenuRank), power_(MenuPower), shield_(MenuShield),
        weapons_(WeaponChoice) {}
  void Restore() const {
    AbortGame = abort_;
    QuitRequested = quit_;
    WindowClosed = closed_;
    LeaveStage = leave_;
    Stage = stage_;
    LastStage = lastStage_;
    GameMode = mode_;
    GameResult = result_;
    Difficulty = difficulty_;
    TitleScreen = screen_;
    StageFrame = frame_;
    MenuRank = rank_;
    MenuPower = power_;
    MenuShield = shield_;
    WeaponChoice = weapons_;
  }

 private:
  int32_t abort_, quit_, closed_, leave_, stage_, lastStage_, mode_, result_, difficulty_, screen_, frame_;
  int32_t rank_, power_, shield_;
  WeaponChoiceRecord weapons_;
};

// A fresh temporary folder that is the working folder while this object
// lives. With data, the build's generated data/ folder is linked into it
// (when the build made one).
class GameFolder {
 public:
  explicit GameFolder(bool withData = true);
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
  std::string previous_;
};

// Headless platform with the virtual clock, drawing on, and no stage
// pictures loaded; call before DxLib_Init or StartUp.
void UseHeadlessPlatform();

// The program's start-up, headless (message box answered No).
bool StartHeadless();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);

// A play field for behaviour tests: the trigonometry built, the generator
// seeded with 1, every list empty and the stage-wide words at their
// stage-start values, stage 1 on NORMAL past its intro (frame 150), and the
// player parked at (-240, 0) px with 3 lives and its hit circle.
void ResetPlayField();

// A stage-select game set up from `stage` to `lastStage` on NORMAL at menu
// power `menuPower` (power 15 a step), no shield, rank 0, the first weapons:
// what the title menu's stage select hands the stage loop.
void SetUpPracticeGame(int32_t stage, int32_t lastStage, int32_t menuPower);

// How many draws of the game's generator take it from one state to the
// other (100000 when the second is not reached that soon).
int DrawsBetween(uint32_t before, uint32_t after);

// Writes a 24-bit BMP of width x height pixels given as 0xRRGGBB, row by row from the top.
void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

// The action flags of frame n of a scripted whole game: fire for 120 frames
// of every 200 and let the charge go at the end; drift up and down slowly so
// that what comes at other heights is met too, but hold the height in stage
// 7, where the final boss keeps to it. Kept from harm, it flies every stage
// to its end and beats the final boss.
int32_t WholeGamePilot(int64_t frame);

// An uncompressed 24-bit BMP read back, top row first, 0xRRGGBB.
struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// False when the file is missing or not an uncompressed 24-bit BMP.
bool ReadBmp(const std::string& path, Bmp& out);

// Where tests leave pictures for people to look at (build/test-artifacts).
std::string ArtifactPath(const std::string& name);

// Keeps the values some globals have when it is made and puts them back
// when it goes: a fixture member that restores what its tests change.
template <class... T>
class KeepGlobals {
 public:
  explicit KeepGlobals(T&... globals) : places_(globals...), values_(globals...) {}
  ~KeepGlobals() { places_ = values_; }
  KeepGlobals(const KeepGlobals&) = delete;
  KeepGlobals& operator=(const KeepGlobals&) = delete;

 private:
  std::tuple<T&...> places_;
  std::tuple<T...> values_;
};

}  // namespace testsupport
