# Fails when an instruction-set file of the vector kernels defines a global or weak symbol other than
# its kernel table: such a symbol (an inline function compiled for AVX-512, say) could be the copy the
# linker keeps for the whole program, and stop it on a processor without that instruction set.
string(REPLACE "|" ";" objects "${OBJECTS}")

foreach(object IN LISTS objects)
  execute_process(COMMAND "${NM}" --defined-only --extern-only "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)

  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${object}")
  endif()

  string(REPLACE "\n" ";" lines "${symbols}")
  set(tables 0)

  foreach(line IN LISTS lines)
    if(line MATCHES "_ZN3osk6vector1[0-9](avx2|avx512|neon)KernelsE$")
      math(EXPR tables "${tables} + 1")
    elseif(NOT line STREQUAL "" AND NOT line MATCHES "DW\\.ref\\.__gxx_personality_v0$")
      message(FATAL_ERROR "${object} shows more than its kernel table: ${line}")
    endif()
  endforeach()

  if(NOT tables EQUAL 1)
    message(FATAL_ERROR "${object} defines no kernel table")
  endif()
endforeach()
