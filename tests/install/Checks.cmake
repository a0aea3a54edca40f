# What the install and package tests check of an installed tree.

function(osk_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${failed}):\n${out}\n${err}")
  endif()
  set(osk_output "${out}" PARENT_SCOPE)
  set(osk_errors "${err}" PARENT_SCOPE)
endfunction()

# Every file and folder below a folder, relative to it, sorted, one a line.
function(osk_tree out folder)
  file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
  list(SORT paths)
  list(JOIN paths "\n" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(osk_same_files from to)
  osk_tree(a "${from}")
  osk_tree(b "${to}")
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${to} does not hold what ${from} holds:\n--- built\n${a}\n--- installed\n${b}")
  endif()
endfunction()

function(osk_same_content a b)
  file(SHA256 "${a}" ha)
  file(SHA256 "${b}" hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${b} differs from ${a}")
  endif()
endfunction()

# lilv finds the LV2 where it was installed; the desktop entry is valid; each manual page reads
# without a warning.
function(osk_check_installed_tree prefix lv2_folder uri package standalone)
  osk_run(${CMAKE_COMMAND} -E env "LV2_PATH=${lv2_folder}" lv2info "${uri}")
  foreach(expected "Name: +OSK-QX3" "Symbol: +inputVol" "Symbol: +phaseOn")
    if(NOT osk_output MATCHES "${expected}")
      message(FATAL_ERROR "lv2info in ${lv2_folder} does not show \"${expected}\":\n${osk_output}")
    endif()
  endforeach()

  osk_run(desktop-file-validate "${prefix}/share/applications/${package}.desktop")
  if(NOT osk_output STREQUAL "" OR NOT osk_errors STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${osk_output}${osk_errors}")
  endif()

  foreach(page ${package} ${standalone})
    osk_run(${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "${prefix}/share/man/man1/${page}.1.gz")
    string(FIND "${osk_output}" "NAME" at)
    if(at LESS 0 OR NOT osk_errors STREQUAL "")
      message(FATAL_ERROR "man -l ${page}:\n${osk_output}\n${osk_errors}")
    endif()
  endforeach()
endfunction()
