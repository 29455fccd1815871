# cmake -DSOURCE=<data folder> -DTARGET=<program folder> -P CopyData.cmake
# Copies the shipped data beside the program. The math service's packages are not copied
# (tens of megabytes at every build): the program folder links to them instead.
file(COPY ${SOURCE}/ DESTINATION ${TARGET}
    PATTERN node_modules EXCLUDE)
set(modules ${SOURCE}/mathservice/node_modules)
set(link ${TARGET}/mathservice/node_modules)
if(EXISTS ${modules} AND NOT IS_SYMLINK ${link})
    file(REMOVE_RECURSE ${link})
    file(CREATE_LINK ${modules} ${link} SYMBOLIC)
endif()
