# The Debian package, made from the build by CPack: `cpack --config build/CPackConfig.cmake -B DIR`
# writes DIR/osk-qx3_<version>_<architecture>.deb, amd64 or, from the aarch64 cross build, arm64.
# It holds the install's component in /usr, stripped; dpkg-shlibdeps works out the run-time
# dependencies from the binaries (for arm64, against the arm64 libraries of a multiarch install).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(OSK_DEB_ARCHITECTURE arm64)
else()
  set(OSK_DEB_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${OSK_DEB_ARCHITECTURE})
set(CPACK_PACKAGE_NAME ${OSK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${OSK_MANUFACTURER})
set(CPACK_PACKAGE_CONTACT "${OSK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${OSK_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program equalizer plug-in with valve saturation (VST3, LV2)")
set(CPACK_PACKAGE_DESCRIPTION "\
${OSK_PRODUCT_NAME} by ${OSK_MANUFACTURER} models two passive valve-era equalizers as analog
networks: a three-band mid-range equalizer (low peak, mid dip, high peak)
and a program equalizer (low boost and attenuation, resonant high boost
with bandwidth, high attenuation), followed by oversampled valve-style
saturation, auto level, input and output volume, polarity and a power
switch. It has 12 programs with two settings each for comparison, and
preset files.
.
This package holds the VST3 and LV2 plug-ins, a Standalone program for
JACK and ALSA, the osk-qx3 command-line program (renders files, plots
responses, draws the panel) and the user manual.")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${OSK_PACKAGE_NAME})
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME ${OSK_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OSK_MANUFACTURER_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
