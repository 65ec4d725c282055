# Fails when a tool program holds a symbol of the editor's main window.
# cmake -DNM=<nm> -DPROGRAMS=<program>,<program>... -P NoMainWindow.cmake
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${program}")
  endif()
  if(symbols MATCHES "TMainForm")
    message(FATAL_ERROR "${program} holds TMainForm: it links the editor's main window")
  endif()
  message(STATUS "${program}: no main window")
endforeach()
