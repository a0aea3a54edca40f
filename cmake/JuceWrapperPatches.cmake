# JUCE's VST3 and LV2 wrappers and its X11 windowing, compiled from our own copies with the patches
# in cmake/juce-wrapper-patches/ applied in the order of their names (patch --fuzz=0). The installed
# JUCE cannot be upgraded, so its faults in code that runs inside the host (state restore, the audio
# callback, the keyboard focus of an embedded window) are mended here: one concern a patch, each
# changing JUCE's own lines, never another patch's. The patches were made against exactly the files
# in juce-wrapper-patches/files.txt, a "<sha256>  <path>" line each: configuration stops if the
# installed JUCE is another version or any of them differs. The largest state the wrappers take is
# the compile definition OSK_LARGEST_DOCUMENT_BYTES of osk_core, which the plug-in links, so no patch
# includes a header of ours.
#
#   osk_use_patched_juce_gui()                         once, for every program JUCE's GUI is built into
#   osk_use_patched_juce_wrappers(<plug-in target>)   after juce_add_plugin
#
# The copies keep JUCE's layout under <build>/juce-wrappers/, so a patch names its files as they
# are named in JUCE's modules folder (a/juce_audio_plugin_client/VST3/..., applied with -p1).
# tools/regenerate-juce-patches.sh makes the series a git history (the originals, then one commit a
# patch) and writes it back from one; moving the patches to another JUCE is a rebase there (README,
# "JUCE's plug-in wrappers").

set(OSK_JUCE_PATCHED_VERSION 7.0.5)

# Every file copied, with the SHA-256 of the installed original the patches were made against: one
# "<sha256>  <path>" line each in juce-wrapper-patches/files.txt, which the patches' regeneration
# script reads too. A patch changes only these files.
set(OSK_JUCE_WRAPPER_TABLE "${CMAKE_CURRENT_LIST_DIR}/juce-wrapper-patches/files.txt")

# The table's entries as a list of "<path>|<sha256>".
function(_osk_juce_wrapper_table result)
  file(STRINGS "${OSK_JUCE_WRAPPER_TABLE}" lines)
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([0-9a-f]+)  ([^ |]+)$")
      message(FATAL_ERROR "JUCE wrapper patches: ${OSK_JUCE_WRAPPER_TABLE} has a line that is not \"<sha256>  <path>\": ${line}")
    endif()
    string(LENGTH "${CMAKE_MATCH_1}" length)
    if(NOT length EQUAL 64)
      message(FATAL_ERROR "JUCE wrapper patches: ${OSK_JUCE_WRAPPER_TABLE} has a hash that is not a SHA-256: ${line}")
    endif()
    list(APPEND entries "${CMAKE_MATCH_2}|${CMAKE_MATCH_1}")
  endforeach()
  set(${result} "${entries}" PARENT_SCOPE)
endfunction()

function(_osk_check_juce_wrapper_sources modules)
  if(NOT JUCE_VERSION VERSION_EQUAL OSK_JUCE_PATCHED_VERSION)
    message(FATAL_ERROR
      "The JUCE wrapper patches in cmake/juce-wrapper-patches/ were made for JUCE ${OSK_JUCE_PATCHED_VERSION}, "
      "but JUCE ${JUCE_VERSION} is installed. Install JUCE ${OSK_JUCE_PATCHED_VERSION} (Debian 12's juce-modules-source), "
      "or move the patches to the installed JUCE with tools/regenerate-juce-patches.sh (--new-base), which writes its hashes into ${OSK_JUCE_WRAPPER_TABLE}.")
  endif()

  _osk_juce_wrapper_table(entries)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 file)
    list(GET entry 1 expected)
    if(NOT EXISTS "${modules}/${file}")
      message(FATAL_ERROR "JUCE wrapper patches: ${modules}/${file} is missing from the installed JUCE.")
    endif()
    file(SHA256 "${modules}/${file}" actual)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR
        "JUCE wrapper patches: the installed ${modules}/${file} is not the file the patches in "
        "cmake/juce-wrapper-patches/ were made for (SHA-256 ${actual}, expected ${expected}). "
        "Install JUCE ${OSK_JUCE_PATCHED_VERSION} (Debian 12's juce-modules-source), or move the patches to this JUCE with "
        "tools/regenerate-juce-patches.sh (--new-base).")
    endif()
  endforeach()
endfunction()

# Copies the originals into a staging folder, applies every patch, and moves the results into
# place only where they changed, so configuring again rebuilds nothing.
function(_osk_patch_juce_wrapper_sources modules destination)
  find_program(OSK_PATCH_EXECUTABLE patch REQUIRED)
  file(GLOB patches "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-wrapper-patches/*.patch")
  list(SORT patches)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-wrapper-patches" "${OSK_JUCE_WRAPPER_TABLE}" ${patches})

  _osk_juce_wrapper_table(entries)
  set(files "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "\\|.*$" "" file "${entry}")
    list(APPEND files "${file}")
  endforeach()

  set(staging "${CMAKE_BINARY_DIR}/juce-wrappers-staging")
  file(REMOVE_RECURSE "${staging}")

  # JUCE's files end their lines in CR LF; the copies and the patches in LF, so the patches read
  # as plain text.
  foreach(file IN LISTS files)
    file(READ "${modules}/${file}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${staging}/${file}" "${text}")
  endforeach()

  foreach(patch IN LISTS patches)
    execute_process(
      COMMAND "${OSK_PATCH_EXECUTABLE}" --batch --forward --fuzz=0 --no-backup-if-mismatch --quiet
              -p1 -d "${staging}" -i "${patch}"
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "JUCE wrapper patches: ${patch} does not apply:\n${output}")
    endif()
  endforeach()

  foreach(file IN LISTS files)
    get_filename_component(folder "${destination}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${staging}/${file}" "${destination}/${file}" ONLY_IF_DIFFERENT)
  endforeach()

  file(REMOVE_RECURSE "${staging}")
endfunction()

# JUCE hands each plug-in format the plug-in client's sources through an interface library
# (juce_audio_plugin_client_<format>); only the format's own file compiles to anything there. That
# file is swapped for the patched copy.
function(_osk_swap_wrapper_source format modules patched)
  set(library juce_audio_plugin_client_${format})
  set(original "${modules}/juce_audio_plugin_client/juce_audio_plugin_client_${format}.cpp")
  get_target_property(sources ${library} INTERFACE_SOURCES)

  if(NOT original IN_LIST sources)
    message(FATAL_ERROR "JUCE wrapper patches: ${library} does not compile ${original}.")
  endif()

  list(TRANSFORM sources REPLACE "^${original}$"
    "${patched}/juce_audio_plugin_client/juce_audio_plugin_client_${format}.cpp")
  set_property(TARGET ${library} PROPERTY INTERFACE_SOURCES ${sources})
endfunction()

# Checks the installed files and writes the patched copies, once per configuration.
function(_osk_prepare_patched_juce modules patched)
  get_property(prepared GLOBAL PROPERTY OSK_PATCHED_JUCE_PREPARED)
  if(NOT prepared)
    _osk_check_juce_wrapper_sources("${modules}")
    _osk_patch_juce_wrapper_sources("${modules}" "${patched}")
    set_property(GLOBAL PROPERTY OSK_PATCHED_JUCE_PREPARED TRUE)
  endif()
endfunction()

# The GUI module's unity file is swapped for its copy, which includes the patched X11 windowing
# beside it and finds every other file of the module in the installed folder.
function(osk_use_patched_juce_gui)
  get_target_property(modules juce::juce_gui_basics INTERFACE_JUCE_MODULE_PATH)
  set(patched "${CMAKE_BINARY_DIR}/juce-wrappers")
  _osk_prepare_patched_juce("${modules}" "${patched}")

  set(original "${modules}/juce_gui_basics/juce_gui_basics.cpp")
  set(copy "${patched}/juce_gui_basics/juce_gui_basics.cpp")
  get_target_property(sources juce_gui_basics INTERFACE_SOURCES)

  if(NOT original IN_LIST sources)
    message(FATAL_ERROR "JUCE patches: juce_gui_basics does not compile ${original}.")
  endif()

  list(TRANSFORM sources REPLACE "^${original}$" "${copy}")
  set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES ${sources})
  set_source_files_properties("${copy}" TARGET_DIRECTORY osk_juce osk_juce_host
    PROPERTIES INCLUDE_DIRECTORIES "${modules}/juce_gui_basics")
endfunction()

function(osk_use_patched_juce_wrappers target)
  get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
  set(patched "${CMAKE_BINARY_DIR}/juce-wrappers")
  _osk_prepare_patched_juce("${modules}" "${patched}")

  foreach(format VST3 LV2)
    if(NOT TARGET ${target}_${format})
      continue()
    endif()
    _osk_swap_wrapper_source(${format} "${modules}" "${patched}")
    # First the copies (the VST3 wrapper's <juce_audio_processors/format_types/juce_VST3Common.h>
    # must find ours), then the original wrapper folders, where the copies' relative includes
    # ("../utility/...") lead.
    target_include_directories(${target}_${format} BEFORE PRIVATE
      "${patched}" "${modules}/juce_audio_plugin_client/${format}")
  endforeach()
endfunction()
