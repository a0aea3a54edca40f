# Draws the manual's pictures with osk-qx3 and typesets the manual: Markdown to HTML (pandoc), HTML
# to PDF (weasyprint). Run by the build:
#   cmake -DOSK_QX3=... -DPANDOC=... -DWEASYPRINT=... -DSOURCE=docs -DWORK=... -DOUTPUT=... -DVERSION=... -P BuildManual.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\n${errors}")
  endif()
endfunction()

# The panel and its dialogs, drawn in a home folder of the manual's own, so neither the user's
# zoom nor their documents folder shows up, and nothing is written into them. The panel is drawn
# by the same command as the README's picture.
# The preset folder (where the program says it is in that home) holds two subfolders, so the
# browser shows what a user's would.
set(home "${WORK}/home")
set(draw "${CMAKE_COMMAND}" -E env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "${OSK_QX3}")
execute_process(COMMAND ${draw} presets --folder OUTPUT_VARIABLE preset_folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
string(FIND "${preset_folder}" "${home}/" at)
if(failed OR NOT at EQUAL 0)
  message(FATAL_ERROR "osk-qx3 presets --folder gave \"${preset_folder}\", not a folder in ${home}")
endif()
file(MAKE_DIRECTORY "${preset_folder}/Mastering" "${preset_folder}/Vocals")
run(${draw} snapshot -o panel@2x.png --scale 2)
run(${draw} snapshot -o setting.png --set inputVol=0.55 --set meqLowFreq=0.25 --set meqLowPeak=0.35
    --set meqMidFreq=0.4 --set meqMidDip=0.3 --set eqpLowFreq=0.6667 --set eqpLowBoost=0.5 --set eqpLowAtten=0.3
    --set eqpHighBoostFreq=0.6667 --set eqpHighBoost=0.4 --set eqpHighBoostBandwidth=0.6 --set saturationOn=1
    --set saturationAutoLevelOn=1)
run(${draw} snapshot -o response-view.png --scale 2 --response --set inputVol=0.55 --set meqLowFreq=0.25 --set meqLowPeak=0.35
    --set meqMidFreq=0.4 --set meqMidDip=0.3 --set eqpLowFreq=0.6667 --set eqpLowBoost=0.5 --set eqpLowAtten=0.3
    --set eqpHighBoostFreq=0.6667 --set eqpHighBoost=0.4 --set eqpHighBoostBandwidth=0.6)
# Paths below that home are drawn as below /home/you, so the manual is the same wherever it is built.
foreach(overlay about browser overwrite alert newfolder)
  run(${draw} snapshot -o ${overlay}.png --overlay ${overlay} --home-shown-as /home/you)
endforeach()

# Responses of typical settings, each against the flat setting of its section.
function(plot name flat)
  set(curves --curve "flat:${flat}=1")
  foreach(curve IN LISTS ARGN)
    list(APPEND curves --curve "${curve}")
  endforeach()
  run(${draw} response -o ${name} ${curves})
endfunction()
plot(mid-range meqOn
     "low peak 300 Hz at 6:meqLowFreq=0.25,meqLowPeak=0.6"
     "mid dip 1 kHz at 6:meqMidFreq=0.4,meqMidDip=0.6"
     "high peak 4 kHz at 6:meqHighFreq=0.75,meqHighPeak=0.6")
plot(low-end eqpOn
     "boost 60 Hz at 7:eqpLowFreq=0.6667,eqpLowBoost=0.7"
     "atten 60 Hz at 7:eqpLowFreq=0.6667,eqpLowAtten=0.7"
     "both at 7 and 5:eqpLowFreq=0.6667,eqpLowBoost=0.7,eqpLowAtten=0.5")
plot(high-boost eqpOn
     "10 kHz at 6, bandwidth 0:eqpHighBoostFreq=0.6667,eqpHighBoost=0.6,eqpHighBoostBandwidth=0"
     "10 kHz at 6, bandwidth 5:eqpHighBoostFreq=0.6667,eqpHighBoost=0.6,eqpHighBoostBandwidth=0.5"
     "10 kHz at 6, bandwidth 10:eqpHighBoostFreq=0.6667,eqpHighBoost=0.6,eqpHighBoostBandwidth=1")
plot(high-atten eqpOn
     "5 kHz at 7:eqpHighAttenFreq=0,eqpHighAtten=0.7"
     "10 kHz at 7:eqpHighAttenFreq=0.5,eqpHighAtten=0.7"
     "20 kHz at 7:eqpHighAttenFreq=1,eqpHighAtten=0.7")

# The factory presets chapter: each folder's presets, as osk-qx3 presets lists the library, drawn
# at most four to a plot (a legend of more would not fit), into @OSK_FACTORY_PLOTS_<folder>@ (the folder's
# name in lower case, "_" between words), the folder's presets shared evenly between its plots.
execute_process(COMMAND ${draw} presets OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "osk-qx3 presets failed")
endif()
string(REGEX REPLACE "\n$" "" listed "${listed}")
string(REPLACE "\n" ";" listed "${listed}")
set(folders)
foreach(entry IN LISTS listed)
  if(entry MATCHES "^([^/]+)/(.+)$")
    set(folder "${CMAKE_MATCH_1}")
    set(preset "${CMAKE_MATCH_2}")
    string(TOLOWER "${folder}" id)
    string(REGEX REPLACE "[^a-z0-9]+" "_" id "${id}")
    list(FIND folders ${id} known)
    if(known EQUAL -1)
      list(APPEND folders ${id})
      set(name_${id} "${folder}")
    endif()
    list(APPEND presets_${id} "${preset}")
  endif()
endforeach()
foreach(id IN LISTS folders)
  set(text "")
  set(curves)
  set(names)
  set(part 0)
  list(LENGTH presets_${id} count)
  math(EXPR plots "(${count} + 3) / 4")
  math(EXPR perPlot "(${count} + ${plots} - 1) / ${plots}")  # as even as the plots can be
  set(index 0)
  foreach(preset IN LISTS presets_${id})
    list(APPEND curves --curve "${preset}:preset=${name_${id}}/${preset}")
    list(APPEND names "${preset}")
    math(EXPR index "${index} + 1")
    list(LENGTH names inPlot)
    if(inPlot EQUAL perPlot OR index EQUAL count)
      math(EXPR part "${part} + 1")
      string(REPLACE "_" "-" file "factory-${id}-${part}")
      run(${draw} response -o ${file} ${curves})
      list(JOIN names ", " caption)
      string(APPEND text "![${name_${id}}: ${caption}.](${file}.png){width=100%}\n\n")
      set(curves)
      set(names)
    endif()
  endforeach()
  set(OSK_FACTORY_PLOTS_${id} "${text}")
endforeach()

# The measurements chapter: its figures and plots are what osk-qx3 measure reports for this build,
# in both plans at 44.1 and 96 kHz (High with the sweep of every selector step), the aliasing alone
# at 48 kHz, and for a full high boost at 16 kHz (the equaliser's hardest case near the top of the
# band). Each table goes into the text as the program prints it.
function(measure variable)
  execute_process(COMMAND ${draw} measure ${ARGN} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE failed
                  OUTPUT_VARIABLE table ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "osk-qx3 measure ${ARGN}\n${errors}")
  endif()
  # The table without the list of files written after it, indented as a block of the text.
  string(REGEX REPLACE "\n\n/[^\n]*(\n/[^\n]*)*\n?$" "\n" table "${table}")
  string(REGEX REPLACE "\n" "\n    " table "    ${table}")
  set(${variable} "${table}" PARENT_SCOPE)
endfunction()
measure(OSK_MEASURED_44100 --rate 44100 -o measured-44k)
measure(OSK_MEASURED_HIGH_44100 --rate 44100 --quality high --sweep -o measured-high-44k)
measure(OSK_MEASURED_48000 --rate 48000 --only aliasing -o measured-48k)
measure(OSK_MEASURED_HIGH_48000 --rate 48000 --quality high --only aliasing -o measured-high-48k)
measure(OSK_MEASURED_96000 --rate 96000 -o measured-96k)
measure(OSK_MEASURED_HIGH_96000 --rate 96000 --quality high --sweep -o measured-high-96k)
foreach(plan standard high)
  string(TOUPPER "${plan}" PLAN)
  measure(OSK_MEASURED_HIGH_BOOST_${PLAN} --rate 44100 --quality ${plan} --only equaliser --set eqpHighBoost=1
          --set "eqpHighBoostFreq=16 kHz" -o measured-high-boost-${plan})
endforeach()

# The text, with the version and the parameter table of the program itself.
set(OSK_VERSION "${VERSION}")
configure_file("${SOURCE}/manual.md" "${WORK}/manual.md" @ONLY)
file(COPY "${SOURCE}/manual.css" "${SOURCE}/signal-flow.svg" DESTINATION "${WORK}")
run("${PANDOC}" --standalone --from markdown --to html5 --css manual.css --toc --toc-depth 2
    --metadata "date=Version ${VERSION}" --output manual.html manual.md)
run("${WEASYPRINT}" --quiet manual.html "${OUTPUT}")
