# Installs the build twice, as a system-wide install into a DESTDIR (prefix /usr) and as a
# per-user install into a home folder of the test's own, and checks both trees as hosts and the
# desktop read them. The folder and files planted first are the user's own: they must survive.
#   cmake -DBUILD=... -DROOT=... -DVST3_BUNDLE=... -DLV2_BUNDLE=... -DMANUAL=... -DLV2_URI=...
#         -DPRODUCT=... -DPACKAGE=... -DSTANDALONE=... -DVST3_PRESETS=... -DMANUFACTURER=...
#         -DICON_SIZES=... -P InstallTree.cmake
include("${CMAKE_CURRENT_LIST_DIR}/Checks.cmake")
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")

file(REMOVE_RECURSE "${ROOT}")
set(system "${ROOT}/system")
set(home "${ROOT}/home")
file(MAKE_DIRECTORY "${system}" "${home}/.vst3/Other.vst3" "${home}/.local/share/icons")
file(WRITE "${home}/.vst3/Other.vst3/keep" "another maker's plug-in")
file(WRITE "${home}/.local/share/icons/keep" "the user's own")
osk_tree(before_system "${system}")
osk_tree(before_home "${home}")
file(WRITE "${ROOT}/before-system.txt" "${before_system}")
file(WRITE "${ROOT}/before-home.txt" "${before_home}")

osk_run(${CMAKE_COMMAND} -E env "DESTDIR=${system}" ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr)
osk_run(${CMAKE_COMMAND} -E env "HOME=${home}" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${home}/.local")

foreach(install system user)
  if(install STREQUAL system)
    set(prefix "${system}/usr")
    set(vst3 "${prefix}/lib/vst3")
    set(lv2 "${prefix}/lib/lv2")
    set(vst3_presets "${prefix}/share/vst3/presets")
  else()
    set(prefix "${home}/.local")
    set(vst3 "${home}/.vst3")
    set(lv2 "${home}/.lv2")
    set(vst3_presets "${home}/.vst3/presets")
  endif()

  # Each bundle whole, as the build made it, and the VST3 preset files where VST3 hosts look.
  osk_same_files("${VST3_BUNDLE}" "${vst3}/${PRODUCT}.vst3")
  osk_same_files("${LV2_BUNDLE}" "${lv2}/${PRODUCT}.lv2")
  osk_same_files("${VST3_PRESETS}" "${vst3_presets}/${MANUFACTURER}/${PRODUCT}")
  if(NOT EXISTS "${vst3_presets}/${MANUFACTURER}/${PRODUCT}/Kick Weight.vstpreset")
    message(FATAL_ERROR "${install} install: no factory presets in ${vst3_presets}/${MANUFACTURER}/${PRODUCT}")
  endif()

  set(expected
    "${prefix}/bin/${PACKAGE}"
    "${prefix}/bin/${STANDALONE}"
    "${prefix}/share/applications/${PACKAGE}.desktop"
    "${prefix}/share/man/man1/${PACKAGE}.1.gz"
    "${prefix}/share/man/man1/${STANDALONE}.1.gz"
    "${prefix}/share/doc/${PACKAGE}/${PRODUCT} Manual.pdf"
    "${prefix}/share/doc/${PACKAGE}/copyright"
    "${prefix}/share/doc/${PACKAGE}/changelog.gz"
    "${prefix}/share/${PACKAGE}/uninstall.cmake"
    "${prefix}/share/${PACKAGE}/installed-files.txt")
  foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "${prefix}/share/icons/hicolor/${size}x${size}/apps/${PACKAGE}.png")
  endforeach()
  foreach(file IN LISTS expected)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${install} install: ${file} is missing")
    endif()
  endforeach()
  osk_same_content("${MANUAL}" "${prefix}/share/doc/${PACKAGE}/${PRODUCT} Manual.pdf")
  osk_check_installed_tree("${prefix}" "${lv2}" "${LV2_URI}" "${PACKAGE}" "${STANDALONE}")
  message(STATUS "${install} install: complete, found by lilv, desktop entry and manual pages valid")
endforeach()
