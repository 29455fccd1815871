# tvb_add_test_program(<name> SOURCES <files...> LIBS <libraries...> [FIXTURES <folder>])
# One GoogleTest program per library; every case becomes a CTest entry, run offscreen.
function(tvb_add_test_program name)
    cmake_parse_arguments(ARG "" "FIXTURES" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tvb_testcommon GTest::gtest GTest::gmock)
    tvb_use_precompiled_headers(${name} GUI)
    if(ARG_FIXTURES)
        set(fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/${ARG_FIXTURES})
    else()
        set(fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures)
    endif()
    target_compile_definitions(${name} PRIVATE
        FIXTURES_DIR="${fixtures}"
        DATA_DIR="${PROJECT_SOURCE_DIR}/data"
        PROGRAM_DIR="${TVB_PROGRAM_DIR}")
    # A row without a name keeps its index: a case record without a printer would otherwise
    # name the test after a dump of its bytes.
    gtest_discover_tests(${name}
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
