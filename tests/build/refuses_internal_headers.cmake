# cmake -DBUILD_DIR=... -P refuses_internal_headers.cmake: each probe includes an internal
# header of one library from ui; its build must fail, and fail for that reason.
foreach(room terminal platform)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${room}_internal_header_probe
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(FATAL_ERROR "an internal header of the ${room} library was included from ui")
  endif()
  if(NOT output MATCHES "is internal to the ${room} library")
    message(FATAL_ERROR "the ${room} probe failed for another reason:\n${output}")
  endif()
endforeach()
