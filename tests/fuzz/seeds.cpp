// korven-fuzz-seeds DATA OUT: writes the fuzz targets' seed corpora into
// OUT/<target>/ from files the game and its generator make (a recorded
// replay, the record writers' files, the data folder's smallest picture and
// sounds) and from the hostile files that once broke the game's start.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/record_files.h"
#include "core/replay.h"
#include "tests/hostile_files.h"
#include "tools/replay/replay_check.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korven-fuzz-seeds DATA OUT\n");
    return 2;
  }
  const fs::path data = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
  fs::remove_all(out);

  // Pictures: the data folder's smallest sheet, small ones of every row
  // layout, and the hostile ones.
  Write(out / "picture/bak2.bmp", Read(data / "bak2.bmp"));
  Write(out / "picture/rgb24.bmp", hostile::Bmp(3, 2, 24, 0, 24));
  Write(out / "picture/top_down32.bmp", hostile::Bmp(2, -2, 32, 0, 16));
  std::string palette8 = hostile::Bmp(4, 4, 8, 0, 1024 + 16);
  palette8.replace(10, 4, std::string("\x36\x04\0\0", 4));  // pixels after a 256-colour palette
  Write(out / "picture/palette8.bmp", palette8);
  std::string rle8 = hostile::Bmp(4, 4, 8, 1, 1024);
  rle8.replace(10, 4, std::string("\x36\x04\0\0", 4));
  rle8 += std::string("\x04\x01\x00\x00\x04\x02\x00\x01", 8);  // a run, line end, a run, picture end
  Write(out / "picture/rle8.bmp", rle8);
  Write(out / "picture/os2.bmp", "BM" + std::string("\x2a\0\0\0\0\0\0\0\x1a\0\0\0\x0c\0\0\0", 16) +
                                     Le16(2) + Le16(2) + Le16(1) + Le16(24) + std::string(16, 'x'));

  // Sounds: a leading byte chooses the effect (0) or the music (1) loader.
  Write(out / "sound/hit.wav", std::string(1, '\0') + Read(data / "hit.wav"));
  Write(out / "sound/gameover.ogg", std::string(1, '\1') + Read(data / "gameover.ogg"));
  Write(out / "sound/small.wav", std::string(1, '\0') + hostile::Wav(16, 16));

  for (const hostile::File& f : hostile::Files()) {
    const bool picture = fs::path(f.installAs).extension() == ".bmp";
    Write(out / (picture ? "picture" : "sound") / f.name, picture ? f.bytes : std::string(1, '\0') + f.bytes);
  }

  // Records and bindings as the game's writers leave them, behind the byte
  // that picks the file (the order of the records target's list).
  replaycheck::TemporaryGameFolder folder;
  if (!folder.Enter("")) return 1;
  CreateRecordFolders();
  HighScores[0] = 1234567;
  StageSelectLimit[1] = 5;
  ClearRecords[2] = {1, 1010, 111, 1, 1, 0};
  WeaponChoice.rotation = 1;
  WriteHighScoreFile(0);
  WriteStageSelectLimitFile(1);
  WriteClearRecordFiles(2);
  WriteRotationFile();
  WriteBindingFiles();
  const struct {
    int index;
    const char* file;
  } records[] = {{0, "option/score0.dat"},     {5, "option/start1.dat"},  {10, "option/clear2.dat"},
                 {14, "option/clearMain2.dat"}, {32, "option/rota.dat"},   {33, "Option/confKey0.dat"},
                 {40, "Option/confPad0.dat"}};
  for (const auto& r : records)
    Write(out / "records" / fs::path(r.file).filename(), std::string(1, static_cast<char>(r.index)) + Read(r.file));
  Write(out / "records/negative", std::string(1, '\0') + "-5");
  Write(out / "records/long", std::string(1, '\x21') + "99999999999999999999\r\n");

  // A replay recorded by the game on generated input, whole and cut short,
  // and a header of foreign weapon values.
  if (!replaycheck::StartHeadlessGame(false)) return 1;
  replaycheck::Options options;
  options.stageFrames = 300;
  options.maxFrames = 900;
  replaycheck::RecordGame(options, 123, 1, replaycheck::SeededRandomInput(7));
  const std::string replay(reinterpret_cast<const char*>(ReplayBuffer), sizeof ReplayBuffer);
  replaycheck::ShutDownGame();
  Write(out / "replay/recorded.rpy", replay);
  Write(out / "replay/recorded_start.rpy", replay.substr(0, 1200));
  Write(out / "replay/foreign_header.rpy", std::string(33, '\0') + "\xc8\x30\x03\x07");

  // Input scripts for the checker.
  Write(out / "script/runs", "# warm up\n150 0\n40 0x14\n20 0x30  # shot and charge\n");
  Write(out / "script/empty", "");
  Write(out / "script/bad", "10 0x40\n");
  return 0;
}
