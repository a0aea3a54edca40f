# JUCE's VST3 and LV2 wrappers and its X11 windowing, compiled from our own copies with the patches
# in cmake/juce-wrapper-patches/ applied in the order of their names. The installed JUCE cannot be
# upgraded, so its faults in code that runs inside the host (state restore, the audio callback, the
# keyboard focus of an embedded window) are mended here. The patches were made against exactly the files listed below: configuration
# stops if the installed JUCE is another version or any of them differs.
#
#   osk_use_patched_juce_gui()                         once, for every program JUCE's GUI is built into
#   osk_use_patched_juce_wrappers(<plug-in target>)   after juce_add_plugin
#
# The copies keep JUCE's layout under <build>/juce-wrappers/, so a patch names its files as they
# are named in JUCE's modules folder (a/juce_audio_plugin_client/VST3/..., applied with -p1).

set(OSK_JUCE_PATCHED_VERSION 7.0.5)

# Every file copied, with the SHA-256 of the installed original the patches were made against; a
# patch changes only these (a new one that needs another file adds it here).
set(OSK_JUCE_WRAPPER_FILES
  juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
  juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
  juce_audio_processors/format_types/juce_VST3Common.h
  juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
  juce_audio_plugin_client/LV2/juce_LV2_Client.cpp
  juce_gui_basics/juce_gui_basics.cpp
  juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp)
set(OSK_JUCE_WRAPPER_SHA256
  7e14545b45492a7c203f376489d08205ee14b436a64172abf0eb12074abdc216
  394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9
  bd22209c331dda6a1bc7eab610a440a581bf24058db16fab9312563893bb80ac
  deee89a7c5eb8f604769373325dd9303b8e19f9bd1368dd420014a5697c41e4f
  7cbca4accdbd9401b686ef063ce8cf7ef3315d8de2d948a4071ad03ef85e64d0
  c75a116dd99316638ab3e24b352aea1bb5b1f0d409acc5f657b21338a1dcadd6
  7df227ec74c7c5fabb6cf4047c662d4ef9f873081001ae0a8960baad40024d3d)

function(_osk_check_juce_wrapper_sources modules)
  if(NOT JUCE_VERSION VERSION_EQUAL OSK_JUCE_PATCHED_VERSION)
    message(FATAL_ERROR
      "The JUCE wrapper patches in cmake/juce-wrapper-patches/ were made for JUCE ${OSK_JUCE_PATCHED_VERSION}, "
      "but JUCE ${JUCE_VERSION} is installed. Install JUCE ${OSK_JUCE_PATCHED_VERSION} (Debian 12's juce-modules-source), "
      "or re-make the patches against the installed JUCE and update the hashes in ${CMAKE_CURRENT_FUNCTION_LIST_FILE}.")
  endif()

  foreach(file expected IN ZIP_LISTS OSK_JUCE_WRAPPER_FILES OSK_JUCE_WRAPPER_SHA256)
    if(NOT EXISTS "${modules}/${file}")
      message(FATAL_ERROR "JUCE wrapper patches: ${modules}/${file} is missing from the installed JUCE.")
    endif()
    file(SHA256 "${modules}/${file}" actual)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR
        "JUCE wrapper patches: the installed ${modules}/${file} is not the file the patches in "
        "cmake/juce-wrapper-patches/ were made for (SHA-256 ${actual}, expected ${expected}). "
        "Install JUCE ${OSK_JUCE_PATCHED_VERSION} (Debian 12's juce-modules-source), or re-make the patches against this file.")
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
    "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-wrapper-patches" ${patches})

  set(staging "${CMAKE_BINARY_DIR}/juce-wrappers-staging")
  file(REMOVE_RECURSE "${staging}")

  # JUCE's files end their lines in CR LF; the copies and the patches in LF, so the patches read
  # as plain text.
  foreach(file IN LISTS OSK_JUCE_WRAPPER_FILES)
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

  foreach(file IN LISTS OSK_JUCE_WRAPPER_FILES)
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
