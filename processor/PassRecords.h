#pragma once

#include "processor/Pass.h"
#include "processor/PassDetection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Tolva
{

/** The message thread's side of the processor: the pass records.

    poll() takes what a PassDetection published in its slots: the newest level map,
    a pass end and the running pass's live reading. It keeps the running pass in
    current, files every finished pass through endPass, and keeps the last export
    and the last playback of at least shortestPass for the editor, with a copy of
    the last export in saved for the host's project.

    Threads. poll, endPass, clearReadings and every reader of the records run on the
    message thread, which alone touches the records, changes and the bookkeeping.
    saved is shared with the host's state calls, which may come on a thread of their
    own: savedPass() and restore() take lock, which guards saved and nothing else,
    and restored tells the next poll to show a restore made off the message thread.
*/
class PassRecords
{
public:
    /** A pass shorter than this is kept as current but never filed as a record. */
    static constexpr float shortestPass = 0.5f;

    /** A running pass with no new live reading for longer than this has ended. */
    static constexpr double silenceSeconds = 1.5;

    /** Records that take the passes `audio` publishes; it must outlive them. */
    explicit PassRecords (const PassDetection& audio);

    /** [message thread] Takes what the audio thread published: the newest level map,
        a pass end (filed through endPass) and the running pass's live reading; ends
        a running pass that has had no new live reading for more than silenceSeconds;
        shows a state restored off the message thread. nowSeconds is a monotonic
        clock (the processor's timer passes JUCE's high-resolution counter). */
    void poll (double nowSeconds);

    /** [message thread] Files a finished pass: current takes it unless it is older,
        and a pass of at least shortestPass becomes the last export (complete, also
        saved with the project) or the last playback. fromAudio: the end came from
        the audio thread, so live readings of this pass and older ones are ignored. */
    void endPass (Reading reading, bool fromAudio);

    /** [message thread] Empties the last export, the last playback and saved, and
        current unless a pass is running (which is filed as usual when it ends). */
    void clearReadings();

    /** [any thread] A copy of saved, the last export for the host's project. */
    Pass savedPass() const;

    /** [any thread] Makes `pass` the saved last export. On the message thread it
        is the shown last export at once; from any other thread, after the next poll. */
    void restore (Pass pass, bool onMessageThread);

    //==============================================================================
    // poll's bookkeeping and the records [message thread only].
    std::uint32_t seenLive = 0, seenEnd = 0, seenMap = 0; // slot counters last taken
    std::shared_ptr<History> currentMap;                  // the newest map taken
    int mapPass = -1;                                     // the pass of currentMap
    double lastLiveTime = 0.0;                            // poll's clock at the last new live reading
    int endedPass = 0;                                    // the newest pass ended by the audio thread
    bool isLive = false;                                  // current is a running pass
    Pass current;                                         // the running pass, or the last one filed
    Pass lastExport;                                      // the last complete pass of at least 0.5 s
    Pass lastPlayback;                                    // the last playback of at least 0.5 s
    int lastKind = Reading::none;                         // the kind of the last pass that reached 0.5 s
    std::uint32_t changes = 0;                            // +1 at every change of the records; wraps

    juce::CriticalSection lock;           // guards saved, and nothing else
    Pass saved;                           // the last export for the host's project [under lock]
    std::atomic<bool> restored { false }; // a restore happened off the message thread; poll shows it

private:
    const PassDetection& audio; // whose slots poll takes

    void fileEarlierPass (int pass);
    void showSaved();

    JUCE_DECLARE_NON_COPYABLE (PassRecords)
};

} // namespace Tolva
