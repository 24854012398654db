# Hardened programs, as distributions build them. GCC and Clang on Linux: position-independent
# executables (ASLR), stack protector, format-string checks, _FORTIFY_SOURCE=2 where the build
# optimises (it needs the optimiser, and warns without it) and read-only relocations bound at start
# (-z relro -z now); these are the flags Debian's dpkg-buildflags gives with hardening=+all.
# MinGW-w64: the stack protector, and the PE flags for ASLR (with high-entropy addresses) and DEP.
# Sanitizer and fuzzing builds turn it off: the sanitizers check more, and _FORTIFY_SOURCE hides
# calls from them.
option(KELVORA_HARDENING "Build hardened programs" ON)
if(NOT KELVORA_HARDENING OR MSVC)
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-fstack-protector-strong)
if(WIN32)
  add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
