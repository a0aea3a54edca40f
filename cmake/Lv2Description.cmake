# Run after JUCE has written the LV2 description, to mend what this JUCE writes:
#  - it only ever declares lv2:Plugin: add the equaliser class hosts use to file the plug-in under EQ;
#  - it always writes the maker's e-mail, as an empty link (a reader shows the bundle's own file):
#    we publish none, so the line goes.
# Usage: cmake -DBUNDLE=<path to .lv2 folder> -P Lv2Description.cmake
foreach(description manifest.ttl dsp.ttl)
  set(path "${BUNDLE}/${description}")
  if(EXISTS "${path}")
    file(READ "${path}" text)
    string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:EQPlugin ;" text "${text}")
    string(REPLACE "\t\tfoaf:mbox <> ;\n" "" text "${text}")
    file(WRITE "${path}" "${text}")
  endif()
endforeach()
