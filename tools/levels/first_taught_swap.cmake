# Plays the first taught swap of a tutorial level in the real game (headless) and checks that it
# made a match: one move is spent and nothing was swapped back. With COUNTS=1 the match must also
# have counted for the level's first target (the obstacle the tutorial is about was hit).
# cmake -DGAME=... -DLEVELS=data/Levels -DLEVEL=N -DROW=i -DCOLUMN=j -DDIRECTION=BOTTOM [-DCOUNTS=1] -DWORK=dir
#       -P first_taught_swap.cmake
file(MAKE_DIRECTORY "${WORK}")
set(script "${WORK}/swap_${LEVEL}.script")
set(dump "${WORK}/dump_${LEVEL}.json")
file(REMOVE "${dump}")
file(WRITE "${script}" "settle\nswap ${ROW} ${COLUMN} ${DIRECTION}\nsettle\ndump ${dump}\nquit\n")
execute_process(COMMAND "${GAME}" --headless --data-dir "${WORK}/data_${LEVEL}" --scene Play --level ${LEVEL} --seed 1
                        --script "${script}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the game failed (${rc}): ${err}")
endif()
file(READ "${LEVELS}/${LEVEL}.json" level_doc)
string(JSON MOVES GET "${level_doc}" properties moves)
file(READ "${dump}" state)
string(JSON left GET "${state}" board moveLeft)
math(EXPR expected "${MOVES} - 1")
if(NOT left EQUAL expected)
  message(FATAL_ERROR "level ${LEVEL}: the taught swap at (${ROW}, ${COLUMN}) ${DIRECTION} made no match (moves left ${left}, expected ${expected})")
endif()
if(COUNTS)
  string(JSON target GET "${level_doc}" properties target_1)
  string(REPLACE "," ";" target "${target}")
  list(GET target 1 amount)
  string(JSON still GET "${state}" board targetLeft 0)
  if(NOT still LESS amount)
    message(FATAL_ERROR "level ${LEVEL}: the taught swap did not count for the first target (${still} of ${amount} left)")
  endif()
endif()
message(STATUS "level ${LEVEL}: the taught swap made a match")
