# Run after JUCE has written the LV2 description, to mend what this JUCE writes:
#  - it only ever declares lv2:Plugin: add the equaliser class hosts use to file the plug-in under EQ,
#    and doap:Project, the class of what it names a maintainer and a release of;
#  - it always writes the maker's e-mail, as an empty link (a reader shows the bundle's own file):
#    we publish none, so the line goes;
#  - the UI lists ui:noUserResize as extension data (it is a feature, and listed as one too) and
#    opts:interface as a feature (it is extension data, and listed as such too);
#  - it writes the version's last two numbers as LV2's minor and micro version, and LV2 reads an
#    odd minor or micro version, or minor version 0, as a development release that hosts may hide:
#    a release is written as minor 2 (100 major + minor) and micro 2 patch, both even, the minor
#    never 0, and both growing with every release (1.0.5: 200 and 10). doap:revision keeps 1.0.5.
# The bundle then validates (lv2_validate).
# Usage: cmake -DBUNDLE=<path to .lv2 folder> -DVERSION=<major.minor.patch> -P Lv2Description.cmake
macro(read_description file)
  set(path "${BUNDLE}/${file}")
  file(READ "${path}" text)
endmacro()

# A mend that no longer finds what it mends fails the build rather than leave the text as it was.
macro(expect_mended what)
  if(NOT text MATCHES "${what}")
    message(FATAL_ERROR "${path}: JUCE's text has changed; mend it again (no \"${what}\" after the mends)")
  endif()
endmacro()

read_description(manifest.ttl)
string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:EQPlugin ;" text "${text}")
expect_mended ("lv2:EQPlugin")
file(WRITE "${path}" "${text}")

read_description(dsp.ttl)
string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:EQPlugin , doap:Project ;" text "${text}")
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must be major.minor.patch, not \"${VERSION}\"")
endif()
math(EXPR lv2_minor "2 * (100 * ${CMAKE_MATCH_1} + ${CMAKE_MATCH_2})")
math(EXPR lv2_micro "2 * ${CMAKE_MATCH_3}")
string(REGEX REPLACE "\tlv2:minorVersion [0-9]+ ;\n\tlv2:microVersion [0-9]+ ;\n"
       "\tlv2:minorVersion ${lv2_minor} ;\n\tlv2:microVersion ${lv2_micro} ;\n" text "${text}")
expect_mended ("\tlv2:minorVersion ${lv2_minor} ;\n\tlv2:microVersion ${lv2_micro} ;\n")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" text "${text}")
expect_mended ("lv2:EQPlugin , doap:Project")
file(WRITE "${path}" "${text}")

read_description(ui.ttl)
string(REPLACE "\t\topts:interface ,\n\t\tui:noUserResize ,\n" "\t\topts:interface ,\n" text "${text}")
string(REPLACE "\t\tui:touch ,\n\t\topts:interface ,\n" "\t\tui:touch ,\n" text "${text}")
expect_mended ("lv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;")
expect_mended ("\t\tui:touch ,\n\t\topts:options ;")
file(WRITE "${path}" "${text}")
