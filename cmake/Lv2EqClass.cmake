# Run after JUCE has written the LV2 description: this JUCE only ever declares lv2:Plugin,
# so add the equaliser class hosts use to file the plug-in under EQ.
# Usage: cmake -DBUNDLE=<path to .lv2 folder> -P Lv2EqClass.cmake
foreach(description manifest.ttl dsp.ttl)
  set(path "${BUNDLE}/${description}")
  if(EXISTS "${path}")
    file(READ "${path}" text)
    string(REPLACE "\ta lv2:Plugin ;" "\ta lv2:Plugin , lv2:EQPlugin ;" text "${text}")
    file(WRITE "${path}" "${text}")
  endif()
endforeach()
