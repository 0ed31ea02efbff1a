# Run after JUCE's resource-file generator: its getNamedResourceOriginalFilename
# hands its argument to strcmp unchecked, so a null name would crash. Adds the check,
# and fails the build when the generated code no longer has the expected shape.
#
#   cmake -DFOLDER=<JuceLibraryCode folder> -P GuardResourceLookup.cmake
file (GLOB sources ${FOLDER}/BinaryData*.cpp)

set (unguarded "if (strcmp (namedResourceList[i], resourceNameUTF8) == 0)")
set (guarded "if (resourceNameUTF8 != nullptr && strcmp (namedResourceList[i], resourceNameUTF8) == 0)")
set (found FALSE)

foreach (source IN LISTS sources)
    file (READ ${source} text)
    string (FIND "${text}" "${guarded}" already)
    string (FIND "${text}" "${unguarded}" position)

    if (NOT already EQUAL -1)
        set (found TRUE)
    elseif (NOT position EQUAL -1)
        string (REPLACE "${unguarded}" "${guarded}" text "${text}")
        file (WRITE ${source} "${text}")
        set (found TRUE)
    endif()
endforeach()

if (NOT found)
    message (FATAL_ERROR "No resource lookup by file name found in ${FOLDER}: check GuardResourceLookup.cmake against this JUCE")
endif()
