#include "platform/asset_path.h"

#include <string_view>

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
