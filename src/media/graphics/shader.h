// Shader handles, and the selection that takes the place of the back ends' own shaders.
#pragma once

#include <cstddef>
#include <span>

namespace varur {

enum class ShaderKind { kVertex = 0, kPixel = 1, kGeometry = 2 };

// The code is copied. -1 without a device that runs shaders.
int CreateShaderHandleFromMemory(ShaderKind kind, std::span<const std::byte> code, bool async = false);
int LoadPixelShaderFromMemory(std::span<const std::byte> code);

// A handle of 0 or less ends the selection, as does deleting the shader.
int SetUserVertexShader(int shader);
int SetUserPixelShader(int shader);

// A graph of -1 empties the slot.
int SetUserShaderTexture(int slot, int graph);

}  // namespace varur
