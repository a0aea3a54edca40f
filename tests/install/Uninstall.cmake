# Uninstalls both installs of InstallTree.cmake with the uninstaller each left behind, and checks
# that each tree is again exactly what it was before: nothing of ours left, nothing else removed.
#   cmake -DROOT=... -DPACKAGE=... -P Uninstall.cmake
include("${CMAKE_CURRENT_LIST_DIR}/Checks.cmake")

set(system "${ROOT}/system")
set(home "${ROOT}/home")
osk_run(${CMAKE_COMMAND} -P "${system}/usr/share/${PACKAGE}/uninstall.cmake")
osk_run(${CMAKE_COMMAND} -E env "HOME=${home}" ${CMAKE_COMMAND} -P "${home}/.local/share/${PACKAGE}/uninstall.cmake")

foreach(tree system home)
  file(READ "${ROOT}/before-${tree}.txt" before)
  osk_tree(after "${${tree}}")
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "after the uninstall ${${tree}} holds:\n${after}\n--- before the install it held:\n${before}")
  endif()
endforeach()
message(STATUS "both uninstalls left their trees as they were before the install")
