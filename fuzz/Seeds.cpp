// Writes the seed inputs that code makes best, into <folder>/saved_state and
// <folder>/settings: plugin states as the writer makes them, and settings files in
// each form JUCE reads them in. scripts/fuzz makes the audio seeds with sox, lame,
// flac and ffmpeg.

#include "processor/SavedState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdio>

namespace
{
using Tolva::History;
using Tolva::Pass;
using Tolva::Reading;

/** An export with every field away from its default. */
Pass anExport (bool withMap)
{
    // Each value here is a short binary fraction or a whole number, exact as a float, so the state
    // read back from the seed compares bit for bit.
    Pass p;
    auto& r = p.reading;
    r.kind = Reading::complete;
    r.finished = true;
    r.pass = 3;
    r.seconds = 2.5f;
    r.rms = -20.25f;
    r.peak = -3.5f;
    r.truePeak = -3.125f;
    r.noise = -65.0f;
    r.head = 1.5f;
    r.tail = 30.0f;
    r.tailSilent = true;
    r.gapSilence = 0.75f;
    r.channels = 2;
    r.sampleRate = 44100.0f;
    r.startSeconds = 12.0f;
    // A millisecond count above 2^31, so the seed fills the whole 64-bit field.
    p.finishedAt = 1700000000123;

    if (withMap)
    {
        auto map = std::make_shared<History>();
        // 25 bins of 0.1 s cover 2.5 s, the same length as the reading's seconds.
        map->binCount = 25;
        map->binSeconds = 0.1;

        for (int i = 0; i < map->binCount; ++i)
        {
            // The values run from i + 1 upward so that no bin is zero: power goes from 0.01 to
            // 0.25, and peak is twice power.
            map->power[i] = 0.01f * (float) (i + 1);
            map->peak[i] = 0.02f * (float) (i + 1);
        }

        map->eventCount = 2;
        // The total of 5 exceeds the 2 events stored, so the seed keeps the total apart from the
        // stored count.
        map->eventsTotal = 5;
        map->eventSeconds[0] = 0.5f;
        map->eventSeconds[1] = 1.25f;
        map->eventPeak[0] = 0.8f;
        map->eventPeak[1] = 0.9f;
        p.map = map;
    }

    return p;
}

bool writeStates (const juce::File& folder)
{
    // An empty record and an export with and without a map, so the reader meets both a missing map
    // and a present one.
    const std::pair<const char*, Pass> states[] = {
        { "empty", Pass {} },
        { "export", anExport (false) },
        { "export-with-map", anExport (true) },
    };

    for (const auto& [name, pass] : states)
    {
        const auto block = Tolva::SavedState::write (pass);

        // Each state is written to a file named by its label. The first failure stops the loop,
        // and main then reports it.
        if (! folder.getChildFile (name).replaceWithData (block.getData(), block.getSize()))
            return false;
    }

    return true;
}

bool writeSettings (const juce::File& folder)
{
    const std::pair<const char*, juce::PropertiesFile::StorageFormat> forms[] = {
        { "window-xml", juce::PropertiesFile::storeAsXML },
        { "window-binary", juce::PropertiesFile::storeAsBinary },
        { "window-compressed", juce::PropertiesFile::storeAsCompressedBinary },
    };

    for (const auto& [name, form] : forms)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = form;
        options.millisecondsBeforeSaving = -1; // saved below, once

        juce::PropertiesFile file (folder.getChildFile (name), options);
        // The keys match what the settings fuzzer reads back: a zoom for each of the two windows,
        // the theme and the showOxbel flag, each suffixed with a window name.
        file.setValue ("zoom.Tolva", 1.25);
        file.setValue ("zoom.Tolva app", 0.8);
        file.setValue ("theme.Tolva", "light");
        file.setValue ("showOxbel.Tolva", false);

        if (! file.save())
            return false;
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 marks wrong usage, and 1 marks a failure to write.
    if (argc != 2)
    {
        std::fprintf (stderr, "Usage: %s <folder>\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto states = folder.getChildFile ("saved_state");
    const auto settings = folder.getChildFile ("settings");

    // The && chain stops at the first step that fails, so no seeds are written into a folder that
    // could not be made.
    if (! (states.createDirectory() && settings.createDirectory() && writeStates (states) && writeSettings (settings)))
    {
        std::fprintf (stderr, "Could not write the seeds into %s\n", argv[1]);
        return 1;
    }

    return 0;
}
