// Assembles a shader written in the assembly language of shader models 1 to 3, with the system's shader library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// None on failure, with the assembler's messages in `messages`.
std::optional<std::vector<std::uint32_t>> AssembleShader(const std::string& source, const std::string& fileName,
                                                         const std::vector<std::pair<std::string, std::string>>& macros,
                                                         std::string& messages);
