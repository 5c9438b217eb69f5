# The few kinds of target that the project has. Sources are found by glob, so a new file needs no edit here.

set(TESMAR_SHIP_DIR ${PROJECT_SOURCE_DIR}/build/tesmar)   # the folder that ships
set(TESMAR_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated) # on every include path
set(TESMAR_HOST_TOOLS ${PROJECT_SOURCE_DIR}/build/host/bin)
file(MAKE_DIRECTORY ${TESMAR_GENERATED_DIR})

# Whatever ships adds itself to `ship` with add_dependencies.
add_custom_target(ship ALL)
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# tesmar_subdirectories(PATTERN): adds each matching folder that has a CMakeLists.txt.
function(tesmar_subdirectories pattern)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# tesmar_glob(OUT PATH...): the sources among the given files and below the given folders.
function(tesmar_glob out)
    set(sources)
    foreach(path IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH path NORMALIZE)
        string(REGEX REPLACE "/$" "" path ${path})
        if(path MATCHES "\\.(cpp|S)$")
            list(APPEND sources ${path})
        else()
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${path}/*.cpp ${path}/*.S)
            list(APPEND sources ${found})
        endif()
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tesmar_library(NAME [PORTABLE path...] [WINDOWS_ONLY path...] [LINK library...])
# A static library of the sources below the current folder, linked to all layers so far. The builds for this machine
# take only what is PORTABLE and not WINDOWS_ONLY; LINK applies to Windows alone.
function(tesmar_library name)
    cmake_parse_arguments(arg "" "" "PORTABLE;WINDOWS_ONLY;LINK" ${ARGN})
    if(WIN32)
        tesmar_glob(sources .)
    else()
        tesmar_glob(sources ${arg_PORTABLE})
        tesmar_glob(excluded ${arg_WINDOWS_ONLY})
        list(REMOVE_ITEM sources "" ${excluded})
        set(arg_LINK)
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        # MinGW's vectorizer raises the alignment of an inline variable in one object file and then relies on it, though
        # the linker may keep the copy from another.
        target_compile_options(${name} PRIVATE $<$<PLATFORM_ID:Windows>:-fno-tree-vectorize>)
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    get_property(layers GLOBAL PROPERTY TESMAR_BUILT_LAYERS)
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src ${TESMAR_GENERATED_DIR})
    target_link_libraries(${name} ${scope} ${layers} ${arg_LINK})
endfunction()

# tesmar_layer(NAME ...): the library tesmar_NAME of one layer; the other arguments are tesmar_library's.
function(tesmar_layer name)
    tesmar_library(tesmar_${name} ${ARGN})
    get_property(layers GLOBAL PROPERTY TESMAR_BUILT_LAYERS)
    set_property(GLOBAL PROPERTY TESMAR_BUILT_LAYERS tesmar_${name} ${layers})
endfunction()

# tesmar_test(NAME [NATIVE] [WINDOWS] [SOURCES path...] [EXCLUDE path...] [LINK library...] [TIMEOUT seconds]
#             [LOCK resource])
# A GoogleTest program of the current folder, or of SOURCES, that CTest runs whole. It sees every layer and
# tests/support. A test that needs the focus, the cursor or a display mode says LOCK desktop.
function(tesmar_test name)
    cmake_parse_arguments(arg "NATIVE;WINDOWS" "TIMEOUT;LOCK" "SOURCES;EXCLUDE;LINK" ${ARGN})
    if(NOT ((arg_NATIVE AND TESMAR_SANITIZE) OR (arg_WINDOWS AND WIN32)))
        return()
    endif()
    if(NOT arg_SOURCES)
        set(arg_SOURCES .)
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 300)
    endif()
    tesmar_glob(sources ${arg_SOURCES})
    tesmar_glob(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources "" ${excluded})
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE -O0) # assertions are slow to optimise and quick to run
    target_link_libraries(${name} PRIVATE test_support gtest ${arg_LINK})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} RESOURCE_LOCK "${arg_LOCK}")
endfunction()

# tesmar_host_tool(NAME SOURCE...): a program for this machine, over the portable code and the fixture builders, that
# the Windows build runs. A custom command calls ${TESMAR_HOST_TOOLS}/NAME and DEPENDS on that file.
function(tesmar_host_tool name)
    if(WIN32)
        set_property(GLOBAL APPEND PROPERTY TESMAR_HOST_TOOL_NAMES ${name})
    elseif(NOT TESMAR_SANITIZE)
        tesmar_glob(sources ${ARGN})
        add_executable(${name} ${sources})
        target_link_libraries(${name} PRIVATE test_support)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESMAR_HOST_TOOLS})
    endif()
endfunction()

# Called once, last: makes the Windows build keep the host tools up to date.
function(tesmar_build_host_tools)
    get_property(names GLOBAL PROPERTY TESMAR_HOST_TOOL_NAMES)
    if(NOT names)
        return()
    endif()
    list(TRANSFORM names PREPEND ${TESMAR_HOST_TOOLS}/ OUTPUT_VARIABLE programs)
    add_custom_target(host_tools
        COMMAND ${PROJECT_SOURCE_DIR}/tools/build-host-tools ${names}
        BYPRODUCTS ${programs}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
