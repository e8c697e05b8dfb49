#pragma once

#include <string>

namespace slipline {

/// Compiles a vertex and a fragment shader from their whole sources and links them into a program. Answers the
/// program's name, or 0 with the compiler's or linker's complaint in `error`; the stages are deleted either way.
unsigned LinkShaderProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

}  // namespace slipline
