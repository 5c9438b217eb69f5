# Generates headers, tables and the manual from the lists in interface/; docs/adding-a-function.md describes them.
# It happens while configuring, so that no target can be compiled before its headers exist.
file(GLOB_RECURSE interface_inputs CONFIGURE_DEPENDS interface/*.txt tools/interface/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${interface_inputs})
execute_process(COMMAND ${PYTHON} tools/interface/generate.py interface ${TESMAR_GENERATED_DIR}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)

# Sources say #include "generated/...", which tells the reader not to look under src/.
include_directories(${PROJECT_BINARY_DIR})
