# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds TARGET in BUILD_DIR, which must fail with COUNT errors that read
# "array subscript value 'N' is outside the bounds of array '...'" and name
# each of MISTAKES at least once (GCC's wording).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} was built, though every table in it has a mistake")
endif()
string(REGEX MATCHALL "error: array subscript value [^\n]* is outside the bounds of array [^\n]*" errors "${output}")
list(LENGTH errors count)
if(NOT count EQUAL COUNT)
    message(FATAL_ERROR "${count} mistakes reported, not ${COUNT}:\n${output}")
endif()
foreach(mistake IN LISTS MISTAKES)
    if(NOT output MATCHES "layout_table_mistake::${mistake}")
        message(FATAL_ERROR "no error names ${mistake}:\n${output}")
    endif()
endforeach()
message(STATUS "the build stopped on all ${count} mistakes")
