# The zip a Windows user installs from by hand: the VST3 bundle with the manual in its Resources
# folder (where the plug-in looks for it), the Standalone with the manual beside it, the
# command-line program, the factory presets as VST3 preset files (in the folder layout of the
# user's VST3 preset folder) and a read-me naming the standard VST3 folders; the binaries stripped. The manual and the
# preset files are the native build's: its osk-qx3 draws the manual's pictures and writes the files.
set(OSK_ZIP_NAME "${OSK_PRODUCT_NAME}-${PROJECT_VERSION}-windows-x64")
set(stage "${CMAKE_BINARY_DIR}/zip/${OSK_ZIP_NAME}")
set(manual "${OSK_TOOLS_BUILD}/docs/${OSK_MANUAL_FILE}")
set(vst3Presets "${OSK_TOOLS_BUILD}/${OSK_VST3_PRESETS_BUILD_DIR}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_target(osk_windows_zip ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "$<TARGET_FILE_DIR:OskQx3_VST3>/../.." "${stage}/${OSK_PRODUCT_NAME}.vst3"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/Resources"
  COMMAND ${CMAKE_COMMAND} -E copy "${manual}" "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/Resources/"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${vst3Presets}" "${stage}/VST3 Presets/${OSK_MANUFACTURER}/${OSK_PRODUCT_NAME}"
  COMMAND ${CMAKE_COMMAND} -E copy "${manual}" "$<TARGET_FILE:OskQx3_Standalone>" "$<TARGET_FILE:osk-qx3>"
          "${CMAKE_BINARY_DIR}/zip/README.txt" "${stage}/"
  # Without the symbols and the debugging sections of MinGW's static runtime: half the size.
  COMMAND "${CMAKE_STRIP}" --strip-unneeded "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/x86_64-win/${OSK_PRODUCT_NAME}.vst3"
          "${stage}/$<TARGET_FILE_NAME:OskQx3_Standalone>" "${stage}/$<TARGET_FILE_NAME:osk-qx3>"
  COMMAND ${CMAKE_COMMAND} -E chdir "${CMAKE_BINARY_DIR}/zip" ${CMAKE_COMMAND} -E tar cf "${CMAKE_BINARY_DIR}/${OSK_ZIP_NAME}.zip" --format=zip "${OSK_ZIP_NAME}"
  DEPENDS OskQx3_VST3 OskQx3_Standalone osk-qx3 "${manual}"
  BYPRODUCTS "${CMAKE_BINARY_DIR}/${OSK_ZIP_NAME}.zip"
  COMMENT "Zipping ${OSK_ZIP_NAME}.zip"
  VERBATIM)
