# Language level, warnings and sanitizers for everything in the tree.
set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror -pipe)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlapping copies inside std::string's own operators (GCC bug 105329).
  add_compile_options(-Wno-restrict)
else()
  # Clang reports a deprecated call inside libstdc++ 12's own std::stable_sort. The GCC builds still catch ours.
  add_compile_options(-Wno-deprecated-declarations)
endif()

if(MINGW)
  # GCC relies on the registers that this file's copy of an inline function spares, but the linker may keep another's.
  add_compile_options(-fno-ipa-ra)
endif()

# The same arithmetic, and so the same pixels, on 32 and 64 bits.
add_compile_options(-msse2 -mfpmath=sse -ffp-contract=off)

if(WIN32)
  enable_language(RC)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _USE_MATH_DEFINES _WIN32_WINNT=0x0A00)
  add_link_options(-static)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Windows aligns the stacks of its callbacks and threads to 4 bytes only; SSE spills need 16.
    add_compile_options(-mstackrealign)
    # The C library's blocks are aligned to 8 bytes only, while GCC takes every plain `new` for 16: types aligned to
    # 16 then go through the aligned `new`.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-faligned-new=8>)
    # 4 GB of addresses in place of 2 on 64-bit Windows and under Wine. Little of the 2 GB is left to the program once
    # the system's own libraries are in: a software renderer's threads and shader compiles, the sound server's
    # buffers and a media framework can take most of it. Windows hands out the upper half only when the lower one is
    # spoken for, and nothing here keeps an address in a signed or 31-bit number.
    add_link_options(-Wl,--large-address-aware)
  endif()
else()
  add_link_options(-pthread)
  # Clang keeps the system's own linker: gold warns about every symbol of Clang's AddressSanitizer runtime that it
  # cannot export.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=gold)
  endif()
endif()

if(KEST_SANITIZERS)
  add_compile_options(-fsanitize=${KEST_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${KEST_SANITIZERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Instrumentation misleads these flow analyses; the builds without it keep them on.
    add_compile_options(-Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endif()

if(KEST_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
