// A host's audio thread against the message thread, as a DAW runs them. The audio
// thread plays with seeks and loops, stops, bounces offline the three ways hosts say
// so (playing, only moving the position, positions only where the transport
// changes), prepares at new rates in between, all as fast as it can; the message
// thread polls all the while and clears now and then; the host saves and restores
// the state from a thread of its own. CI runs this under ThreadSanitizer, which
// fails it if anything crosses threads other than through the slots, the lock and
// the atomics; under AddressSanitizer and UBSan it checks the arithmetic on the way.
#include "Rig.h"

#include "processor/SavedState.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace TolvaTest
{
namespace
{

    using Tolva::Reading;

    constexpr int maxPasses = 4096;

    /** The audio thread: a host that plays, seeks, stops, bounces and prepares. */
    class Host
    {
    public:
        Host (Passes& p, std::array<std::atomic<int>, maxPasses>& kinds)
            : passes (p)
            , kindOfPass (kinds)
        {
            passes.setPlayHead (&head);
        }

        static constexpr int longest = 24000; // samples in one stretch of playing or bouncing

        /** A random stretch of what hosts do. */
        void somethingRandom()
        {
            switch (random.nextInt (7))
            {
                case 0:
                    playback (random.nextInt (longest), true);
                    break;
                case 1:
                    bounce (random.nextInt (longest), Style::saysPlaying);
                    break;
                case 2:
                    bounce (random.nextInt (longest), Style::movesOnly);
                    break;
                case 3:
                    bounce (random.nextInt (longest), Style::positionsAtChanges);
                    break;
                case 4:
                    passes.prepareToPlay (random.nextBool() ? 44100.0 : 48000.0, 512);
                    break;
                case 5:
                    stop (random.nextBool());
                    break;
                default:
                    block (0, false);
                    break; // an empty block
            }
        }

        /** Real-time playback of `samples` from a random place, seeking now and then. */
        void playback (int samples, bool seeks)
        {
            head.givesPosition = true;
            head.playing = true;
            head.samples = random.nextInt (1 << 24);

            for (int done = 0; done < samples;)
            {
                if (seeks && random.nextInt (40) == 0)
                    *head.samples += random.nextInt (20000) - 10000; // a seek, or a nudge within a pass

                done += block (std::min (samples - done, blockSize()), false);
            }
        }

        enum class Style
        {
            saysPlaying,
            movesOnly,
            positionsAtChanges
        };

        /** An offline bounce of `samples` from a random place, then the host stops. */
        void bounce (int samples, Style style)
        {
            render (samples, style);
            stop (true);
        }

        /** An offline render of `samples` from a random place. */
        void render (int samples, Style style)
        {
            head.givesPosition = true;
            head.playing = style != Style::movesOnly;
            head.samples = random.nextInt (1 << 24);

            for (int done = 0; done < samples;)
            {
                done += block (std::min (samples - done, blockSize()), true);

                if (style == Style::positionsAtChanges)
                    head.givesPosition = false;
            }

            head.givesPosition = true;
        }

        /** A block whose play head says the host has stopped. */
        void stop (bool offline)
        {
            head.givesPosition = true;
            head.playing = false;
            block (random.nextInt (512) + 1, offline, false);
        }

        /** One block at the play head's position, which then moves on unless told to stay. */
        int block (int n, bool offline, bool advance = true)
        {
            juce::AudioBuffer<float> buffer (2, n);

            for (int i = 0; i < n; ++i, ++phase)
            {
                const auto x = 0.3f * (float) std::sin (0.0577 * (double) phase);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, 0.5f * x);
            }

            passes.setNonRealtime (offline);
            passes.processBlock (buffer, midi);

            if (passes.passActive && passes.passCount < maxPasses)
                kindOfPass[(size_t) passes.passCount].store (passes.passOffline ? Reading::complete : Reading::playback);

            if (advance && head.samples)
                *head.samples += n;

            return n;
        }

        int blockSize() { return random.nextInt (1024) + 1; }

        Passes& passes;
        std::array<std::atomic<int>, maxPasses>& kindOfPass; // written here, read by the message thread
        FakePlayHead head;
        juce::MidiBuffer midi;
        juce::Random random { 8191 };
        juce::int64 phase = 0;
    };

    TEST (PassStress, AHostPlayingSeekingAndBouncingAgainstAPollingMessageThread)
    {
        auto passes = std::make_unique<Passes>();
        auto kindOfPass = std::make_unique<std::array<std::atomic<int>, maxPasses>>();

        std::atomic<bool> wild { true };      // the random part runs; cleared by the audio thread
        std::atomic<bool> finished { false }; // the audio thread is done
        std::atomic<int> endedPass { 0 };     // the message thread's endedPass after its last poll
        std::atomic<int> mapTaken { 0 };      // ... and its mapPass * 4096 + the bins of currentMap

        // The host's own thread: saves the state and restores it, as a project save and
        // an undo would, while the rest runs.
        std::thread stateThread ([&] {
            while (wild)
            {
                const auto state = Tolva::SavedState::write (passes->savedPass());

                if (auto pass = Tolva::SavedState::read (state.getData(), (int) state.getSize()))
                    passes->restore (std::move (*pass), false);

                std::this_thread::yield();
            }
        });

        std::atomic<int> finalPlayback { 0 }, finalExport { maxPasses }; // set by the audio thread

        std::thread audio ([&] {
            Host host (*passes, *kindOfPass);

            for (int i = 0; i < 200; ++i)
                host.somethingRandom();

            wild = false;
            stateThread.join();

            // Last, a second of playback and two seconds of export at 48 kHz, each waited
            // for, so that the records they leave are known to the sample.
            host.passes.prepareToPlay (48000.0, 512);
            host.playback (48000, false);
            finalPlayback = host.passes.passCount;
            host.stop (false);

            while (endedPass < finalPlayback)
                std::this_thread::yield();

            // The end reading goes out with a map as the host stops; a poll may take the map
            // just before that and the end just after, and file the pass with the map it
            // had. So the message thread has the whole map before the host stops.
            host.passes.prepareToPlay (48000.0, 512);
            host.render (96000, Host::Style::saysPlaying);
            finalExport = host.passes.passCount;

            while (mapTaken != finalExport * 4096 + 20)
                std::this_thread::yield();

            host.stop (true);
            finished = true;
        });

        int inconsistent = 0, changesSeen = 0;
        std::uint32_t lastChanges = passes->changes;
        juce::Random random (31);

        const auto check = [&] (const Tolva::Pass& record, int kind) {
            const auto& r = record.reading;

            if (r.kind == Reading::none)
                return;

            const auto pass = r.pass;
            const auto published = pass > 0 && pass < maxPasses ? (*kindOfPass)[(size_t) pass].load() : -1;
            const bool wrong = (kind != Reading::none && r.kind != kind) || (published != 0 && published != r.kind)
                               || r.channels != 2 || (r.sampleRate != 44100.0f && r.sampleRate != 48000.0f)
                               || ! (r.seconds >= 0.0f && r.seconds < 10.0f) || r.rms > -7.0f;
            inconsistent += wrong ? 1 : 0;
        };

        while (! finished || endedPass < finalExport)
        {
            passes->poll (juce::Time::getMillisecondCounterHiRes() * 0.001);
            endedPass = passes->endedPass;
            mapTaken = passes->mapPass * 4096 + (passes->currentMap != nullptr ? passes->currentMap->binCount : 0);

            if (passes->changes != lastChanges)
            {
                lastChanges = passes->changes;
                ++changesSeen;
                check (passes->current, Reading::none);
                check (passes->lastExport, Reading::complete);
                check (passes->lastPlayback, Reading::playback);
                inconsistent += passes->isLive && passes->current.reading.finished ? 1 : 0;
            }

            if (wild && random.nextInt (500) == 0)
                passes->clearReadings();
        }

        audio.join();

        EXPECT_EQ (inconsistent, 0) << "records that no pass could have given";
        EXPECT_GT (changesSeen, 10) << "the message thread saw the passes while they ran";

        const auto& p = *passes;
        EXPECT_FALSE (p.isLive);
        EXPECT_EQ (p.lastKind, Reading::complete);
        EXPECT_EQ (p.lastPlayback.reading.pass, finalPlayback.load());
        EXPECT_FLOAT_EQ (p.lastPlayback.reading.seconds, 1.0f);
        EXPECT_EQ (p.lastExport.reading.pass, finalExport.load());
        EXPECT_FLOAT_EQ (p.lastExport.reading.seconds, 2.0f);
        ASSERT_NE (p.lastExport.map, nullptr);
        EXPECT_EQ (p.lastExport.map->binCount, 20) << "the export's final map";
        EXPECT_EQ (p.savedPass().map, p.lastExport.map);
        EXPECT_EQ (p.current.reading.pass, finalExport.load());
    }

} // namespace
} // namespace TolvaTest
