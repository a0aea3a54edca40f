# One strict warning set for every target of the project's own code.
add_library(osk_warnings INTERFACE)
target_compile_options(osk_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion
  -Wimplicit-fallthrough -Wformat=2
  $<$<CXX_COMPILER_ID:Clang>:-Wconversion -Wsign-conversion -Wshorten-64-to-32>
  $<$<CXX_COMPILER_ID:GNU>:-Wconversion -Wsign-conversion -Wlogical-op -Wduplicated-cond>)
