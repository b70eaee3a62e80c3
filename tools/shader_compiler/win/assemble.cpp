/*
 * Turns shader assembly text into 32-bit words of bytecode through a function looked up at run
 * time in the system's compiler library, handing its messages back as text.
 */
#include "assemble.h"

#include <d3dcommon.h>
#include <windows.h>

#include <cstring>

namespace {

// As the system's shader library exports it; its header does not declare it.
using AssembleFunction = HRESULT(WINAPI*)(const void* data, SIZE_T size, const char* fileName,
                                          const D3D_SHADER_MACRO* macros, ID3DInclude* include, UINT flags,
                                          ID3DBlob** code, ID3DBlob** messages);

// The system's own handler of #include, which reads files beside the including one.
ID3DInclude* const kStandardInclude = reinterpret_cast<ID3DInclude*>(static_cast<UINT_PTR>(1));

AssembleFunction FindAssembler() {
  // The library is never freed, so the pointer found in it stays valid.
  HMODULE const library = LoadLibraryW(L"d3dcompiler_47.dll");
  return library ? reinterpret_cast<AssembleFunction>(reinterpret_cast<void*>(GetProcAddress(library, "D3DAssemble")))
                 : nullptr;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> AssembleShader(const std::string& source, const std::string& fileName,
                                                         const std::vector<std::pair<std::string, std::string>>& macros,
                                                         std::string& messages) {
  // The lookup runs once, on the first call, and a null result is kept too.
  static const AssembleFunction assemble = FindAssembler();
  if (!assemble) {
    messages = "the system has no shader assembler";
    return std::nullopt;
  }
  std::vector<D3D_SHADER_MACRO> defines;
  // The entries point into the caller's strings, bound by reference, so no text is copied.
  for (const auto& [name, value] : macros) defines.push_back({name.c_str(), value.c_str()});
  // A null pair ends the list, which carries no count.
  defines.push_back({nullptr, nullptr});
  ID3DBlob* code = nullptr;
  ID3DBlob* complaints = nullptr;
  const HRESULT result =
      assemble(source.data(), source.size(), fileName.c_str(), defines.data(), kStandardInclude, 0, &code, &complaints);
  // Read before the result is checked, so text reaches the caller on success as well as failure.
  if (complaints) {
    messages.assign(static_cast<const char*>(complaints->GetBufferPointer()), complaints->GetBufferSize());
    complaints->Release();
  }
  if (FAILED(result) || !code) {
    if (code) code->Release();
    return std::nullopt;
  }
  // Rounds up to whole words: 10 bytes give 3, with the last two bytes left zero.
  std::vector<std::uint32_t> words((code->GetBufferSize() + 3) / 4);
  std::memcpy(words.data(), code->GetBufferPointer(), code->GetBufferSize());
  code->Release();
  return words;
}
