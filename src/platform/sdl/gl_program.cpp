/*
 * Builds a GL program in two stages, compiling each shader and then linking the pair. Each failure
 * path deletes the objects made so far and returns 0, so the caller owns nothing but a finished
 * program.
 */
#include "platform/sdl/gl_program.h"

#include <epoxy/gl.h>

namespace {

unsigned compileShader(GLenum kind, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[512] = {};
  // A log longer than the buffer is cut to 511 characters and still ends in a null.
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  *error = std::string("shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned linkShaderProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* error) {
  GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return 0;
  GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go when the program does, so this suits
  // both outcomes of the link.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  *error = "shader program does not link";
  glDeleteProgram(program);
  return 0;
}
