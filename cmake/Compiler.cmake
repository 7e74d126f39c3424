set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(
    -Wall -Wextra -Wshadow -Werror
    # Pixels must not depend on whether the processor can fuse a multiplication with an addition.
    -ffp-contract=off)

# Error reports name a source file by its place in the project, whichever way the compiler was led to it.
file(RELATIVE_PATH relative_source_dir ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${relative_source_dir}=)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # When it optimises, GCC 12 raises these on sound code: a scope that unlinks itself, a copy of an empty optional.
    add_compile_options(-Wno-dangling-pointer -Wno-maybe-uninitialized)
endif()

set(PADDOCK_SANITIZERS "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(PADDOCK_SANITIZERS)
    add_compile_options(-fsanitize=${PADDOCK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${PADDOCK_SANITIZERS})
    add_library(leak_suppressions OBJECT ${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.cpp)
    link_libraries($<TARGET_OBJECTS:leak_suppressions>)
endif()
if(PADDOCK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Both only make the build faster.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
