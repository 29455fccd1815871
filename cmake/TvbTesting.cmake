# tvb_add_test_program(<name> SOURCES <files...> LIBS <libraries...> [FIXTURES <folder>])
# One GoogleTest program per library; every case becomes a CTest entry, run offscreen. OpenMP
# (Tesseract's) gets one thread: with CTest running a case per core, its spinning worker threads
# made one OCR case take a minute instead of under a second.
function(tvb_add_test_program name)
    cmake_parse_arguments(ARG "" "FIXTURES" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    tvb_compile_in_batches(${name})
    tvb_use_light_debug_info(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tvb_testcommon GTest::gtest GTest::gmock)
    tvb_use_precompiled_headers(${name} GUI)
    if(ARG_FIXTURES)
        set(fixtures tests/fixtures/${ARG_FIXTURES})
    else()
        set(fixtures tests/fixtures)
    endif()
    tvb_define_build_paths(${name})
    target_compile_definitions(${name} PRIVATE TVB_FIXTURES_FOLDER="${fixtures}")
    # A row without a name keeps its index: a case record without a printer would otherwise
    # name the test after a dump of its bytes.
    gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;OMP_THREAD_LIMIT=1")
endfunction()

# tvb_define_build_paths(<target>): the source tree and the program folder, relative to the
# folder the target's executable is written to (tests/common/BuildPaths.h reads them). No
# absolute path enters a compile command, so another clone of the same commit hits the cache.
function(tvb_define_build_paths name)
    file(RELATIVE_PATH to_source ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    file(RELATIVE_PATH to_program ${CMAKE_CURRENT_BINARY_DIR} ${TVB_PROGRAM_DIR})
    if(to_source STREQUAL "")
        set(to_source .)
    endif()
    if(to_program STREQUAL "")
        set(to_program .)
    endif()
    target_compile_definitions(${name} PRIVATE
        TVB_SOURCE_FROM_PROGRAM="${to_source}" TVB_PROGRAM_FROM_PROGRAM="${to_program}")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
endfunction()

# tvb_use_light_debug_info(<target>): test and benchmark programs keep line tables only in
# RelWithDebInfo (enough for a backtrace), which costs far less to compile and link than the
# full information the program keeps.
function(tvb_use_light_debug_info name)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()
