// Compiles a list of HLSL variants into a C++ source and header. cmake/shaders.cmake describes the list.
//
// usage: shader_compiler LIST INCLUDE_ROOT NAMESPACE OUTPUT_STEM
#include <vkd3d_shader.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assemble.h"

namespace {

using Code = std::vector<std::uint32_t>;

// One line of the list. The name becomes a C++ identifier in the output, the profiles are
// alternatives in order of preference, and the code stays empty until main fills it in.
struct Variant {
  std::string name;
  std::string file;
  std::string entry;
  std::vector<std::string> profiles;
  std::vector<std::pair<std::string, std::string>> switches;
  Code code;
};

// None means that the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The line "Glow glow.hlsl Main ps_2_0|ps_3_0 SOFT SIZE=4" gives two profiles and the switches
// SOFT as "1" and SIZE as "4". The first four words are required, so a blank line is an error as
// well.
Variant ParseVariant(const std::string& line) {
  Variant variant;
  std::string profiles;
  std::istringstream words(line);
  if (!(words >> variant.name >> variant.file >> variant.entry >> profiles))
    throw std::runtime_error("incomplete variant: " + line);
  std::istringstream choices(profiles);
  for (std::string profile; std::getline(choices, profile, '|');) variant.profiles.push_back(profile);
  for (std::string word; words >> word;) {
    const auto equals = word.find('=');
    variant.switches.emplace_back(word.substr(0, equals), equals == word.npos ? "1" : word.substr(equals + 1));
  }
  return variant;
}

// Includes are named by their path from the include root, as in the C++ sources.
int OpenInclude(const char* name, bool, const char*, void* root, vkd3d_shader_code* out) {
  // The root arrives through the include_context that CompileFor sets.
  const auto text = ReadFile(*static_cast<const std::string*>(root) + "/" + name);
  if (!text) return VKD3D_ERROR;
  *out = {strdup(text->c_str()), text->size()};
  return VKD3D_OK;
}

// The text was copied with strdup, so it has to go back through free.
void CloseInclude(const vkd3d_shader_code* code, void*) { std::free(const_cast<void*>(code->code)); }

// Windows refuses a model 2 pixel shader that is over these limits; neither the compiler nor Wine checks them.
bool FitsPixelModel2(const Code& code) {
  constexpr int kArithmeticSlots = 64, kTextureSlots = 32;
  constexpr unsigned kTemporaries = 12, kConstants = 32;
  enum Opcode { kLerp = 0x12, kDeclare = 0x1F, kPower = 0x20, kCross = 0x21, kNormalise = 0x24, kSinCos = 0x25 };
  enum { kKill = 0x41, kSample = 0x42, kDefine = 0x51, kDot2Add = 0x5A, kComment = 0xFFFE, kEnd = 0xFFFF };
  enum RegisterKind { kTemporary = 0, kConstant = 2 };

  int arithmetic = 0, texture = 0;
  // Word 0 is the shader's version, so the instructions begin at 1. The checked access throws if
  // the code runs out before the end token.
  for (std::size_t at = 1; (code.at(at) & 0xFFFF) != kEnd;) {
    const unsigned opcode = code[at] & 0xFFFF;
    // A comment keeps its length in 15 bits from bit 16 on, an instruction its operand count in 4
    // bits from bit 24 on: 0x02000001 is followed by two operands.
    const unsigned operands = opcode == kComment ? code[at] >> 16 & 0x7FFF : code[at] >> 24 & 0xF;
    const std::size_t first = at + 1;
    // Moved on before the switch, so that the continue below goes straight to the next
    // instruction.
    at = first + operands;
    switch (opcode) {
      case kComment:
      case kDeclare:
      // These take no slot, and their words must skip the register check: a definition holds raw
      // floats, which would be misread as registers.
      case kDefine: continue;
      case kKill:
      case kSample: ++texture; break;
      // The instructions from here to the default expand to several slots each; one counted as a
      // single slot would let a shader through that Windows refuses.
      case kLerp:
      case kCross:
      case kDot2Add: arithmetic += 2; break;
      case kPower:
      case kNormalise: arithmetic += 3; break;
      case kSinCos: arithmetic += 8; break;
      default: ++arithmetic;
    }
    for (std::size_t i = first; i < at; ++i) {
      // The register kind is split: its low three bits are at 28 to 30, its upper two at 11 and
      // 12. For example, 0xA0E40005 is kind 2, number 5, a constant within the limit. Temporary 12
      // would be refused, since they count from 0.
      const unsigned kind = (code.at(i) >> 28 & 7) | (code[i] >> 8 & 0x18), number = code[i] & 0x7FF;
      if ((kind == kTemporary && number >= kTemporaries) || (kind == kConstant && number >= kConstants)) return false;
    }
  }
  return arithmetic <= kArithmeticSlots && texture <= kTextureSlots;
}

// Compiles for one profile and throws on any message, even a mere warning. The root is taken by
// value because the include context is a pointer to non-const.
Code CompileFor(const Variant& variant, const std::string& profile, std::string includeRoot) {
  const auto source = ReadFile(variant.file);
  if (!source) throw std::runtime_error("cannot read " + variant.file);

  std::vector<vkd3d_shader_macro> macros;
  // The macros only point into the variant's strings, so the loop must bind by reference; copies
  // would be gone before the compiler reads them.
  for (const auto& [name, value] : variant.switches) macros.push_back({name.c_str(), value.c_str()});

  vkd3d_shader_preprocess_info preprocess{};
  preprocess.type = VKD3D_SHADER_STRUCTURE_TYPE_PREPROCESS_INFO;
  preprocess.macros = macros.data();
  preprocess.macro_count = macros.size();
  preprocess.pfn_open_include = OpenInclude;
  preprocess.pfn_close_include = CloseInclude;
  preprocess.include_context = &includeRoot;

  vkd3d_shader_hlsl_source_info hlsl{};
  hlsl.type = VKD3D_SHADER_STRUCTURE_TYPE_HLSL_SOURCE_INFO;
  // The structures form a chain through their next pointers, from the compile info to the HLSL
  // source to the preprocessor. A structure left out of it would be ignored.
  hlsl.next = &preprocess;
  hlsl.entry_point = variant.entry.c_str();
  hlsl.profile = profile.c_str();

  vkd3d_shader_compile_info info{};
  info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
  info.next = &hlsl;
  info.source = {source->data(), source->size()};
  info.source_type = VKD3D_SHADER_SOURCE_HLSL;
  // The fourth character is the major shader model: "ps_2_0" has '2' and yields the older
  // bytecode, "vs_4_0" has '4' and yields DXBC.
  info.target_type = profile.at(3) < '4' ? VKD3D_SHADER_TARGET_D3D_BYTECODE : VKD3D_SHADER_TARGET_DXBC_TPF;
  info.log_level = VKD3D_SHADER_LOG_WARNING;
  info.source_name = variant.file.c_str();

  vkd3d_shader_code output{};
  char* messages = nullptr;
  const int result = vkd3d_shader_compile(&info, &output, &messages);
  // Copied first, so that the library's own text can be freed before the throw below.
  const std::string complaints = messages ? messages : "";
  vkd3d_shader_free_messages(messages);
  if (result < 0 || !complaints.empty()) throw std::runtime_error(variant.name + " (" + profile + "):\n" + complaints);

  // Rounded up to whole words: 10 bytes would take 3 words, with the last two bytes left zero.
  Code code((output.size + 3) / 4);
  std::memcpy(code.data(), output.code, output.size);
  vkd3d_shader_free_shader_code(&output);
  return code;
}

// Shaders that need what the HLSL compiler cannot give them (relative addressing of constants, and few temporary
// registers) are written in assembly.
Code Assemble(const Variant& variant) {
  const auto source = ReadFile(variant.file);
  if (!source) throw std::runtime_error("cannot read " + variant.file);
  std::string complaints;
  std::optional<Code> code = AssembleShader(*source, variant.file, variant.switches, complaints);
  if (!code) throw std::runtime_error(variant.name + " (assembly):\n" + complaints);
  return *std::move(code);
}

// Takes the first profile that works out. A compile error throws at once and does not move on to
// the next profile; only ps_2_0 code over the limits does, so "ps_2_0|ps_3_0" uses model 3 just
// for shaders too long for model 2.
Code Compile(const Variant& variant, const std::string& includeRoot) {
  // The entry and the profiles have no effect on assembly, though the list must still name them.
  if (variant.file.ends_with(".asm")) return Assemble(variant);
  for (const std::string& profile : variant.profiles) {
    Code code = CompileFor(variant, profile, includeRoot);
    if (profile != "ps_2_0" || FitsPixelModel2(code)) return code;
  }
  throw std::runtime_error(variant.name + " is too long for ps_2_0");
}

// Writes a header that declares a span for each variant, and a source with the words and a Find
// that compares the names one after another. An unknown name finds an empty span.
void WriteTable(const std::vector<Variant>& variants, const std::string& space, const std::string& stem) {
  constexpr const char* kSpan = "std::span<const std::uint32_t>";
  std::ofstream header(stem + ".h", std::ios::binary), source(stem + ".cpp", std::ios::binary);
  header << "// Generated by tools/shader_compiler.\n#pragma once\n#include <cstdint>\n#include <span>\n"
         << "#include <string_view>\nnamespace " << space << " {\n";
  // The include needs the bare file name: "out/shaders" gives "shaders.h". Without a slash, npos +
  // 1 wraps to 0 and the whole stem is taken. The hex setting lasts for all the words written
  // below.
  source << "#include \"" << stem.substr(stem.rfind('/') + 1) << ".h\"\nnamespace " << space << " {\n" << std::hex;
  for (const Variant& variant : variants) {
    header << "extern const " << kSpan << " " << variant.name << ";\n";
    source << "static constexpr std::uint32_t " << variant.name << "Code[] = {";
    for (const std::uint32_t word : variant.code) source << "0x" << word << ",";
    // With constinit the span is set before any code runs, so initialisers in other sources can
    // use it.
    source << "};\nconstinit const " << kSpan << " " << variant.name << " = " << variant.name << "Code;\n";
  }
  header << kSpan << " Find(std::string_view name);\n}\n";
  source << kSpan << " Find(std::string_view name) {\n";
  for (const Variant& variant : variants)
    source << "  if (name == \"" << variant.name << "\") return " << variant.name << ";\n";
  source << "  return {};\n}\n}\n";
  // Flushing here brings out errors that the destructors would swallow, such as a full disk. A
  // file that could not be opened is caught here too.
  if (!header.flush() || !source.flush()) throw std::runtime_error("cannot write " + stem);
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 5) throw std::runtime_error("usage: shader_compiler LIST INCLUDE_ROOT NAMESPACE OUTPUT_STEM");
  std::ifstream list(argv[1]);
  if (!list) throw std::runtime_error(std::string("cannot read ") + argv[1]);

  std::vector<Variant> variants;
  for (std::string line; std::getline(list, line);) {
    // The reference holds only until the next emplace_back, which may move the elements, so the
    // code is filled in within the same pass.
    Variant& variant = variants.emplace_back(ParseVariant(line));
    variant.code = Compile(variant, argv[2]);
  }
  // Reached only when every variant has compiled, so a failing shader leaves earlier output files
  // untouched.
  WriteTable(variants, argv[3], argv[4]);
  return 0;
} catch (const std::exception& error) {
  std::cerr << "shader_compiler: " << error.what() << '\n';
  return 1;
}
