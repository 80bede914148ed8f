# The synthesizer library: every deliverable, the tests, the tools and the benchmarks link this one
# target (JUCE's shared-code target of the plug-in). Sources are picked up by folder.

find_package(PkgConfig REQUIRED)
# Debian's JUCE uses the system codecs and image libraries but does not link all of them back.
pkg_check_modules(HALVEXA_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
# The update check opens libcurl when it first runs (dlopen), so only its headers are needed here.
pkg_check_modules(CURL REQUIRED libcurl)
# The PAD renderer's 2^18-point transform (double precision).
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)

juce_add_plugin(HalvexaPro
    PRODUCT_NAME "Halvexa Pro"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Quorvane"
    BUNDLE_ID "com.quorvane.halvexapro"
    PLUGIN_MANUFACTURER_CODE Qrvn
    PLUGIN_CODE Hxvp
    FORMATS Standalone VST3
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

# JUCE's configuration, the same for the engine and the plug-in so that both see the same classes.
set(HALVEXA_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

# The engine: everything under core/, with the wave sets (waves/CWaveSet, waves/Wave) that implement
# the voices' view of a set, so that the engine's tests and fuzz targets can play real sets. A plain
# static library on juce_core and juce_audio_basics; DSP tests and fuzz targets can link it alone.
file(GLOB_RECURSE HALVEXA_ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/core/*.cpp)
# The zero-delay filter's eight-wide lanes: one file compiled for AVX2 (not FMA: the lanes round as
# the scalar filter does), called only when the processor reports AVX2. Elsewhere it is left out.
set(HALVEXA_AVX2_SOURCE ${PROJECT_SOURCE_DIR}/core/voice/VoiceFiltersAvx2.cpp)
set(HALVEXA_AVX2_LANES OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(HALVEXA_AVX2_LANES ON)
else()
    list(REMOVE_ITEM HALVEXA_ENGINE_SOURCES ${HALVEXA_AVX2_SOURCE})
endif()
list(APPEND HALVEXA_ENGINE_SOURCES ${PROJECT_SOURCE_DIR}/waves/CWaveSet.cpp ${PROJECT_SOURCE_DIR}/waves/Wave.cpp)
add_library(halvexa_engine STATIC ${HALVEXA_ENGINE_SOURCES})
# Linked into the plug-in's shared object: with hidden symbols its calls bind directly and inline
# across the library instead of going through the procedure linkage table, and the plug-in exports
# only its entry points (JUCE hides the plug-in's own code the same way).
set_target_properties(halvexa_engine PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)
target_include_directories(halvexa_engine PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(halvexa_engine PUBLIC ${HALVEXA_JUCE_DEFINITIONS})
# The two modules' sources are compiled into the engine; its users get their headers and settings.
target_link_libraries(halvexa_engine
    PRIVATE
        juce::juce_core
        juce::juce_audio_basics
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
include(${PROJECT_SOURCE_DIR}/cmake/HalvexaPrecompiled.cmake)
halvexa_precompile(halvexa_engine <juce_audio_basics/juce_audio_basics.h> SKIP ${HALVEXA_AVX2_SOURCE})
foreach(module juce_core juce_audio_basics)
    get_target_property(dirs juce::${module} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(defs juce::${module} INTERFACE_COMPILE_DEFINITIONS)
    target_include_directories(halvexa_engine PUBLIC ${dirs})
    target_compile_definitions(halvexa_engine PUBLIC ${defs})
endforeach()
if(HALVEXA_WERROR)
    set_source_files_properties(${HALVEXA_ENGINE_SOURCES} PROPERTIES COMPILE_OPTIONS -Werror)
endif()
if(HALVEXA_AVX2_LANES)
    set_property(SOURCE ${HALVEXA_AVX2_SOURCE} APPEND PROPERTY COMPILE_OPTIONS -mavx2 -mno-fma)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/core/voice/VoiceFilters.cpp APPEND PROPERTY COMPILE_DEFINITIONS
                 HALVEXA_AVX2_FILTER_LANES=1)
endif()

file(GLOB_RECURSE HALVEXA_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/waves/*.cpp
    ${PROJECT_SOURCE_DIR}/patches/*.cpp
    ${PROJECT_SOURCE_DIR}/processor/*.cpp
    ${PROJECT_SOURCE_DIR}/controls/*.cpp
    ${PROJECT_SOURCE_DIR}/editor/*.cpp)
list(REMOVE_ITEM HALVEXA_SOURCES ${HALVEXA_ENGINE_SOURCES})
target_sources(HalvexaPro PRIVATE ${HALVEXA_SOURCES})
# The shared code also compiles JUCE's module sources, so -Werror goes on our files only.
if(HALVEXA_WERROR)
    set_source_files_properties(${HALVEXA_SOURCES} PROPERTIES COMPILE_OPTIONS -Werror)
endif()
# The PAD band loop vectorises only when a select need not keep floating-point exception flags; the
# results are the same numbers.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/waves/pad/PadBands.cpp APPEND PROPERTY COMPILE_OPTIONS -fno-trapping-math)

# The editor's images, drawn by the artwork generator on every build tree and compiled in. The PNG
# files stay in build/artwork/images for looking at.
set(HALVEXA_ARTWORK_DIR ${CMAKE_BINARY_DIR}/artwork)
add_custom_command(OUTPUT ${HALVEXA_ARTWORK_DIR}/EmbeddedImageData.cpp
    COMMAND halvexa_artwork ${HALVEXA_ARTWORK_DIR}
    DEPENDS halvexa_artwork $<TARGET_FILE:halvexa_artwork>
    COMMENT "Drawing the editor's images"
    VERBATIM)
target_sources(HalvexaPro PRIVATE ${HALVEXA_ARTWORK_DIR}/EmbeddedImageData.cpp)

# The wave bank "Halvexa Waves.hwb", computed by the generator on every build tree and compiled in,
# so that a first start writes it instead of computing it.
set(HALVEXA_WAVEBANK_DIR ${CMAKE_BINARY_DIR}/wavebank)
set(HALVEXA_WAVEBANK_FILE "${HALVEXA_WAVEBANK_DIR}/Halvexa Waves.hwb")
file(MAKE_DIRECTORY ${HALVEXA_WAVEBANK_DIR})
add_custom_command(OUTPUT ${HALVEXA_WAVEBANK_FILE}
    COMMAND halvexa_wavebank ${HALVEXA_WAVEBANK_FILE}
    DEPENDS halvexa_wavebank $<TARGET_FILE:halvexa_wavebank>
    COMMENT "Computing the wave bank"
    VERBATIM)
# halvexa_embed_file(INPUT OUTPUT SYMBOL WHAT): OUTPUT, a source that defines SYMBOL with INPUT's bytes.
function(halvexa_embed_file input output symbol what)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        COMMENT "Embedding ${what}"
        VERBATIM)
endfunction()
halvexa_embed_file(${HALVEXA_WAVEBANK_FILE} ${HALVEXA_WAVEBANK_DIR}/EmbeddedWaveBankData.cpp
    halvexaWaveBankArchive "the wave bank")
target_sources(HalvexaPro PRIVATE ${HALVEXA_WAVEBANK_DIR}/EmbeddedWaveBankData.cpp)

# The user manual: typeset from its groff source by groff's PDF device on every build tree and
# compiled in, so that start-up can install it into the data folder's "Help" folder. The PDF stays
# in build/manual for looking at.
find_program(HALVEXA_GROFF groff REQUIRED)
set(HALVEXA_MANUAL_DIR ${CMAKE_BINARY_DIR}/manual)
set(HALVEXA_MANUAL_SOURCE ${PROJECT_SOURCE_DIR}/resources/manual/manual.ms)
set(HALVEXA_MANUAL_PDF "${HALVEXA_MANUAL_DIR}/Halvexa Pro Users Manual.pdf")
file(MAKE_DIRECTORY ${HALVEXA_MANUAL_DIR})

# The manual's picture of the panel: the snapshot tool draws the editor (in a data folder of its
# own, so the picture shows the factory program) and img2pdf wraps the PNG as the PDF image that
# groff's PDF device embeds. Instrumented builds (sanitizers, fuzzing) would run an instrumented
# snapshot at build time; they typeset the manual without the picture.
set(HALVEXA_MANUAL_PICTURE_DEFAULT ON)
if(HALVEXA_SANITIZE OR HALVEXA_TSAN OR HALVEXA_FUZZ)
    set(HALVEXA_MANUAL_PICTURE_DEFAULT OFF)
endif()
option(HALVEXA_MANUAL_PICTURE "Put the snapshot tool's panel picture into the user manual"
       ${HALVEXA_MANUAL_PICTURE_DEFAULT})
set(HALVEXA_MANUAL_PICTURE_ARGS)
set(HALVEXA_MANUAL_PICTURE_DEPENDS)
if(HALVEXA_MANUAL_PICTURE)
    find_program(HALVEXA_IMG2PDF img2pdf REQUIRED)
    set(picture_dir ${HALVEXA_MANUAL_DIR}/pictures)
    set(snapshot_home ${HALVEXA_MANUAL_DIR}/snapshot-home)
    set(HALVEXA_PANEL_PICTURE ${picture_dir}/panel.pdf)
    add_custom_command(OUTPUT ${HALVEXA_PANEL_PICTURE}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${snapshot_home}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${snapshot_home} ${picture_dir}
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY HOME=${snapshot_home} XDG_CONFIG_HOME=${snapshot_home}/.config
            $<TARGET_FILE:halvexa_snapshot> --out-dir ${picture_dir} --scales 2 --page 3
        COMMAND ${HALVEXA_IMG2PDF} --engine internal -o ${HALVEXA_PANEL_PICTURE} ${picture_dir}/editor_2.0x.png
        DEPENDS halvexa_snapshot
        COMMENT "Drawing the user manual's panel picture"
        VERBATIM)
    set(HALVEXA_MANUAL_PICTURE_ARGS -DPANEL_PICTURE=${HALVEXA_PANEL_PICTURE})
    set(HALVEXA_MANUAL_PICTURE_DEPENDS ${HALVEXA_PANEL_PICTURE})
endif()

add_custom_command(OUTPUT ${HALVEXA_MANUAL_PDF}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${HALVEXA_GROFF} -DSOURCE=${HALVEXA_MANUAL_SOURCE}
        -DOUTPUT=${HALVEXA_MANUAL_PDF} ${HALVEXA_MANUAL_PICTURE_ARGS}
        -P ${PROJECT_SOURCE_DIR}/cmake/TypesetManual.cmake
    DEPENDS ${HALVEXA_MANUAL_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/TypesetManual.cmake ${HALVEXA_MANUAL_PICTURE_DEPENDS}
    COMMENT "Typesetting the user manual"
    VERBATIM)
halvexa_embed_file(${HALVEXA_MANUAL_PDF} ${HALVEXA_MANUAL_DIR}/EmbeddedManualData.cpp
    halvexaUserManualPdf "the user manual")
# The snapshot tool links the library and the manual needs the snapshot, so the compiled-in manual
# is a library of its own, linked after this one by the programs (halvexa_link_library) and by the
# plug-in's deliverables.
add_library(halvexa_manual_data STATIC ${HALVEXA_MANUAL_DIR}/EmbeddedManualData.cpp)
set_target_properties(halvexa_manual_data PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
foreach(deliverable HalvexaPro_Standalone HalvexaPro_VST3)
    target_link_libraries(${deliverable} PRIVATE halvexa_manual_data)
endforeach()

target_include_directories(HalvexaPro PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(HalvexaPro PRIVATE ${CURL_INCLUDE_DIRS})

target_compile_definitions(HalvexaPro PUBLIC ${HALVEXA_JUCE_DEFINITIONS})

target_link_libraries(HalvexaPro
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_gui_extra
        juce::juce_dsp
    PUBLIC
        halvexa_engine
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags
        PkgConfig::HALVEXA_SYSTEM_LIBS
        PkgConfig::FFTW3
        ${CMAKE_DL_LIBS})

halvexa_precompile(HalvexaPro <juce_audio_processors/juce_audio_processors.h> <juce_gui_extra/juce_gui_extra.h>
                   SKIP ${PROJECT_SOURCE_DIR}/waves/pad/PadBands.cpp)

# The version text and the addresses of the maker's pages are build settings. The update check is
# off (it says so) while its address is empty, "Basic Concepts" then opens the users manual, and
# only https pages are ever opened.
set(HALVEXA_UPDATE_URL "" CACHE STRING "https address of the update document")
set(HALVEXA_DOWNLOAD_URL "" CACHE STRING "https address of the download page")
set(HALVEXA_HELP_URL "" CACHE STRING "https address of the help pages")
target_compile_definitions(HalvexaPro PRIVATE
    HALVEXA_VERSION_TEXT="${PROJECT_VERSION}"
    HALVEXA_UPDATE_URL="${HALVEXA_UPDATE_URL}"
    HALVEXA_DOWNLOAD_URL="${HALVEXA_DOWNLOAD_URL}"
    HALVEXA_HELP_URL="${HALVEXA_HELP_URL}")

# Targets outside the plug-in (tests, tools, benchmarks) compile against the same JUCE configuration
# and link the library; JUCE's module sources stay compiled once, inside the library. With
# WITHOUT_MANUAL the target brings its own halvexaUserManualPdf (the snapshot tool does).
function(halvexa_link_library target)
    cmake_parse_arguments(PARSE_ARGV 1 link "WITHOUT_MANUAL" "" "")
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:HalvexaPro,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:HalvexaPro,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:HalvexaPro,COMPILE_OPTIONS>)
    target_link_libraries(${target} PRIVATE HalvexaPro)
    if(NOT link_WITHOUT_MANUAL)
        target_link_libraries(${target} PRIVATE halvexa_manual_data)
    endif()
    halvexa_warnings_as_errors(${target})
endfunction()
