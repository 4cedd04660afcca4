# The prosody that ctest starts once for every test that needs it (tests/CMakeLists.txt adds the
# start and stop tests as the "prosody" fixture). Its port comes from QUVAN_PROSODY_PORT (cache or
# environment), else from the build folder's path, so that two builds' test runs do not collide;
# a test may use the next few ports for servers of its own. The ports stay below the system's
# ephemeral range (32768 and up), where any outgoing connection of a busy run may hold one.
if(NOT DEFINED QUVAN_PROSODY_PORT)
  if(DEFINED ENV{QUVAN_PROSODY_PORT})
    set(QUVAN_PROSODY_PORT $ENV{QUVAN_PROSODY_PORT})
  else()
    string(MD5 _quvan_build_hash "${PROJECT_BINARY_DIR}")
    string(SUBSTRING "${_quvan_build_hash}" 0 4 _quvan_build_hash)
    math(EXPR QUVAN_PROSODY_PORT "20000 + (0x${_quvan_build_hash} % 1500) * 8")
  endif()
endif()
set(QUVAN_PROSODY_STATE "${PROJECT_BINARY_DIR}/prosody-state")
set(QUVAN_PROSODY_HOST "localhost")

function(quvan_uses_prosody test)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED prosody)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               "QUVAN_PROSODY_PORT=${QUVAN_PROSODY_PORT}" "QUVAN_PROSODY_STATE=${QUVAN_PROSODY_STATE}"
               "QUVAN_CHAT_HOST=${QUVAN_PROSODY_HOST}")
endfunction()
