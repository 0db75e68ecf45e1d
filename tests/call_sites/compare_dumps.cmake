# cmake -DDUMP=... -DSHIFTED_DUMP=... -DSOURCE_DIR=board/ -DSHIFTED_DIR=... -P compare_dumps.cmake
# The two builds of the board procedure, one from its sources and one from copies
# of them with a blank line on top, must report the same addresses.
file(GLOB sources "${SOURCE_DIR}/*.cc")
foreach(source IN LISTS sources)
  get_filename_component(name "${source}" NAME)
  file(READ "${source}" original)
  file(READ "${SHIFTED_DIR}/${name}" shifted)
  if(NOT shifted STREQUAL "\n${original}")
    message(FATAL_ERROR "${SHIFTED_DIR}/${name} is not ${source} one line lower")
  endif()
endforeach()
execute_process(COMMAND "${DUMP}" OUTPUT_VARIABLE addresses RESULT_VARIABLE status)
execute_process(COMMAND "${SHIFTED_DUMP}" OUTPUT_VARIABLE shifted_addresses RESULT_VARIABLE shifted_status)
if(NOT status EQUAL 0 OR NOT shifted_status EQUAL 0 OR NOT addresses MATCHES "at address 2C4E:")
  message(FATAL_ERROR "the dumps did not run: ${status} ${shifted_status}\n${addresses}")
endif()
if(NOT addresses STREQUAL shifted_addresses)
  message(FATAL_ERROR "a blank line on top of the board's sources moved addresses:\n"
                      "--- as written\n${addresses}--- one line lower\n${shifted_addresses}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files one line lower, the same addresses")
