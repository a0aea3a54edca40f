# The install: `cmake --install build [--prefix P]` (DESTDIR honoured), in the layout of
# cmake/InstallLayout.cmake. Everything belongs to the component named after the package, except
# the install's record and uninstaller: a package manager keeps a record of its own.
set(OSK_COMPONENT ${OSK_PACKAGE_NAME})

# Every folder below the prefix that the rules below install into.
set(OSK_INSTALL_FOLDERS ${OSK_INSTALL_BIN_DIR} ${OSK_INSTALL_APPLICATIONS_DIR} ${OSK_INSTALL_MAN_DIR}
    ${OSK_INSTALL_DOC_DIR} ${OSK_INSTALL_DATA_DIR})
foreach(size IN LISTS OSK_ICON_SIZES)
  list(APPEND OSK_INSTALL_FOLDERS ${OSK_INSTALL_ICONS_DIR}/${size}x${size}/apps)
endforeach()

# The layout and the functions the install itself runs.
install(CODE "
  set(OSK_INSTALL_BIN_DIR \"${OSK_INSTALL_BIN_DIR}\")
  set(OSK_INSTALL_VST3_DIR \"${OSK_INSTALL_VST3_DIR}\")
  set(OSK_INSTALL_LV2_DIR \"${OSK_INSTALL_LV2_DIR}\")
  set(OSK_INSTALL_VST3_PRESETS_DIR \"${OSK_INSTALL_VST3_PRESETS_DIR}\")
  set(OSK_INSTALL_DOC_DIR \"${OSK_INSTALL_DOC_DIR}\")
  set(OSK_INSTALL_DATA_DIR \"${OSK_INSTALL_DATA_DIR}\")
  set(OSK_USER_PREFIX \"${OSK_USER_PREFIX}\")
  set(OSK_USER_VST3_DIR \"${OSK_USER_VST3_DIR}\")
  set(OSK_USER_LV2_DIR \"${OSK_USER_LV2_DIR}\")
  set(OSK_USER_VST3_PRESETS_DIR \"${OSK_USER_VST3_PRESETS_DIR}\")
  set(OSK_INSTALL_FOLDERS \"${OSK_INSTALL_FOLDERS}\")
  set(CMAKE_STRIP \"${CMAKE_STRIP}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallTime.cmake\")
  osk_note_folders_to_create()"
  ALL_COMPONENTS)

# The plug-in bundles as the build made them (the binary sits two folders down in a VST3 bundle).
install(CODE "osk_install_bundle(\"$<TARGET_FILE_DIR:OskQx3_VST3>/../..\" VST3)" COMPONENT ${OSK_COMPONENT})
install(CODE "osk_install_bundle(\"$<TARGET_FILE_DIR:OskQx3_LV2>\" LV2)" COMPONENT ${OSK_COMPONENT})
# The factory presets for VST3 hosts, a folder named after the plug-in, installed as the bundles are.
install(CODE "osk_install_bundle(\"${OSK_TOOLS_BUILD}/${OSK_VST3_PRESETS_BUILD_DIR}\" VST3_PRESETS)" COMPONENT ${OSK_COMPONENT})

# The programs.
install(CODE "osk_install_program(\"$<TARGET_FILE:osk-qx3>\" osk-qx3)" COMPONENT ${OSK_COMPONENT})
install(CODE "osk_install_program(\"$<TARGET_FILE:OskQx3_Standalone>\" ${OSK_STANDALONE_PROGRAM})" COMPONENT ${OSK_COMPONENT})

# The Standalone on the desktop: its entry and its icon at each size.
configure_file(${PROJECT_SOURCE_DIR}/packaging/osk-qx3.desktop.in ${CMAKE_BINARY_DIR}/packaging/${OSK_PACKAGE_NAME}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${OSK_PACKAGE_NAME}.desktop
        DESTINATION ${OSK_INSTALL_APPLICATIONS_DIR} COMPONENT ${OSK_COMPONENT})
foreach(size IN LISTS OSK_ICON_SIZES)
  install(FILES ${OSK_ICON_DIR}/${size}.png DESTINATION ${OSK_INSTALL_ICONS_DIR}/${size}x${size}/apps
          RENAME ${OSK_PACKAGE_NAME}.png COMPONENT ${OSK_COMPONENT})
endforeach()

# The manual, its manual pages, and what a package's documentation folder holds.
install(FILES "${OSK_MANUAL_PDF}" DESTINATION ${OSK_INSTALL_DOC_DIR} COMPONENT ${OSK_COMPONENT})
install(FILES ${OSK_MAN_PAGES} DESTINATION ${OSK_INSTALL_MAN_DIR} COMPONENT ${OSK_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${OSK_CHANGELOG}
        DESTINATION ${OSK_INSTALL_DOC_DIR} COMPONENT ${OSK_COMPONENT})

# Last, so the record names everything above.
install(CODE "osk_write_install_record(\"${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake\")" COMPONENT uninstall)
