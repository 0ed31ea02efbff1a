#pragma once

#include "core/FileFacts.h"
#include "core/History.h"
#include "core/Reading.h"

#include <memory>

namespace Tolva
{

/** What measuring one file, or a part of it, returns (core/MeasureFile.h).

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

} // namespace Tolva
