# The tarball for Linux systems without the Debian package: the VST3 and LV2 bundles, the
# Standalone, osk-qx3, the processor's benchmark (to run on the machine itself), the factory presets
# as VST3 preset files, the manual and a read-me; binaries stripped.
#   cmake --build BUILD --target osk_linux_tarball   writes BUILD/osk-qx3-<version>-linux-<processor>.tar.gz
set(OSK_TARBALL_PROCESSOR "${JUCE_TARGET_ARCHITECTURE}")
set(OSK_TARBALL_NAME "${OSK_PACKAGE_NAME}-${PROJECT_VERSION}-linux-${OSK_TARBALL_PROCESSOR}")
set(OSK_TARBALL "${CMAKE_BINARY_DIR}/${OSK_TARBALL_NAME}.tar.gz")
set(stage "${CMAKE_BINARY_DIR}/tarball/${OSK_TARBALL_NAME}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/README.txt.in ${CMAKE_BINARY_DIR}/tarball/README.txt @ONLY)

add_custom_target(osk_linux_tarball
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "$<TARGET_FILE_DIR:OskQx3_VST3>/../.." "${stage}/${OSK_PRODUCT_NAME}.vst3"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "$<TARGET_FILE_DIR:OskQx3_LV2>" "${stage}/${OSK_PRODUCT_NAME}.lv2"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${OSK_TOOLS_BUILD}/${OSK_VST3_PRESETS_BUILD_DIR}"
          "${stage}/VST3 Presets/${OSK_MANUFACTURER}/${OSK_PRODUCT_NAME}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:OskQx3_Standalone>" "${stage}/${OSK_STANDALONE_PROGRAM}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:osk-qx3>" "$<TARGET_FILE:osk_benchmarks>" "${OSK_MANUAL_PDF}"
          "${CMAKE_BINARY_DIR}/tarball/README.txt" "${stage}/"
  COMMAND "${CMAKE_STRIP}" --strip-unneeded "${stage}/${OSK_PRODUCT_NAME}.vst3/Contents/${OSK_TARBALL_PROCESSOR}-linux/${OSK_PRODUCT_NAME}.so"
          "${stage}/${OSK_PRODUCT_NAME}.lv2/$<TARGET_FILE_NAME:OskQx3_LV2>"
  COMMAND "${CMAKE_STRIP}" "${stage}/${OSK_STANDALONE_PROGRAM}" "${stage}/osk-qx3" "${stage}/osk_benchmarks"
  COMMAND ${CMAKE_COMMAND} -E chdir "${CMAKE_BINARY_DIR}/tarball" ${CMAKE_COMMAND} -E tar czf "${OSK_TARBALL}" "${OSK_TARBALL_NAME}"
  DEPENDS OskQx3_VST3 OskQx3_LV2 OskQx3_Standalone osk-qx3 osk_benchmarks osk_vst3_presets osk_docs
  COMMENT "Writing ${OSK_TARBALL_NAME}.tar.gz"
  VERBATIM)
