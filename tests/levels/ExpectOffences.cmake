# Runs the level check over the fixture tree (FIXTURE), which holds three includes from above their
# level among allowed ones, and passes when the check fails and lists exactly those three.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong includes:\n${report}")
endif()
set(expected
  "model/Rules.cpp: includes \"ui/WindowManager.h\" (ui, level 5) above its level 4 (model)"
  "net/Channel.h: includes \"../app/DataManager.h\" (app, level 6) above its level 3 (net)"
  "ui/Window.cpp: includes \"app/GameView.h\" (app, level 6) above its level 5 (ui)")
foreach(line IN LISTS expected)
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not listed: ${line}\nreport:\n${report}")
  endif()
endforeach()
string(REGEX MATCHALL "includes \"" listed "${report}")
list(LENGTH listed count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "listed ${count} includes, expected 3:\n${report}")
endif()
