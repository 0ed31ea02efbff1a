#pragma once

#include "core/FileFacts.h"
#include "core/History.h"
#include "core/Reading.h"

#include <functional>
#include <memory>

namespace Tolva
{

/** What measuring one file, or a part of it, returns.

    An empty error is a success, except the all-default result of a cancelled
    measurement, which callers never publish.
*/
struct FileResult
{
    FileFacts facts;
    Reading reading;
    std::shared_ptr<History> history; // empty when nothing was measured
    juce::String error;               // empty, or a sentence for the user
};

/** Measures a file, or the part from..to seconds of it when 0 <= from < to, on the
    calling thread, with the true peak computed on a pool of its own.

    progress is called after every slab with the fraction done (1 after the last);
    returning false cancels, and the result is then all-default.
*/
FileResult measureFile (const juce::File& file, const std::function<bool (float)>& progress, double from, double to);

} // namespace Tolva
