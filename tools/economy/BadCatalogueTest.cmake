# Breaks the shipped catalogue one field at a time and expects the tool to refuse it,
# exit status 1, with a message naming the field.
file(READ ${CATALOGUE} good)
file(MAKE_DIRECTORY ${WORK})

function(expect_refused name expected_field text)
  set(path ${WORK}/${name}.json)
  file(WRITE ${path} "${text}")
  execute_process(COMMAND ${TOOL} --catalogue ${path} --runs 1 --hours 1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${expected_field}" at)
  if(NOT rc EQUAL 1 OR at EQUAL -1)
    message(SEND_ERROR "${name}: wanted exit 1 naming ${expected_field}, got ${rc}: ${err}")
  else()
    message(STATUS "${name}: ${err}")
  endif()
endfunction()

string(JSON t REMOVE "${good}" twoCurrentPrice)
expect_refused(missing_prices "\"twoCurrentPrice\": missing" "${t}")

string(JSON t REMOVE "${good}" fiveSp 14)
expect_refused(short_pictures "\"fiveSp\": expected 15 entries" "${t}")

string(JSON t SET "${good}" oneCurrentPrice 3 "\"cheap\"")
expect_refused(price_not_a_number "\"oneCurrentPrice\": entry 3" "${t}")

string(JSON t SET "${good}" dailyGoals "[10, 3, 4, 3]")
expect_refused(wrong_goals "\"dailyGoals\"" "${t}")

string(JSON t SET "${good}" y "\"high\"")
expect_refused(heights_not_an_array "\"y\"" "${t}")

string(JSON t SET "${good}" adIsRelease "1")
expect_refused(flag_not_a_bool "\"adIsRelease\"" "${t}")

string(JSON t SET "${good}" save income 2 "-5")
expect_refused(negative_income "\"save.income\": entry 2" "${t}")

# A piece both in the pool and already placed.
string(JSON t SET "${good}" save threeRoom "[4]")
expect_refused(piece_twice "\"save.three\": furniture number 4" "${t}")

string(JSON t REMOVE "${good}" save isTask)
expect_refused(missing_save_flag "\"save.isTask\": missing" "${t}")

string(JSON t SET "${good}" oneCurentPrice "[]")
expect_refused(misspelt_field "\"oneCurentPrice\": unknown field" "${t}")

expect_refused(not_json "not valid JSON" "{\"version\": 1,")
expect_refused(empty_file "not valid JSON" "")
file(REMOVE ${WORK}/missing_file.json)
execute_process(COMMAND ${TOOL} --catalogue ${WORK}/missing_file.json --runs 1 --hours 1
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot be read")
  message(SEND_ERROR "missing file: wanted exit 1 and 'cannot be read', got ${rc}: ${err}")
endif()
