# Completes the Turtle that JUCE's juce_lv2_helper has just written into the LV2
# bundle; the LV2 target runs it right after the helper (processor/CMakeLists.txt):
#
#     cmake -D BUNDLE=<folder of the bundle> -D PRESET=<name> -P TolvaLv2Turtle.cmake
#
# JUCE 7.0.5 declares every effect a plain lv2:Plugin, so hosts file it under no
# category; always writes the maker's foaf:mbox, as <> (the bundle's own folder) when
# there is no address; and labels the factory preset with the processor's program
# name, which is empty, so hosts list a blank preset. Each edit fails the build when
# JUCE's text is not there, so that a JUCE that writes otherwise is noticed.

function (tolva_turtle_replace file from to)
    file (READ "${file}" text)
    string (FIND "${text}" "${from}" at)

    if (at EQUAL -1)
        message (FATAL_ERROR "${file} has no '${from}' to complete")
    endif()

    string (REPLACE "${from}" "${to}" text "${text}")
    file (WRITE "${file}" "${text}")
endfunction()

tolva_turtle_replace ("${BUNDLE}/dsp.ttl" "\ta lv2:Plugin ;\n" "\ta lv2:Plugin , lv2:AnalyserPlugin ;\n")
tolva_turtle_replace ("${BUNDLE}/dsp.ttl" "\t\tfoaf:mbox <> ;\n" "")
tolva_turtle_replace ("${BUNDLE}/manifest.ttl" "\trdfs:label \"\" ;\n" "\trdfs:label \"${PRESET}\" ;\n")
