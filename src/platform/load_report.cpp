#include "platform/load_report.h"

#include <cstdio>

void LoadReport::fileNotLoaded(const char* path, const std::string& why) {
  const std::string name = path ? path : "";
  if (!reported_.insert(name).second) return;
  // The reason comes from a decoder and may hold line breaks; the report stays one line.
  std::string reason = why;
  for (char& c : reason)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "Velmarod: cannot load %s: %s\n", name.c_str(), reason.c_str());
}
