# Runs one playtest script against the game in a data folder emptied first.
# cmake -DVELORIN=<game> -DSCRIPT=<file> -DDATA_DIR=<folder> -P RunPlaytest.cmake
foreach(var VELORIN SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunPlaytest.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
# --seconds bounds a script that waits on something that never comes.
execute_process(COMMAND "${VELORIN}" --headless --play "${SCRIPT}" --data-dir "${DATA_DIR}" --seconds 900
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "playtest ${SCRIPT} failed (exit ${result}); the game's log is ${DATA_DIR}/velorin.log")
endif()
