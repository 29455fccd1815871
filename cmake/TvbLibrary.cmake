# tvb_add_library(<name> SOURCES <files...> [PUBLIC <libs...>] [PRIVATE <libs...>])
# The static library of one src folder, its sources listed. A project library it names
# (tvb_*) must exist by the end of configuration: tvb_check_library_links() stops with an
# error otherwise, so a misspelt or missing layer is never dropped from the link silently.
function(tvb_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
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
