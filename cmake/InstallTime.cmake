# Functions the install runs (`cmake --install`, CPack), not the configuration; they keep to the
# commands of cmake_install.cmake's old policies. The layout's variables (OSK_INSTALL_*, OSK_USER_*)
# are set before this file is included.

# Where a format's bundles go: below the prefix, except for the per-user prefix ~/.local, below
# which no host looks; that install puts them into the home folder's own plug-in folders.
function(osk_bundle_folder format out)
  set(folder "${CMAKE_INSTALL_PREFIX}/${OSK_INSTALL_${format}_DIR}")
  if(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}/")
    cmake_path(SET user_prefix NORMALIZE "$ENV{HOME}/${OSK_USER_PREFIX}/")
    if(prefix STREQUAL user_prefix)
      set(folder "$ENV{HOME}/${OSK_USER_${format}_DIR}")
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Folders that an uninstall removes once they are empty: those wholly ours, and those this install
# is about to create. Noted before anything is installed.
function(osk_note_folders_to_create)
  osk_bundle_folder(VST3 vst3)
  osk_bundle_folder(LV2 lv2)
  set(planned "${vst3}" "${lv2}")
  foreach(folder IN LISTS OSK_INSTALL_FOLDERS)
    list(APPEND planned "${CMAKE_INSTALL_PREFIX}/${folder}")
  endforeach()
  foreach(folder IN LISTS planned)
    cmake_path(SET folder NORMALIZE "${folder}")
    while(NOT IS_DIRECTORY "$ENV{DESTDIR}${folder}" AND NOT folder STREQUAL "/")
      set_property(GLOBAL APPEND PROPERTY OSK_REMOVABLE_FOLDERS "${folder}")
      cmake_path(GET folder PARENT_PATH folder)
    endwhile()
  endforeach()
endfunction()

function(osk_strip_if_asked file)
  if(CMAKE_INSTALL_DO_STRIP AND CMAKE_STRIP)
    execute_process(COMMAND "${CMAKE_STRIP}" --strip-unneeded --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not strip ${file}")
    endif()
  endif()
endfunction()

# A bundle is installed whole, replacing an older one, so no file of another version stays inside.
function(osk_install_bundle bundle format)
  get_filename_component(bundle "${bundle}" ABSOLUTE)
  osk_bundle_folder(${format} folder)
  cmake_path(GET bundle FILENAME name)
  set(installed "${folder}/${name}")
  file(REMOVE_RECURSE "$ENV{DESTDIR}${installed}")
  file(INSTALL DESTINATION "${folder}" TYPE DIRECTORY FILES "${bundle}" USE_SOURCE_PERMISSIONS)
  file(GLOB_RECURSE binaries "$ENV{DESTDIR}${installed}/*.so")
  # A plug-in is loaded, never run: not executable, as the system keeps its shared libraries.
  foreach(binary IN LISTS binaries)
    osk_strip_if_asked("${binary}")
    file(CHMOD "${binary}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()

  file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "$ENV{DESTDIR}${installed}" "$ENV{DESTDIR}${installed}/*")
  set_property(GLOBAL APPEND PROPERTY OSK_REMOVABLE_FOLDERS "${installed}")
  foreach(path IN LISTS inside)
    if(IS_DIRECTORY "$ENV{DESTDIR}${installed}/${path}")
      set_property(GLOBAL APPEND PROPERTY OSK_REMOVABLE_FOLDERS "${installed}/${path}")
    endif()
  endforeach()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

function(osk_install_program program name)
  set(folder "${CMAKE_INSTALL_PREFIX}/${OSK_INSTALL_BIN_DIR}")
  file(INSTALL DESTINATION "${folder}" TYPE PROGRAM FILES "${program}" RENAME "${name}")
  osk_strip_if_asked("$ENV{DESTDIR}${folder}/${name}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# The record an uninstall reads, beside it: every file installed into this prefix (this time and
# before), relative to the prefix, then each folder to remove once empty, ending in "/".
function(osk_write_install_record uninstaller)
  set(data "${CMAKE_INSTALL_PREFIX}/${OSK_INSTALL_DATA_DIR}")
  set(record "$ENV{DESTDIR}${data}/installed-files.txt")
  set(entries)
  if(EXISTS "${record}")
    file(STRINGS "${record}" entries)
  endif()

  file(INSTALL DESTINATION "${data}" TYPE FILE FILES "${uninstaller}" RENAME uninstall.cmake)
  get_property(folders GLOBAL PROPERTY OSK_REMOVABLE_FOLDERS)
  foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(RELATIVE_PATH entry "${CMAKE_INSTALL_PREFIX}" "${path}")
    list(APPEND entries "${entry}")
  endforeach()
  list(APPEND entries "${OSK_INSTALL_DATA_DIR}/installed-files.txt")
  foreach(path IN LISTS folders)
    file(RELATIVE_PATH entry "${CMAKE_INSTALL_PREFIX}" "${path}")
    if(entry STREQUAL "")
      set(entry ".") # the prefix itself, when the install made it
    endif()
    list(APPEND entries "${entry}/")
  endforeach()
  list(REMOVE_DUPLICATES entries)

  # Files first, folders after, so an uninstall empties a folder before it removes it.
  set(files ${entries})
  list(FILTER files EXCLUDE REGEX "/$")
  list(FILTER entries INCLUDE REGEX "/$")
  list(APPEND files ${entries})
  list(JOIN files "\n" text)
  file(WRITE "${record}" "${text}\n")
  message(STATUS "Installed record: ${record}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
