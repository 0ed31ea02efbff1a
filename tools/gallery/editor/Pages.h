#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The pictures of the editor gallery. Each source file in this folder adds its own
    pages at start-up (const bool added = TolvaGallery::add (...)); main renders every
    page into OUTDIR/<name>.png. A page's paint runs with JUCE's GUI initialised, on the
    message thread, in a temporary home folder. */
namespace TolvaGallery
{
struct Page
{
    juce::String name; // the file name without ".png": letters, digits, '-' and '_'
    int width = 0;
    int height = 0;
    std::function<void (juce::Graphics&)> paint;
};

std::vector<Page>& pages();

/** Adds a page; returns true so that it can initialise a file-scope constant. */
bool add (Page page);
} // namespace TolvaGallery
