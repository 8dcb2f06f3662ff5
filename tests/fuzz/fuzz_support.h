// What the fuzz targets share: a scratch working folder and the game, or just
// its platform, started once per process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// A fresh temporary folder becomes the working folder (once; removed at exit),
// so the game's record, binding and replay files of the player are never
// touched. libFuzzer reads its corpus files as it goes: give it their folders
// (and -artifact_prefix) as absolute paths.
void EnterScratchFolder();

// The headless platform on the virtual clock, drawing off, in the scratch folder.
void StartPlatformOnce();
// The same, then the game's own start-up (no data folder: no pictures or sounds).
void StartGameOnce();

// Writes an input to a file of the working folder.
void WriteInput(const char* path, const uint8_t* data, size_t size);

// Ends the process as a finding, with a line saying why.
[[noreturn]] void Finding(const char* what);

}  // namespace fuzz
