/*
 * Gives each fuzz process a private working folder, starts the platform or the whole game in it,
 * and turns a broken expectation into an abort. Both start functions enter the folder and set the
 * headless mode, the virtual clock and the message box answer before the start-up call, then
 * switch drawing off. Static flags make repeated calls return at once, as a fuzz target calls them
 * for every input.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"

namespace fuzz {
namespace {

std::string Scratch;

// Leaves the folder before deleting it, and takes error codes so that nothing throws during exit.
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(Scratch, ec);
}

}  // namespace

void EnterScratchFolder() {
  if (!Scratch.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "korven-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) Finding("no scratch folder");
  Scratch = pattern;
  std::filesystem::current_path(Scratch);
  std::atexit(RemoveScratch);
}

void StartPlatformOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  EnterScratchFolder();
  platform_test::UseHeadless(true);
  platform_test::UseVirtualClock(true);
  platform_test::SetMessageBoxAnswer(IDNO);
  if (DxLib_Init() != 0) Finding("the platform does not start");
  platform_test::SetRasterize(false);
}

void StartGameOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  EnterScratchFolder();
  platform_test::UseHeadless(true);
  platform_test::UseVirtualClock(true);
  platform_test::SetMessageBoxAnswer(IDNO);
  if (StartUp() != 0) Finding("the game does not start");
  platform_test::SetRasterize(false);
}

void WriteInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) Finding("cannot write the input file");
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Finding("cannot write the input file");
  std::fclose(f);
}

void Finding(const char* what) {
  std::fprintf(stderr, "korven fuzz finding: %s\n", what);
  std::abort();
}

}  // namespace fuzz
