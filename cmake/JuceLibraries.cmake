# JUCE compiled once into static libraries that every program links, so a rebuild stays cheap.
#   osk_juce       : what the plug-in formats and the command-line tools need
#   osk_juce_host  : the plug-in hosting side, for the real-host tests only

set(OSK_JUCE_COMMON_DEFINITIONS
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_OGGVORBIS=0   # not a format we read or write
  JUCE_USE_FLAC=1
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_MODAL_LOOPS_PERMITTED=1)

# Debian's JUCE leaves out its bundled codecs and image libraries: link the system's own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OSK_SYSTEM_CODECS REQUIRED IMPORTED_TARGET flac libpng libjpeg zlib)
if(WIN32)
  # FLAC's headers declare DLL imports unless told the library is static, as the Windows build's is.
  target_compile_definitions(PkgConfig::OSK_SYSTEM_CODECS INTERFACE FLAC__NO_DLL)
endif()

function(osk_add_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  target_link_libraries(${name}
    PRIVATE ${ARG_MODULES}
    PUBLIC juce::juce_recommended_config_flags PkgConfig::OSK_SYSTEM_CODECS)
  target_compile_definitions(${name}
    PUBLIC ${OSK_JUCE_COMMON_DEFINITIONS} ${ARG_DEFINITIONS}
    INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  # SYSTEM: the strict warnings are for our code, not for JUCE's headers.
  target_include_directories(${name} SYSTEM
    INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
endfunction()

osk_add_juce_library(osk_juce
  MODULES juce::juce_audio_utils juce::juce_audio_formats juce::juce_audio_devices
          juce::juce_audio_processors juce::juce_gui_extra)

# LV2 is not built for Windows, so its hosting isn't either.
osk_add_juce_library(osk_juce_host
  MODULES juce::juce_audio_processors juce::juce_audio_formats
  DEFINITIONS JUCE_PLUGINHOST_VST3=1 $<IF:$<PLATFORM_ID:Windows>,JUCE_PLUGINHOST_LV2=0,JUCE_PLUGINHOST_LV2=1>)

# The hosting code calls plug-ins, and JUCE's bundled serd, sord and lilv call their callbacks, through
# pointers of C types that differ from the callees' own (const, void*), as C code does: the
# sanitizers' function-type check, which compares them, stays off in the two files of that code.
if(OSK_SANITIZE)
  get_target_property(OSK_JUCE_MODULES juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
  set_source_files_properties(
    "${OSK_JUCE_MODULES}/juce_audio_processors/juce_audio_processors.cpp"
    "${OSK_JUCE_MODULES}/juce_audio_processors/juce_audio_processors_lv2_libs.cpp"
    PROPERTIES COMPILE_OPTIONS "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,osk_juce_host>:-fno-sanitize=function>")
endif()
