find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Every source file under a folder of the calling directory.
function(paddock_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# paddock_library(<folder> [NAME <target>] [PROGRAM <target>] [USES <library>...] [HIDES <library>...])
#
# Makes a folder a static library, named after it ("engine/core" is engine_core). Its headers may include those of the
# libraries that it USES; what it HIDES only its sources see. A PROGRAM is made of it and its Main.cpp.
function(paddock_library folder)
    cmake_parse_arguments(ARG "" "NAME;PROGRAM" "USES;HIDES" ${ARGN})
    if(NOT ARG_NAME)
        string(REPLACE "/" "_" ARG_NAME ${folder})
    endif()
    paddock_sources(sources ${folder})
    if(ARG_PROGRAM)
        list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
        add_executable(${ARG_PROGRAM} ${folder}/Main.cpp)
        target_link_libraries(${ARG_PROGRAM} PRIVATE ${ARG_NAME})
    endif()
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_USES} PRIVATE ${ARG_HIDES})
endfunction()

# paddock_tests(<folder> <library>...)
#
# Makes a folder of tests a program (engine_core_tests), whose cases carry the folder as their CTest label.
function(paddock_tests folder)
    string(REPLACE "/" "_" name ${folder}_tests)
    paddock_sources(sources ${folder})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${ARGN})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${folder} TIMEOUT 300)
endfunction()
