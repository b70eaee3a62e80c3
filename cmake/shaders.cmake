# kest_shaders(<target> TABLE <name> NAMESPACE <namespace> SHADERS <variant>...)
#
# Compiles HLSL variants at build time and embeds them in <target>. A variant is one string:
#
#   "<name> <file> <entry point> <profile>[|<profile>...] [SWITCH[=value]...]"
#
# Of several profiles the first one that the shader fits is used. The generated header "<TABLE>.h" declares
# `std::span<const std::uint32_t> <name>` for each variant and `Find(name)`, which is empty for an unknown name.
function(kest_shaders target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TABLE;NAMESPACE" "SHADERS")
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(stem ${folder}/${arg_TABLE})
  list(JOIN arg_SHADERS "\n" manifest)
  file(CONFIGURE OUTPUT ${stem}.txt CONTENT "${manifest}\n")
  file(GLOB_RECURSE hlsl CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.hlsl ${CMAKE_CURRENT_SOURCE_DIR}/*.asm
    ${PROJECT_SOURCE_DIR}/src/*.hlsl)

  # The compiler is a 64-bit program whatever is being built, since the build machine may not run 32-bit ones.
  add_custom_command(OUTPUT ${stem}.h ${stem}.cpp
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-tool ${KEST_SHADER_COMPILER}
      ${stem}.txt ${PROJECT_SOURCE_DIR}/src ${arg_NAMESPACE} ${stem}
    DEPENDS shader_compiler ${KEST_SHADER_COMPILER} ${stem}.txt ${hlsl}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Compiling the shaders of ${arg_TABLE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${stem}.h ${stem}.cpp)
  target_include_directories(${target} PRIVATE ${folder})
endfunction()

set(KEST_SHADER_COMPILER ${PROJECT_BINARY_DIR}/tools/shader_compiler/shader_compiler.exe)
