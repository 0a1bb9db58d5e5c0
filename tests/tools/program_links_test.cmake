cmake_minimum_required(VERSION 3.25)
# The programs load no part of the sound system when they start: Qt Multimedia, the sound server's
# client and the MP3 decoder live in the sound module, loaded after the first window is painted.
# Linked into a program, they would be loaded before its first line runs and delay its window.
# Called by CTest with -DPROGRAMS="<game>;<Prelaunch>" -DMODULE=<the sound module>.

set(sound_system "Qt6Multimedia|mpg123|pulse")
foreach(program ${PROGRAMS})
    # Those the loader would not find count as well.
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${program} RESOLVED_DEPENDENCIES_VAR loaded
         UNRESOLVED_DEPENDENCIES_VAR missing)
    list(APPEND loaded ${missing})
    list(FILTER loaded INCLUDE REGEX "${sound_system}")
    if(loaded)
        message(SEND_ERROR "${program} loads the sound system at start:\n  ${loaded}")
    endif()
endforeach()
# The module itself does, or the check above would prove nothing.
file(GET_RUNTIME_DEPENDENCIES MODULES ${MODULE} RESOLVED_DEPENDENCIES_VAR loaded UNRESOLVED_DEPENDENCIES_VAR missing)
list(FILTER loaded INCLUDE REGEX "${sound_system}")
if(NOT loaded)
    message(SEND_ERROR "${MODULE} links none of ${sound_system}")
endif()
