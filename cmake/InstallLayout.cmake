# Where an install puts each product, relative to the install prefix; the install rules, the
# plug-in's search for its manual and the tests all read these.
#   <prefix>/lib/vst3/OSK-QX3.vst3, <prefix>/lib/lv2/OSK-QX3.lv2   the bundles, each whole
#   <prefix>/bin/osk-qx3, <prefix>/bin/osk-qx3-standalone          the command-line program, the Standalone
#   <prefix>/share/applications, <prefix>/share/icons/hicolor      the Standalone's desktop entry and icons
#   <prefix>/share/man/man1                                         the manual pages
#   <prefix>/share/doc/osk-qx3                                      the manual
#   <prefix>/share/osk-qx3                                          the install's record and its uninstaller
#   <prefix>/share/vst3/presets/Tarvik/OSK-QX3                      the factory presets as VST3 preset files
# A per-user install (prefix ~/.local) puts the bundles into ~/.vst3 and ~/.lv2 and the VST3 preset
# files into ~/.vst3/presets/Tarvik/OSK-QX3, where hosts look without being told.
set(OSK_INSTALL_BIN_DIR bin)
set(OSK_INSTALL_VST3_DIR lib/vst3)
set(OSK_INSTALL_LV2_DIR lib/lv2)
set(OSK_INSTALL_DOC_DIR share/doc/${OSK_PACKAGE_NAME})
set(OSK_INSTALL_DATA_DIR share/${OSK_PACKAGE_NAME})
set(OSK_INSTALL_MAN_DIR share/man/man1)
set(OSK_INSTALL_APPLICATIONS_DIR share/applications)
set(OSK_INSTALL_ICONS_DIR share/icons/hicolor)
set(OSK_INSTALL_VST3_PRESETS_DIR share/vst3/presets/${OSK_MANUFACTURER})
set(OSK_USER_PREFIX .local)   # these four below the home folder
set(OSK_USER_VST3_DIR .vst3)
set(OSK_USER_LV2_DIR .lv2)
set(OSK_USER_VST3_PRESETS_DIR .vst3/presets/${OSK_MANUFACTURER})
# The VST3 preset files in the build folder: a folder named after the plug-in, as installed.
set(OSK_VST3_PRESETS_BUILD_DIR vst3-presets/${OSK_PRODUCT_NAME})

set(OSK_STANDALONE_PROGRAM ${OSK_PACKAGE_NAME}-standalone)
set(OSK_ICON_SIZES 16 24 32 48 64 128 256)
set(OSK_MANUAL_FILE "${OSK_PRODUCT_NAME} Manual.pdf")

# How the plug-in finds its installed manual: from its binary's folder up to the folder that holds
# its bundle; in a per-user install (that folder is ~/.vst3 or ~/.lv2) the manual is below
# ~/.local, otherwise below the prefix the bundle's folder is in.
set(OSK_PACKAGE_PREFIX /usr)
# The VST3's binary folder is named after the processor, as JUCE builds it (x86_64-linux, aarch64-linux).
set(OSK_VST3_BINARY_FOLDER "${OSK_PRODUCT_NAME}.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux")
if(WIN32)
  # Windows has no install layout of ours: the zip holds the VST3 bundle with the manual in its
  # Resources folder, and the Standalone with the manual beside it.
  set(OSK_VST3_BINARY_FOLDER "${OSK_PRODUCT_NAME}.vst3/Contents/x86_64-win")
  set(OSK_INSTALL_DOC_DIR "${OSK_PRODUCT_NAME}.vst3/Contents/Resources")
  set(OSK_INSTALL_VST3_DIR .)
  set(OSK_INSTALL_BIN_DIR .)
  set(OSK_STANDALONE_FOLDER_IS_MANUAL_FOLDER TRUE)
endif()
set(OSK_LV2_BINARY_FOLDER "${OSK_PRODUCT_NAME}.lv2")
function(osk_relative_path from to out)
  file(RELATIVE_PATH path "/root/${from}" "/root/${to}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
osk_relative_path("${OSK_VST3_BINARY_FOLDER}" "" OSK_VST3_TO_BUNDLE_FOLDER)
osk_relative_path("${OSK_LV2_BINARY_FOLDER}" "" OSK_LV2_TO_BUNDLE_FOLDER)
osk_relative_path("${OSK_INSTALL_VST3_DIR}/${OSK_VST3_BINARY_FOLDER}" "${OSK_INSTALL_DOC_DIR}" OSK_VST3_TO_MANUAL)
osk_relative_path("${OSK_INSTALL_LV2_DIR}/${OSK_LV2_BINARY_FOLDER}" "${OSK_INSTALL_DOC_DIR}" OSK_LV2_TO_MANUAL)
osk_relative_path("${OSK_INSTALL_BIN_DIR}" "${OSK_INSTALL_DOC_DIR}" OSK_STANDALONE_TO_MANUAL)
if(OSK_STANDALONE_FOLDER_IS_MANUAL_FOLDER)
  set(OSK_STANDALONE_TO_MANUAL .)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.h.in ${CMAKE_BINARY_DIR}/generated/InstallLayout.h @ONLY)
