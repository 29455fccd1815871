# tvb_add_library(<name> SOURCES <files...> [PUBLIC <libs...>] [PRIVATE <libs...>])
# The static library of one src folder, its sources listed. A project library it names
# (tvb_*) must exist by the end of configuration: tvb_check_library_links() stops with an
# error otherwise, so a misspelt or missing layer is never dropped from the link silently.
function(tvb_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    tvb_compile_in_batches(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    set(links ${ARG_PUBLIC} ${ARG_PRIVATE})
    if(links MATCHES "Qt6::(Gui|Widgets)|tvb_(richview|settings|translation|editor)")
        tvb_use_precompiled_headers(${name} GUI)
    else()
        tvb_use_precompiled_headers(${name})
    endif()
    foreach(lib IN LISTS ARG_PUBLIC ARG_PRIVATE)
        if(lib MATCHES "^tvb_")
            set_property(GLOBAL APPEND PROPERTY TVB_LINKED_LIBRARIES "${name}:${lib}")
        endif()
    endforeach()
endfunction()

# Every project library named in a link must be a target.
function(tvb_check_library_links)
    get_property(links GLOBAL PROPERTY TVB_LINKED_LIBRARIES)
    foreach(link IN LISTS links)
        string(REPLACE ":" ";" pair "${link}")
        list(GET pair 0 user)
        list(GET pair 1 lib)
        if(NOT TARGET ${lib})
            message(FATAL_ERROR "${user} links ${lib}, which is no library of this project")
        endif()
    endforeach()
endfunction()

# The Qt and standard headers nearly every unit includes, compiled once per library and
# once per test program.
# A library that does not link Qt GUI gets the core set only.
set(TVB_PCH_CORE_HEADERS
    <QByteArray> <QList> <QString> <QStringList> <QVariant> <QObject> <QPointer>
    <functional> <memory> <optional> <vector>)
set(TVB_PCH_GUI_HEADERS <QTextDocument> <QTextCursor> <QTextFormat> <QColor> <QImage>)
function(tvb_use_precompiled_headers name)
    cmake_parse_arguments(ARG "GUI" "" "" ${ARGN})
    if(NOT TVB_PRECOMPILED_HEADERS)
        return()
    endif()
    if(ARG_GUI)
        target_precompile_headers(${name} PRIVATE ${TVB_PCH_CORE_HEADERS} ${TVB_PCH_GUI_HEADERS})
    else()
        target_precompile_headers(${name} PRIVATE ${TVB_PCH_CORE_HEADERS})
    endif()
endfunction()

# tvb_compile_alone(<files...>): these sources of the current folder's target keep out of its
# batches, since they define file-local helpers or types under names another file of the target
# uses too.
function(tvb_compile_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tvb_compile_in_batches(<target>): at the end of the folder (after any tvb_compile_alone), the
# target's C++ sources are compiled through batch files of 16 that include them, each source
# kept in the target as a header so that moc still scans it. CMake's own unity build would do
# the same, but includes each source by its absolute path, so no clone at another path could
# take a batch from the compiler cache; these batch files include by relative paths.
set(TVB_BATCH_SIZE 16)
function(tvb_compile_in_batches name)
    if(TVB_UNITY_BUILD)
        # A deferred call reads its arguments when it runs: EVAL puts the name in now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL tvb_write_batches [[${name}]])")
    endif()
endfunction()

function(tvb_write_batches name)
    get_target_property(sources ${name} SOURCES)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches)
    set(batches "")
    set(content "")
    set(count 0)
    foreach(source IN LISTS sources)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated ${source} GENERATED)
        # A source compiled with settings of its own cannot share them with a batch.
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        if(NOT source MATCHES "\\.cpp$" OR alone OR generated OR definitions OR options)
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                   OUTPUT_VARIABLE absolute)
        file(RELATIVE_PATH relative ${folder} ${absolute})
        string(APPEND content "#include \"${relative}\"\n")
        set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR count "${count} + 1")
        if(count EQUAL TVB_BATCH_SIZE)
            list(LENGTH batches index)
            file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}")
            list(APPEND batches ${folder}/batch_${index}.cpp)
            set(content "")
            set(count 0)
        endif()
    endforeach()
    if(count GREATER 0)
        list(LENGTH batches index)
        file(CONFIGURE OUTPUT ${folder}/batch_${index}.cpp CONTENT "${content}")
        list(APPEND batches ${folder}/batch_${index}.cpp)
    endif()
    target_sources(${name} PRIVATE ${batches})
endfunction()
