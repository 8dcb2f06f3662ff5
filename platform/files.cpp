// Folder listing for the replay menu, and the working folder, over std::filesystem.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/DxLib.h"
#include "platform/GameFolder.h"

namespace {

namespace fs = std::filesystem;

// Lists the entries of one folder that match a wildcard, through find-first, find-next and close
// calls, and can make the executable's folder the working one. FindFirstFileA reads the whole
// folder into a heap-allocated Search and hands its address out as the handle, with next at the
// entry last reported. FindNextFileA steps through that snapshot, and FindClose frees it, so a
// handle must be closed once and not used afterwards.
struct Search {
  std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
  size_t next = 0;
};

// Windows matches names without regard to case; '*' and '?' are the wildcards.
bool Matches(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    // Tries the rest of the pattern at every tail of the name, the empty one included, so "a*"
    // also matches "a".
    for (const char* n = name;; ++n) {
      if (Matches(pattern + 1, n)) return true;
      if (*n == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  if (*pattern == '?' ||
      std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name)))
    return Matches(pattern + 1, name + 1);
  return false;
}

void Fill(const Search& search, WIN32_FIND_DATAA* data) {
  const auto& [name, folder] = search.entries[search.next];
  data->dwFileAttributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  std::strncpy(data->cFileName, name.c_str(), MAX_PATH - 1);
  // strncpy writes no terminator when the name fills the count.
  data->cFileName[MAX_PATH - 1] = '\0';
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  const std::string full(pattern);
  const size_t slash = full.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : full.substr(0, slash);
  const std::string mask = slash == std::string::npos ? full : full.substr(slash + 1);

  auto* search = new Search;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() >= MAX_PATH || !Matches(mask.c_str(), name.c_str())) continue;
    // Kept apart from ec, so an entry whose type cannot be read is listed as a plain file and the
    // loop goes on.
    std::error_code typeError;
    search->entries.emplace_back(name, it->is_directory(typeError));
  }
  // Sorted by name, so that the list and its numbering stay the same from run to run.
  std::sort(search->entries.begin(), search->entries.end());
  if (search->entries.empty()) {
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  Fill(*search, data);
  return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
  if (!handle || handle == INVALID_HANDLE_VALUE || !data) return 0;
  auto* search = static_cast<Search*>(handle);
  // At the end next stays on the last entry, so further calls also return 0.
  if (search->next + 1 >= search->entries.size()) return 0;
  search->next += 1;
  Fill(*search, data);
  return 1;
}

BOOL FindClose(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return 0;
  delete static_cast<Search*>(handle);
  return 1;
}

int lstrlenA(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

bool EnterGameFolder() {
  std::error_code ec;
  // On Linux this link names the running executable.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return false;
  fs::current_path(exe.parent_path(), ec);
  return !ec;
}
