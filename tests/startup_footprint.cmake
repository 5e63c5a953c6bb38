# What the program's file makes every start of it pay before main(), checked in the built file:
#
#   cmake -DPROGRAM=file -DNM=nm -DREADELF=readelf -DPACKED=ON|OFF -DAPART=ON|OFF
#         -P startup_footprint.cmake
#
# - No static set-up of the standard streams. With GCC 12's libstdc++, each file that includes
#   <iostream> constructs std::ios_base::Init at start-up: the eight standard streams and their
#   locales, about 300 KiB of the C++ library brought into memory for nothing the program shows.
# - Where the linker packs relative relocations (PACKED), the file has them packed (DT_RELR).
# - Where the compiler can put resource data apart (APART), the help's texts and pictures and the
#   icon's PNGs are in the large-data section, .lrodata, of more than 256 KiB (340 KiB now): in
#   the ordinary read-only data, beside the resource tables every lookup reads, they would be
#   brought into memory at every start.
foreach(variable PROGRAM NM READELF)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not given")
    endif()
endforeach()

execute_process(COMMAND ${NM} --dynamic --undefined-only ${PROGRAM}
                OUTPUT_VARIABLE imports RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
if(imports MATCHES "_ZNSt8ios_base4InitC[12]Ev")
    message(FATAL_ERROR "${PROGRAM} sets up the standard streams at start-up "
                        "(std::ios_base::Init): a file of it includes <iostream>")
endif()

if(PACKED)
    execute_process(COMMAND ${READELF} --dynamic ${PROGRAM}
                    OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT dynamic MATCHES "\\(RELR\\)")
        message(FATAL_ERROR "${PROGRAM} has no packed relative relocations (DT_RELR)")
    endif()
endif()
if(APART)
    execute_process(COMMAND ${READELF} --section-headers --wide ${PROGRAM}
                    OUTPUT_VARIABLE sections RESULT_VARIABLE status)
    if(NOT sections MATCHES "\\.lrodata +PROGBITS +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+)")
        message(FATAL_ERROR "${PROGRAM} has no large read-only data (.lrodata)")
    endif()
    math(EXPR apart_kib "0x${CMAKE_MATCH_1} / 1024")
    if(apart_kib LESS 256)
        message(FATAL_ERROR "${PROGRAM} keeps only ${apart_kib} KiB apart in .lrodata")
    endif()
endif()
message(STATUS "${PROGRAM}: no standard streams set up at start-up; relocations packed: "
               "${PACKED}; resource data apart: ${APART}")
