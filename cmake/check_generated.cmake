# Runs the generator into a scratch folder and fails on any byte that differs from circuit/.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} ${WORK_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed with status ${rc}")
endif()
file(GLOB generated RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
if(NOT generated)
  message(FATAL_ERROR "generator wrote nothing into ${WORK_DIR}")
endif()
foreach(name ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${WORK_DIR}/${name} ${SOURCE_DIR}/circuit/${name} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "circuit/${name} differs from what the generator writes; "
      "run: build/release/gen_circuit circuit")
  endif()
endforeach()
