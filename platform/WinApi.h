// The few Windows calls the game makes, done over SDL and std::filesystem.
#pragma once

#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;
using HANDLE = void*;
using HWND = void*;
using HINSTANCE = void*;
using LPSTR = char*;
using UINT = unsigned int;

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

constexpr int MAX_PATH = 260;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  char cFileName[MAX_PATH];
};

// A Yes/No question box; IDYES, IDNO (also when it cannot be shown).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Folder listing of a pattern "folder/*.ext" (the only form the game uses).
// Entries come sorted by name so that lists built from them are stable.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE search);
int lstrlenA(const char* text);

// The game's entry point; main() of the executable calls it.
int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int showCmd);
