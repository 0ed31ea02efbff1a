# JUCE's module headers cost each file of ours several seconds before a line of its
# own is compiled. Targets of many files parse them once, in a precompiled header:
# "core" is what the core may see; "ui" adds the GUI and plugin modules. A target of
# one or two files is faster without.
set (TOLVA_PCH_core
    <juce_core/juce_core.h>
    <juce_audio_basics/juce_audio_basics.h>
    <juce_audio_formats/juce_audio_formats.h>)

set (TOLVA_PCH_ui
    ${TOLVA_PCH_core}
    <juce_events/juce_events.h>
    <juce_graphics/juce_graphics.h>
    <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_processors/juce_audio_processors.h>)

# tolva_precompile (target core|ui [TESTS]): TESTS adds GoogleTest.
function (tolva_precompile target layer)
    set (headers ${TOLVA_PCH_${layer}})

    if (NOT headers)
        message (FATAL_ERROR "tolva_precompile: unknown layer ${layer}")
    endif()

    if ("TESTS" IN_LIST ARGN)
        list (APPEND headers <gtest/gtest.h>)
    endif()

    target_precompile_headers (${target} PRIVATE ${headers})
endfunction()
