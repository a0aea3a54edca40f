# The zip a Windows user installs from by hand: the VST3 bundle with the manual in its Resources
# folder (where the plug-in looks for it), the Standalone with the manual beside it, the
# command-line program and a read-me naming the standard VST3 folder. The manual is the native
# build's: its pictures are drawn by the Linux osk-qx3.
set(OSK_ZIP_NAME "${OSK_PRODUCT_NAME}-${PROJECT_VERSION}-windows-x64")
set(stage "${CMAKE_BINARY_DIR}/zip/${OSK_ZIP_NAME}")
set(manual "${OSK_NATIVE_BUILD}/docs/${OSK_MANUAL_FILE}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_target(osk_windows_zip ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "$<TARGET_FILE_DIR:OskQx3_VST3>/../.." "${stage}/${OSK_PRODUCT_NAME}.vst3"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/Resources"
  COMMAND ${CMAKE_COMMAND} -E copy "${manual}" "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/Resources/"
  COMMAND ${CMAKE_COMMAND} -E copy "${manual}" "$<TARGET_FILE:OskQx3_Standalone>" "$<TARGET_FILE:osk-qx3>"
          "${CMAKE_BINARY_DIR}/zip/README.txt" "${stage}/"
  COMMAND ${CMAKE_COMMAND} -E chdir "${CMAKE_BINARY_DIR}/zip" ${CMAKE_COMMAND} -E tar cf "${CMAKE_BINARY_DIR}/${OSK_ZIP_NAME}.zip" --format=zip "${OSK_ZIP_NAME}"
  DEPENDS OskQx3_VST3 OskQx3_Standalone osk-qx3 "${manual}"
  BYPRODUCTS "${CMAKE_BINARY_DIR}/${OSK_ZIP_NAME}.zip"
  COMMENT "Zipping ${OSK_ZIP_NAME}.zip"
  VERBATIM)
