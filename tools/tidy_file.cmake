# One source file through clang-tidy, for the tidy target: what it finds, without the count of the
# warnings it leaves out (those in Qt's and the system's headers), and failure when it finds any.
# cmake -DCLANG_TIDY=<clang-tidy> -DBUILD=<build tree> -DSOURCE=<file> -P tidy_file.cmake
execute_process(COMMAND ${CLANG_TIDY} -p ${BUILD} --quiet ${SOURCE}
    OUTPUT_VARIABLE found ERROR_VARIABLE said RESULT_VARIABLE status)
string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n?" "" said "${said}")
string(STRIP "${found}${said}" report)
if(report)
    message("${report}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-tidy failed on ${SOURCE}")
endif()
