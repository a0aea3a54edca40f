# Builds the Debian package from the build, checks it with lintian, compares its contents with
# what the install rules put below /usr, and installs it into a throwaway dpkg root (the package's
# dependencies are the running system's, so they are not asked of that root).
#   cmake -DBUILD=... -DROOT=... -DPACKAGE=... -DVERSION=... -DARCHITECTURE=... -DLV2_URI=... -DSTANDALONE=... -P Package.cmake
include("${CMAKE_CURRENT_LIST_DIR}/Checks.cmake")

file(REMOVE_RECURSE "${ROOT}")
file(MAKE_DIRECTORY "${ROOT}")
osk_run(cpack --config "${BUILD}/CPackConfig.cmake" -B "${ROOT}")
set(deb "${ROOT}/${PACKAGE}_${VERSION}_${ARCHITECTURE}.deb")
if(NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack wrote no ${deb}")
endif()

# lintian: no errors; its warnings are shown.
execute_process(COMMAND lintian --allow-root "${deb}" OUTPUT_VARIABLE lintian ERROR_VARIABLE lintian_errors)
string(REGEX MATCHALL "(^|\n)E: [^\n]*" errors "${lintian}")
if(errors)
  message(FATAL_ERROR "lintian reports errors:\n${lintian}")
endif()
message(STATUS "lintian: ${lintian}")

# The package holds exactly what the install rules put below /usr, but the install's own record:
# dpkg keeps that.
osk_run(${CMAKE_COMMAND} -E env "DESTDIR=${ROOT}/installed" ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr)
file(GLOB_RECURSE installed RELATIVE "${ROOT}/installed" "${ROOT}/installed/*")
list(FILTER installed EXCLUDE REGEX "^usr/share/${PACKAGE}/")
list(SORT installed)
osk_run(dpkg-deb -c "${deb}")
string(REGEX MATCHALL "[^\n]+" lines "${osk_output}")
set(packaged)
foreach(line IN LISTS lines)
  if(line MATCHES "^-[^ ]+ root/root +[0-9]+ [^ ]+ [^ ]+ \\./(.*)$")
    list(APPEND packaged "${CMAKE_MATCH_1}")
  elseif(NOT line MATCHES "^d[^ ]+ root/root ")
    message(FATAL_ERROR "the package holds something other than root's files and folders: ${line}")
  endif()
endforeach()
list(SORT packaged)
if(NOT packaged STREQUAL installed)
  string(REPLACE ";" "\n" a "${installed}")
  string(REPLACE ";" "\n" b "${packaged}")
  message(FATAL_ERROR "the package differs from the install rules:\n--- installed\n${a}\n--- packaged\n${b}")
endif()

# Installed by dpkg into a root of its own; hosts find the LV2 there.
set(dpkg_root "${ROOT}/root")
file(MAKE_DIRECTORY "${dpkg_root}/var/lib/dpkg/info" "${dpkg_root}/var/lib/dpkg/updates" "${dpkg_root}/var/lib/dpkg/triggers")
file(TOUCH "${dpkg_root}/var/lib/dpkg/status" "${dpkg_root}/var/lib/dpkg/available")
# A package for another processor (the aarch64 cross build's) installs there as files only.
osk_run(dpkg --root=${dpkg_root} --force-not-root --force-depends --force-architecture --install "${deb}")
osk_check_installed_tree("${dpkg_root}/usr" "${dpkg_root}/usr/lib/lv2" "${LV2_URI}" "${PACKAGE}" "${STANDALONE}")
message(STATUS "${deb}: lintian clean of errors, contents as installed, installed by dpkg")
