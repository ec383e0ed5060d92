# The command line: answers, exit statuses, and messages that name the bad file.
# Run with -DTOOL=... -DPACK=<assets/levels> -DWORK=<scratch dir>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expect_status expect_text)
  execute_process(COMMAND ${TOOL} ${ARGN} TIMEOUT 120 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expect_status)
    message(FATAL_ERROR "stacknest-levels ${ARGN}: exit ${status}, wanted ${expect_status}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expect_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stacknest-levels ${ARGN}: no \"${expect_text}\" in\n${out}${err}")
  endif()
endfunction()

run(0 "optimal: 2 moves\n1 -> 3\n1 -> 2\n" solve ${PACK}/1.json)
file(WRITE ${WORK}/deal.txt "H=2\n01\n10\n-\n")
run(0 "optimal: 3 moves" solve ${WORK}/deal.txt)
file(WRITE ${WORK}/stuck.txt "H=2\n01\n10\n")
run(1 "unsolvable" solve ${WORK}/stuck.txt)
file(WRITE ${WORK}/garbled.json "{ \"level\": 3, \"floors\": [[\"Red\"]")
run(2 "${WORK}/garbled.json: not valid JSON" solve ${WORK}/garbled.json)
file(WRITE ${WORK}/short.txt "H=4\n0001\n-\n")
run(2 "${WORK}/short.txt: colour 0 has 3 pieces" solve ${WORK}/short.txt)
run(2 "${WORK}/missing.txt: cannot be read" solve ${WORK}/missing.txt)
run(2 "unknown command" shuffle)
run(2 "generate needs --seed" generate --out ${WORK})
run(0 "verify DIR" --help)

# A pack with one broken level: the fault names the file, the other levels still pass.
file(MAKE_DIRECTORY ${WORK}/pack)
file(GLOB levels ${PACK}/*.json)
file(COPY ${levels} DESTINATION ${WORK}/pack)
file(WRITE ${WORK}/pack/7.json "not json")
run(1 "${WORK}/pack/7.json: not valid JSON" verify ${WORK}/pack)
run(1 "1 of 55 levels at fault" verify ${WORK}/pack)

# A FIFO where a level should be is refused at once rather than waited on.
file(REMOVE ${WORK}/pack/7.json ${WORK}/pack/6.json)
file(COPY ${PACK}/7.json DESTINATION ${WORK}/pack)
execute_process(COMMAND mkfifo ${WORK}/pack/6.json RESULT_VARIABLE made)
if(made EQUAL 0)
  run(1 "${WORK}/pack/6.json: is not a regular file" verify ${WORK}/pack)
endif()
run(2 "${WORK}/nonexistent: not a directory" verify ${WORK}/nonexistent)

# A range past the curve is refused before a single file is written.
run(2 "levels 1 to 100000 are not all on the curve (1..55)" generate --seed 1 --levels 1-100000 --out ${WORK}/gen)
file(GLOB written ${WORK}/gen/*)
if(written)
  message(FATAL_ERROR "generate with a range past the curve wrote ${written}")
endif()
