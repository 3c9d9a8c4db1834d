/*
 * Checks game paths and joins them to the folder that holds Assets. resolveAssetPath relies on
 * pathInsideAssets for every refusal and puts the folder in front of what it accepts.
 * programPlaceFor finds that folder by looking at the disk, while the other two work on text
 * alone.
 */
#include "platform/asset_path.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

constexpr const char* InstalledAssetsParent = "../share/games/velmarod";

}  // namespace

std::optional<std::string> pathInsideAssets(const char* path) {
  if (path == nullptr) return std::nullopt;
  std::string relative(path);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  constexpr std::string_view Prefix = "Assets/";
  if (!relative.starts_with(Prefix) || relative.size() == Prefix.size()) return std::nullopt;
  std::string_view rest = std::string_view(relative).substr(Prefix.size());
  for (std::string_view left = rest; !left.empty();) {
    const size_t slash = left.find('/');
    // Whole segments are compared, so "a..b.png" passes while "Image/../x.png" is refused.
    if (left.substr(0, slash) == "..") return std::nullopt;
    // npos + 1 wraps to 0, so without this stop the last segment would be looked at for ever.
    if (slash == std::string_view::npos) break;
    left.remove_prefix(slash + 1);
  }
  return std::string(rest);
}

std::optional<std::string> resolveAssetPath(const std::string& assetsParent, const char* path) {
  const std::optional<std::string> inside = pathInsideAssets(path);
  if (!inside) return std::nullopt;
  const std::string relative = "Assets/" + *inside;
  if (assetsParent.empty()) return relative;
  return assetsParent.back() == '/' ? assetsParent + relative : assetsParent + "/" + relative;
}

ProgramPlace programPlaceFor(const std::string& programFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = programFolder.empty() ? fs::path(".") : fs::path(programFolder);
  // With an error code passed in, a folder that cannot be looked at counts as absent instead of
  // throwing.
  std::error_code error;
  if (fs::is_directory(folder / "Assets", error)) return {programFolder, false};
  const fs::path installed = (folder / InstalledAssetsParent).lexically_normal();
  if (fs::is_directory(installed / "Assets", error)) return {installed.string() + "/", true};
  // Neither holds them: the kit then names each file it misses beside the program.
  return {programFolder, false};
}
