# Warnings for our own targets. JUCE's library keeps its own, quieter set.
function (tolva_warnings target)
    target_compile_options (${target} PRIVATE -Wall -Wextra)
endfunction()
