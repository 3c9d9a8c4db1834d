#include "platform/asset_path.h"

#include <filesystem>
#include <string_view>

namespace {

constexpr const char* InstalledAssetsParent = "../share/games/velmarod";

}  // namespace

std::optional<std::string> resolveAssetPath(const std::string& assetsParent, const char* path) {
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::string relative(path);
  for (char& c : relative)
    if (c == '\\') c = '/';
  if (relative.front() == '/') return std::nullopt;
  std::string_view rest(relative);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view piece = rest.substr(0, slash);
    if (piece == "..") return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (assetsParent.empty()) return relative;
  return assetsParent.back() == '/' ? assetsParent + relative : assetsParent + "/" + relative;
}

ProgramPlace programPlaceFor(const std::string& programFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = programFolder.empty() ? fs::path(".") : fs::path(programFolder);
  std::error_code error;
  if (fs::is_directory(folder / "Assets", error)) return {programFolder, false};
  const fs::path installed = (folder / InstalledAssetsParent).lexically_normal();
  if (fs::is_directory(installed / "Assets", error)) return {installed.string() + "/", true};
  // Neither holds them: the kit then names each file it misses beside the program.
  return {programFolder, false};
}
