# Deals the pack again from its seed and asks for the very same bytes as shipped.
# Run with -DTOOL=... -DSEED=... -DPACK=<assets/levels> -DWORK=<scratch dir>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} generate --seed ${SEED} --out ${WORK}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generate failed (${status}): ${errors}")
endif()
foreach(level RANGE 1 55)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${level}.json ${PACK}/${level}.json
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${PACK}/${level}.json differs from what seed ${SEED} deals; "
      "regenerate with: stacknest-levels generate --seed ${SEED} --out assets/levels")
  endif()
endforeach()
