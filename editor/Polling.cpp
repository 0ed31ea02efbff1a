/*
 * Decisions for the editor's timer, each a pure function of the values passed in, holding no state
 * between calls. Some return a view, a repaint plan or a selection; meterKey and filesKey return
 * text that changes exactly when what they cover changes.
 */
#include "editor/Polling.h"

#include "editor/StatusLine.h"

namespace Tolva::polling
{

int firstView (int lastExportKind, int lastKind)
{
    // A held export wins whatever was shown last.
    if (lastExportKind != Reading::none)
        return Reading::complete;

    // With no last kind either, the export view opens, empty.
    return lastKind != Reading::none ? lastKind : Reading::complete;
}

bool meterActive (juce::uint32 lastBlockMs, juce::uint32 now)
{
    // The unsigned difference gives the true age across a wrap: lastBlockMs 0xFFFFFF00 and now
    // 0x40 give 0x140, 320 ms, so the meter is not active.
    return lastBlockMs != 0 && (juce::uint32) (now - lastBlockMs) < meterActiveMs;
}

juce::String meterKey (bool active, const float rmsDb[2], const float holdDb[2], const float peakDb[2])
{
    // The LEDs run from -60 to 0 dB, one per dB.
    const auto lit = [active] (float dB) { return active ? juce::jlimit (0, 60, juce::roundToInt (dB + 60.0f)) : 0; };

    // An inactive meter lights no LED in the key, whatever its levels; the peak goes in unchanged.
    // Active at -12.4 dB RMS gives 48 LEDs (47.6 rounded), and a -12.34 dB peak gives -123.
    juce::String key (active ? "1" : "0");

    for (int channel = 0; channel < 2; ++channel)
        key << ' ' << lit (rmsDb[channel]) << ' ' << lit (holdDb[channel]) << ' ' << juce::roundToInt (peakDb[channel] * 10.0f);

    return key;
}

NewPass newPass (const Reading& current, int seenPass, int lastExportKind)
{
    // A pass is handled once. A record with no kind, or one under minimumSeconds, is passed over;
    // the negated test also turns away a NaN length.
    if (current.pass == seenPass || current.kind == Reading::none || ! (current.seconds >= minimumSeconds))
        return {};

    if (current.kind == Reading::complete)
        return { true, Reading::complete };

    // A playback while an export is held is marked seen but shows none, so the next tick does not
    // ask again.
    return { true, lastExportKind == Reading::none ? current.kind : (int) Reading::none };
}

bool clearEnabled (bool filesMode, size_t fileCount, int lastExportKind, int lastPlaybackKind)
{
    if (filesMode)
        return fileCount > 0;

    return lastExportKind != Reading::none || lastPlaybackKind != Reading::none;
}

int clampedFileIndex (int fileIndex, int count)
{
    // Negative indexes become 0, the rest are capped at the last file; a count of 0 caps at 0 too.
    return fileIndex < 0 ? 0 : std::min (fileIndex, std::max (count - 1, 0));
}

juce::String filesKey (const std::vector<FileBatch::Entry>& entries, int fileIndex)
{
    juce::String key;
    key << (int) entries.size() << ' ' << fileIndex;

    // An out-of-range selection leaves only the count and the index in the key.
    if (fileIndex >= 0 && fileIndex < (int) entries.size())
    {
        const auto& e = entries[(size_t) fileIndex];
        key << ' ' << e.state << ' ' << e.partState << ' ' << e.partGeneration << ' ' << e.fileGeneration;
    }

    return key;
}

juce::String checkingFigure (const std::vector<FileBatch::Entry>& entries, int fileIndex)
{
    if (fileIndex < 0 || fileIndex >= (int) entries.size())
        return {};

    const auto& e = entries[(size_t) fileIndex];
    return e.state == FileBatch::idle || e.state == FileBatch::busy ? percent (e.progress) : juce::String();
}

Repaint planRepaint (bool structDirty, bool valuesDirty, double nowMs, double lastValueRepaintMs)
{
    if (structDirty)
        return Repaint::everything;

    // Changed values 12 ms after the last value repaint give nothing; a later tick 30 ms or more
    // after it gives values.
    if (valuesDirty && nowMs - lastValueRepaintMs >= valueRepaintMs)
        return Repaint::values;

    return Repaint::nothing;
}

std::optional<int> markerTab (bool isLive, bool panelOpen, bool filesMode, int currentKind, int kindShown)
{
    if (! isLive || panelOpen)
        return std::nullopt;

    const auto complete = currentKind == Reading::complete;

    // In a live view the marker shows only when the pass feeds the other tab: a complete pass
    // while Playback is on show, or a playback while the export tab is.
    if (! filesMode && complete != (kindShown == Reading::playback))
        return std::nullopt;

    return complete ? Reading::complete : Reading::playback;
}

int steppedFile (int fileIndex, int count, FileStep step)
{
    const auto last = std::max (count - 1, 0);

    switch (step)
    {
        case FileStep::previous:
            // An index past the end steps to the last file: 7 with 5 files gives 4.
            return fileIndex <= 0 ? 0 : std::min (fileIndex - 1, last);

        case FileStep::next:
            return std::min (fileIndex + 1, last);

        case FileStep::stay:
            break;
    }

    return juce::jlimit (0, last, fileIndex);
}

} // namespace Tolva::polling
