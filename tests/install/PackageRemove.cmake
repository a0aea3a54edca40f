# Removes the package from the throwaway dpkg root of Package.cmake and checks that nothing but
# dpkg's own database is left there.
#   cmake -DROOT=... -DPACKAGE=... -P PackageRemove.cmake
include("${CMAKE_CURRENT_LIST_DIR}/Checks.cmake")

set(dpkg_root "${ROOT}/root")
osk_run(dpkg --root=${dpkg_root} --force-not-root --purge "${PACKAGE}")
osk_tree(left "${dpkg_root}")
string(REGEX REPLACE "(^|\n)var(/lib(/dpkg(/[^\n]*)?)?)?" "" left "${left}")
string(STRIP "${left}" left)
if(NOT left STREQUAL "")
  message(FATAL_ERROR "after dpkg --purge the root still holds:\n${left}")
endif()
message(STATUS "dpkg --purge left nothing but its own database")
