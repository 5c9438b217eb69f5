# The libraries that tools/setup has built, as imported targets: ode, ode_checked, enet, vorbis and gtest. `directx`
# names the system's libraries, and with them the one version of D3DX that we use.
find_program(PYTHON python3 REQUIRED)

if(NOT WIN32)
    find_package(GTest REQUIRED)
    add_library(gtest INTERFACE)
    target_link_libraries(gtest INTERFACE GTest::gtest_main)
    return()
endif()

execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-libraries --where
    OUTPUT_VARIABLE TESMAR_LIBRARIES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tools/build-libraries
    cmake/dependencies/CMakeLists.txt cmake/dependencies/ode_additions.h cmake/dependencies/ode_additions.cpp)

function(tesmar_import name)
    cmake_parse_arguments(arg "" "" "ARCHIVES;SYSTEM" ${ARGN})
    list(TRANSFORM arg_ARCHIVES REPLACE ".+" "${TESMAR_LIBRARIES}/lib/lib\\0.a")
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} INTERFACE ${TESMAR_LIBRARIES}/include)
    target_link_libraries(${name} INTERFACE ${arg_ARCHIVES} ${arg_SYSTEM})
endfunction()

tesmar_import(ode ARCHIVES ode_additions ode)
tesmar_import(ode_checked ARCHIVES ode_additions ode_checked) # with ODE's own assertions, for tests
tesmar_import(enet ARCHIVES enet SYSTEM ws2_32 winmm)
tesmar_import(vorbis ARCHIVES vorbisfile vorbis ogg)
tesmar_import(gtest ARCHIVES gtest_main gtest)

add_library(directx INTERFACE)
target_link_libraries(directx INTERFACE d3d9 d3dx9_43 dxguid)
