include(GoogleTest)

# quellary_library(NAME SOURCES ... LIBS ...): one static library per folder.
function(quellary_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# quellary_test(NAME SOURCES ... LIBS ...): a GoogleTest executable on the shared test main
# (QApplication on the offscreen platform, a temporary data folder). ctest runs each test in a
# process of its own, and the whole executable once more as one process ("NAME.whole"), so that
# what one test leaves behind for the next (a late reply, a window, an alert) shows. Tests that
# bound a time measure CPU time, so they run beside the others.
function(quellary_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quellary_test_main quellary_resources ${ARG_LIBS})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
    add_test(NAME ${name}.whole COMMAND ${name})
    set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# quellary_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark executable on the shared
# benchmark main (offscreen, a temporary data folder), not part of ctest.
function(quellary_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT QUELLARY_BENCHMARKS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quellary_benchmark_main ${ARG_LIBS})
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
macro(quellary_add_subfolders)
    file(GLOB _quellary_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _quellary_children)
    foreach(_quellary_child IN LISTS _quellary_children)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_quellary_child}/CMakeLists.txt)
            add_subdirectory(${_quellary_child})
        endif()
    endforeach()
endmacro()

# quellary_layer_library(NAME LIBS ...): one static library whose sources come from the
# sources-*.cmake files beside the calling CMakeLists.txt. Each such file appends paths to
# QUELLARY_SOURCES and link targets to QUELLARY_LIBS, so areas of one layer grow apart.
function(quellary_layer_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(QUELLARY_SOURCES)
    set(QUELLARY_LIBS)
    file(GLOB _parts ${CMAKE_CURRENT_SOURCE_DIR}/sources-*.cmake)
    list(SORT _parts)
    foreach(_part IN LISTS _parts)
        include(${_part})
    endforeach()
    if(QUELLARY_SOURCES)
        quellary_library(${name} SOURCES ${QUELLARY_SOURCES} LIBS ${ARG_LIBS} ${QUELLARY_LIBS})
    endif()
endfunction()

# Where the modules lie; platform/kits/core/module.h opens them from here.
set(QUELLARY_MODULE_DIR ${CMAKE_BINARY_DIR}/modules)

# quellary_module(NAME SOURCES ... LIBS ...): a module opened on first use (platform/kits/core/module.h),
# libquellary_module_NAME in QUELLARY_MODULE_DIR; building the kits builds the kits' modules. A
# module exports its table alone: the static libraries linked in stay hidden, so that opening it
# binds few symbols.
function(quellary_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(quellary_module_${name} MODULE ${ARG_SOURCES})
    target_include_directories(quellary_module_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(quellary_module_${name} PRIVATE ${ARG_LIBS})
    target_link_options(quellary_module_${name} PRIVATE -Wl,--exclude-libs,ALL)
    set_target_properties(quellary_module_${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${QUELLARY_MODULE_DIR} CXX_VISIBILITY_PRESET hidden)
    set_property(GLOBAL APPEND PROPERTY QUELLARY_MODULES quellary_module_${name})
endfunction()
