# Fails unless PROGRAM, started with nothing in its environment but ASAN_OPTIONS=help=1 (the
# sanitizer then lists every flag with its value), runs with the settings built into it.
#   cmake -DPROGRAM=path [-DARGS=--help] -P sanitizer_options.cmake
execute_process(COMMAND env -i ASAN_OPTIONS=help=1 ${PROGRAM} ${ARGS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(REGEX MATCH "\tintercept_tls_get_addr\n[^\n]*Current Value: ([a-z]+)" found "${out}${err}")
if(NOT found)
  message(FATAL_ERROR "${PROGRAM} (exit ${status}) listed no sanitizer flag intercept_tls_get_addr:\n${out}${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "false")
  message(FATAL_ERROR "${PROGRAM} runs with intercept_tls_get_addr=${CMAKE_MATCH_1}, not false")
endif()
