# Precompiled headers: nearly every source of ours includes JUCE's module headers (and every test
# GoogleTest's), and parsing them again per file was most of a build's time. Each target gets its
# own header, built with its own flags. JUCE's module sources, compiled into our libraries, set
# their own configuration before they include anything and are left out.
file(GLOB HALVEXA_JUCE_MODULE_SOURCES /usr/share/juce/modules/*/*.cpp /usr/share/juce/modules/*/*.mm)
set(HALVEXA_PRECOMPILED_HEADERS ON CACHE BOOL "Precompile JUCE's and GoogleTest's headers")

# halvexa_precompile(target header... [SKIP source...]): headers are given as <module/module.h>;
# sources compiled with code-generation flags of their own (which a precompiled header must share)
# follow SKIP.
function(halvexa_precompile target)
    cmake_parse_arguments(PARSE_ARGV 1 pch "" "" "SKIP")
    if(NOT HALVEXA_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${pch_UNPARSED_ARGUMENTS})
    set_source_files_properties(${HALVEXA_JUCE_MODULE_SOURCES} ${pch_SKIP} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
