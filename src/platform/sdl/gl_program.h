#pragma once

#include <string>

// Compiles and links a GL program from its two shaders; 0 with one line in *error on failure.
unsigned linkShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* error);
