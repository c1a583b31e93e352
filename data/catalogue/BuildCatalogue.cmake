# Builds an encrypted catalogue file from SQL text with the sqlcipher command-line program.
# Run with cmake -P and:
#   SQLCIPHER  the sqlcipher program
#   INI        the program settings file whose [global] "databasepassword" keys the file
#   OUTPUT     the catalogue file to write
#   SQL        the SQL files, in order, separated by "|"
# The file is written beside OUTPUT and renamed over it only when it is complete and opens with
# the key, so a failed build never leaves a half-written catalogue. The key reaches sqlcipher
# through a script file that is removed at once, never on its command line.

include(${CMAKE_CURRENT_LIST_DIR}/CatalogueSettings.cmake)

kivo_read_ini_value("${INI}" global databasepassword password)
if(password STREQUAL "")
  message(FATAL_ERROR "${INI} holds no [global] databasepassword to key the catalogue with")
endif()
string(REPLACE "'" "''" quoted "${password}")

get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(partial "${OUTPUT}.partial")
set(script "${OUTPUT}.script")
file(REMOVE "${partial}" "${script}")

string(REPLACE "|" ";" sql_files "${SQL}")
file(WRITE "${script}" "PRAGMA key = '${quoted}';\n")
foreach(f IN LISTS sql_files)
  file(READ "${f}" text)
  file(APPEND "${script}" "${text}\n")
endforeach()
execute_process(COMMAND "${SQLCIPHER}" -bail "${partial}"
  INPUT_FILE "${script}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${script}")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "sqlcipher could not build ${OUTPUT}:\n${err}${out}")
endif()

# The file must open with the key and hold the manufacturer.
file(WRITE "${script}" "PRAGMA key = '${quoted}';\nSELECT count(*) FROM HERSTELLER;\n")
execute_process(COMMAND "${SQLCIPHER}" -bail "${partial}"
  INPUT_FILE "${script}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${script}")
string(STRIP "${out}" out)
if(NOT rc EQUAL 0 OR out STREQUAL "" OR out STREQUAL "0")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "${OUTPUT} does not open with the key of ${INI}:\n${err}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
