# The levels of the game (README, "Levels"): a folder includes only from its own level and below.
#   cmake -DROOT=<source tree> -P cmake/FarmLevelCheck.cmake
# Lists every include that reaches above its file's level and fails when there is one. Includes are
# read as written ("..." or <...>, from the tree's root or relative with ../); an include whose first
# folder is not a level folder (the standard library, third-party headers, a file of the same folder)
# is not a level's. Folders outside the table (devserver, content, tests, tools, bench, fuzz) are not
# checked: a new folder of the game goes into the table.
cmake_minimum_required(VERSION 3.25)

set(farm_levels
  engine 1
  runtime 2 particles 2
  net 3 platform 3 javaside 3
  model 4 state 4 core 4
  ui 5 world 5 views 5 onboarding 5
  app 6)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P FarmLevelCheck.cmake")
endif()
get_filename_component(root "${ROOT}" ABSOLUTE)

# level_of(<top folder> <out>): the folder's level, or empty.
function(level_of folder out)
  list(FIND farm_levels "${folder}" at)
  set(level "")
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET farm_levels ${at} level)
  endif()
  set(${out} "${level}" PARENT_SCOPE)
endfunction()

# top_folder(<path relative to the root> <out>): its first component.
function(top_folder path out)
  string(REGEX REPLACE "/.*" "" top "${path}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

set(offences "")
set(folders "")
foreach(item IN LISTS farm_levels)
  if(NOT item MATCHES "^[0-9]+$")
    list(APPEND folders ${item})
  endif()
endforeach()

foreach(folder IN LISTS folders)
  level_of(${folder} own)
  file(GLOB_RECURSE sources "${root}/${folder}/*.h" "${root}/${folder}/*.hpp" "${root}/${folder}/*.cpp"
       "${root}/${folder}/*.cc" "${root}/${folder}/*.inl")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${root}" "${source}")
    get_filename_component(dir "${source}" DIRECTORY)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" target "${line}")
      top_folder("${target}" top)
      level_of("${top}" level)
      if(level STREQUAL "" AND target MATCHES "^\\.\\.?/")
        get_filename_component(resolved "${dir}/${target}" ABSOLUTE)
        file(RELATIVE_PATH resolved "${root}" "${resolved}")
        top_folder("${resolved}" top)
        level_of("${top}" level)
      endif()
      if(NOT level STREQUAL "" AND level GREATER own)
        list(APPEND offences "${shown}: includes \"${target}\" (${top}, level ${level}) above its level ${own} (${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH offences count)
if(count GREATER 0)
  foreach(offence IN LISTS offences)
    message("${offence}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) reach above their level; a lower level reaches a higher one "
                      "through a seam it declares (README, \"Levels\")")
endif()
message(STATUS "every include stays at its level or below")
