# The JUCE modules, compiled once into one static library that every target links.
#
# JUCE's module targets are INTERFACE libraries that add their sources to whatever
# links them, so each plugin format, test and tool would compile its own copy of
# the modules. Linking them PRIVATE into one static library and re-exporting only
# their include paths and definitions keeps a single compiled copy.
#
# A sanitizer build needs only what the core uses, and compiles that with the
# sanitizer so that JUCE's threads and locks are instrumented too.

if (TOLVA_CORE_ONLY)
    set (TOLVA_JUCE_MODULES juce_core juce_audio_basics juce_audio_formats)
else()
    set (TOLVA_JUCE_MODULES
        juce_core juce_audio_basics juce_audio_formats juce_data_structures juce_events
        juce_graphics juce_gui_basics juce_gui_extra
        juce_audio_devices juce_audio_processors juce_audio_utils)
endif()

add_library (tolva_juce STATIC)

foreach (module IN LISTS TOLVA_JUCE_MODULES)
    target_link_libraries (tolva_juce PRIVATE juce::${module})
endforeach()

target_compile_definitions (tolva_juce PUBLIC
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# The end-to-end host in tools/host loads our own VST3 and LV2 bundles. JUCE's
# plugin wrappers are written to live beside its hosting code (the VST3 wrapper then
# takes the SDK's headers only), so one library serves the plugin and the host
# instead of a second compiled copy of JUCE.
if (NOT TOLVA_CORE_ONLY)
    target_compile_definitions (tolva_juce PUBLIC JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1)
endif()

set_target_properties (tolva_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_include_directories (tolva_juce INTERFACE $<TARGET_PROPERTY:tolva_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions (tolva_juce INTERFACE $<TARGET_PROPERTY:tolva_juce,COMPILE_DEFINITIONS>)

# Debian's JUCE builds its codecs against the system libraries and links none of them.
pkg_check_modules (TOLVA_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
target_link_libraries (tolva_juce PUBLIC PkgConfig::TOLVA_CODECS)

if (NOT TOLVA_CORE_ONLY)
    target_link_libraries (tolva_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# GCC 12 misreads JUCE's ListenerList as keeping a dangling pointer.
target_compile_options (tolva_juce PRIVATE -Wno-dangling-pointer)
