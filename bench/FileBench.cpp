// File measurement, timed side by side with ffmpeg on the same files in the same run:
// measureFile's wall time (median of three runs) and how many times faster than real
// time it is; ffmpeg's oversampled true-peak scan (ebur128 with peak=true, one run: it
// takes ten times longer or more) divided by our time, higher is better; our time
// divided by ffmpeg decoding alone (median of three), lower is better; and the peak
// resident memory of a process that measures one file. And a book of twelve one-hour
// MP3 chapters through a file batch to its last result, against ffmpeg decoding the same
// files eight at a time (book.mp3_12h, three of each in turn, the medians).
//
// The files are made once, from a minute of synthetic narration, and kept outside the
// repository in $XDG_CACHE_HOME/tolva-bench (else ~/.cache/tolva-bench); delete that
// folder to make them again. Making them takes a few minutes (the AAC encoder is slow).
#include "bench/Bench.h"
#include "core/FileBatch.h"
#include "core/MeasureFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace
{

/** A benchmark file: its name in the figures, and the tool runs that make it from the
    files before it ("{in}" is the file it is made from, "{out}" the file made, "{tmp}" a scratch name).
*/
struct BenchFile
{
    std::string name;
    std::string fileName;
    std::string madeFrom; // a fileName made earlier; empty for the first
    std::vector<juce::StringArray> steps;
};

/** The file names of the chapters of the twelve-hour book. */
std::vector<std::string> bookChapters()
{
    std::vector<std::string> names;

    for (int i = 1; i <= 12; ++i)
        names.push_back ("book12h-" + std::string (i < 10 ? "0" : "") + std::to_string (i) + ".mp3");

    return names;
}

const std::vector<BenchFile>& benchFiles()
{
    // The narration: speech over room tone, 44.1 kHz mono 16-bit, one minute.
    const juce::String text = "It was the best of times, it was the worst of times, it was the age of wisdom, "
                              "it was the age of foolishness. The narrator pauses, breathes, and reads on through "
                              "the long chapter, one sentence after another, while the room stays quiet. ";

    static const std::vector<BenchFile> files {
        { "chapter", "chapter.wav", "", { { "espeak-ng", "-w", "{tmp}.wav", text + text + text + text + text }, { "sox", "-R", "-n", "-r", "44100", "-c", "1", "{tmp}.room.wav", "synth", "60", "pinknoise", "vol", "-62", "dB" }, { "sox", "-R", "{tmp}.wav", "-r", "44100", "{tmp}.speech.wav", "rate", "-v", "44100", "trim", "0", "60" }, { "sox", "-R", "-m", "{tmp}.speech.wav", "{tmp}.room.wav", "-b", "16", "{out}", "gain", "6" } } },
        { "wav10m", "wav10m.wav", "chapter.wav", { { "sox", "{in}", "{out}", "repeat", "9" } } },
        { "wav2h", "wav2h.wav", "chapter.wav", { { "sox", "{in}", "{out}", "repeat", "119" } } },
        { "mp3_10m", "mp3_10m.mp3", "wav10m.wav", { { "sox", "{in}", "-c", "2", "{tmp}.wav", "remix", "1", "1" }, { "lame", "--quiet", "-b", "192", "{tmp}.wav", "{out}" } } },
        { "flac10m", "flac10m.flac", "wav10m.wav", { { "flac", "--silent", "-o", "{out}", "{in}" } } },
        { "m4b10m", "m4b10m.m4b", "wav10m.wav", { { "sox", "{in}", "-c", "2", "{tmp}.wav", "remix", "1", "1" }, { "ffmpeg", "-nostdin", "-v", "error", "-i", "{tmp}.wav", "-c:a", "aac", "-b:a", "128k", "-f", "ipod", "{out}" } } },
        // An hour of narration as ACX wants it for upload: 192 kbps CBR, mono, 44.1 kHz.
        { "mp3_1h", "mp3_1h.mp3", "chapter.wav", { { "sox", "{in}", "{tmp}.wav", "repeat", "59" }, { "lame", "--quiet", "-b", "192", "{tmp}.wav", "{out}" } } },
    };

    // A book of twelve such chapters, each a file of its own.
    static const std::vector<BenchFile> all = [] {
        auto list = files;

        for (const auto& chapter : bookChapters())
            list.push_back ({ chapter, chapter, "mp3_1h.mp3", { { "cp", "{in}", "{out}" } } });

        return list;
    }();

    return all;
}

juce::File cacheFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto base = xdg.isNotEmpty() ? juce::File (xdg) : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    return base.getChildFile ("tolva-bench");
}

/** Runs a tool to the end; its output, or a message on stderr and false when it fails. */
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        std::fprintf (stderr, "Could not start %s\n", command[0].toRawUTF8());
        return false;
    }

    const auto output = process.readAllProcessOutput(); // drained, so the tool never blocks on a full pipe

    if (process.getExitCode() != 0)
    {
        std::fprintf (stderr, "%s failed:\n%s\n", command.joinIntoString (" ").toRawUTF8(), output.toRawUTF8());
        return false;
    }

    return true;
}

/** The file, made first when it is not in the cache yet. */
juce::File benchFile (const std::string& fileName)
{
    const auto folder = cacheFolder();
    const auto out = folder.getChildFile (fileName);

    if (out.existsAsFile())
        return out;

    const auto& files = benchFiles();
    const auto& recipe = *std::find_if (files.begin(), files.end(), [&] (const BenchFile& f) { return f.fileName == fileName; });
    const auto in = recipe.madeFrom.empty() ? juce::File() : benchFile (recipe.madeFrom);

    folder.createDirectory();
    std::fprintf (stderr, "Making %s (once)...\n", out.getFullPathName().toRawUTF8());

    // Made under a temporary name, so that an interrupted run leaves nothing half made.
    const auto made = folder.getChildFile ("making." + juce::String (fileName));
    const auto scratch = folder.getChildFile ("scratch").getFullPathName();

    for (auto command : recipe.steps)
    {
        for (auto& word : command)
            word = word.replace ("{in}", in.getFullPathName()).replace ("{out}", made.getFullPathName()).replace ("{tmp}", scratch);

        if (! run (command))
            return {};
    }

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "scratch*"))
        f.deleteFile();

    return made.moveFileTo (out) ? out : juce::File();
}

double secondsTaken (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

double medianOfThree (const std::function<void()>& work)
{
    double times[3];

    for (auto& t : times)
        t = secondsTaken (work);

    std::sort (std::begin (times), std::end (times));
    return times[1];
}

struct Ours
{
    double seconds = NAN; // median wall time of measureFile
    double audio = NAN;   // seconds of audio measured
};

/** measureFile on the file, timed once per run of the program and shared by its figures. */
const Ours& ours (const juce::File& file)
{
    static std::map<juce::String, Ours> timed;
    auto& t = timed[file.getFullPathName()];

    if (std::isnan (t.seconds) && file.existsAsFile())
    {
        Tolva::FileResult result;
        t.seconds = medianOfThree ([&] { result = Tolva::measureFile (
                                             file, [] (float) { return true; }, 0.0, -1.0); });
        t.audio = result.error.isEmpty() ? result.reading.seconds : NAN;
    }

    return t;
}

double ffmpegTruePeakSeconds (const juce::File& file)
{
    return secondsTaken ([&] { run ({ "ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", file.getFullPathName(),
                                      "-af", "ebur128=peak=true:framelog=verbose", "-f", "null", "-" }); });
}

double ffmpegDecodeSeconds (const juce::File& file)
{
    return medianOfThree ([&] { run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", file.getFullPathName(), "-f", "null", "-" }); });
}

/** Peak resident memory, in MB, of a process that measures only this file. */
double peakMemoryMb (const juce::File& file)
{
    const auto tool = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("tolva_measure_once");
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { tool.getFullPathName(), file.getFullPathName() }))
        return NAN;

    const auto output = process.readAllProcessOutput();
    const auto kb = output.fromFirstOccurrenceOf ("peak_rss_kb:", false, false).trim();
    return process.getExitCode() == 0 && kb.isNotEmpty() ? kb.getDoubleValue() / 1024.0 : NAN;
}

bool registerFile (const std::string& name, const std::string& fileName, bool memory)
{
    const auto figure = "file." + name + ".";

    TolvaBench::add ({ { figure + "seconds", figure + "realtime" }, [=] (const TolvaBench::Report& report) {
                          const auto& t = ours (benchFile (fileName));
                          report (figure + "seconds", t.seconds, "s");
                          report (figure + "realtime", t.audio / t.seconds, "x");
                      } });

    TolvaBench::add ({ { figure + "vs_ffmpeg_truepeak" }, [=] (const TolvaBench::Report& report) {
                          const auto file = benchFile (fileName);
                          report (figure + "vs_ffmpeg_truepeak", ffmpegTruePeakSeconds (file) / ours (file).seconds, "x");
                      } });

    TolvaBench::add ({ { figure + "vs_ffmpeg_decode" }, [=] (const TolvaBench::Report& report) {
                          const auto file = benchFile (fileName);
                          report (figure + "vs_ffmpeg_decode", ours (file).seconds / ffmpegDecodeSeconds (file), "x");
                      } });

    if (memory)
        TolvaBench::add ({ { figure + "peak_rss_mb" }, [=] (const TolvaBench::Report& report) { report (figure + "peak_rss_mb", peakMemoryMb (benchFile (fileName)), "MB"); } });

    return true;
}

/** Every chapter through a file batch, as the window's files view measures a dropped book:
    seconds from adding them to the last result.
*/
double bookThroughBatchSeconds (const juce::StringArray& paths)
{
    return secondsTaken ([&] {
        Tolva::FileBatch batch;
        batch.add (paths);

        for (;;)
        {
            const auto entries = batch.get();
            const auto finished = std::count_if (entries.begin(), entries.end(), [] (const auto& e) { return e.state == Tolva::FileBatch::done || e.state == Tolva::FileBatch::failed; });

            if (finished == (long) entries.size())
            {
                for (const auto& e : entries)
                    if (e.state != Tolva::FileBatch::done)
                        std::fprintf (stderr, "%s: %s\n", e.file.getFileName().toRawUTF8(), e.result.error.toRawUTF8());

                return;
            }

            juce::Thread::sleep (5);
        }
    });
}

/** ffmpeg decoding every chapter, eight processes at a time: seconds to the last. */
double bookFfmpegDecodeSeconds (const juce::StringArray& paths)
{
    return secondsTaken ([&] {
        std::atomic<int> next { 0 };
        std::vector<std::thread> workers;

        for (int w = 0; w < 8; ++w)
            workers.emplace_back ([&] {
                for (int i; (i = next++) < paths.size();)
                    run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", paths[i], "-f", "null", "-" });
            });

        for (auto& w : workers)
            w.join();
    });
}

/** The book through the batch and ffmpeg's decoding of it, three times each, in turn, so
    that both see the same machine; the medians.
*/
const std::pair<double, double>& bookTimes()
{
    static const std::pair<double, double> times = [] {
        juce::StringArray paths;

        for (const auto& chapter : bookChapters())
        {
            const auto file = benchFile (chapter);

            if (! file.existsAsFile())
                return std::pair<double, double> { NAN, NAN };

            paths.add (file.getFullPathName());
        }

        std::vector<double> ours, theirs;

        for (int i = 0; i < 3; ++i)
        {
            ours.push_back (bookThroughBatchSeconds (paths));
            theirs.push_back (bookFfmpegDecodeSeconds (paths));
        }

        std::sort (ours.begin(), ours.end());
        std::sort (theirs.begin(), theirs.end());
        return std::pair<double, double> { ours[1], theirs[1] };
    }();

    return times;
}

const bool bookRegistered = TolvaBench::add ({ { "book.mp3_12h.seconds", "book.mp3_12h.vs_ffmpeg_decode" }, [] (const TolvaBench::Report& report) {
                                                  const auto& [ours, ffmpeg] = bookTimes();
                                                  report ("book.mp3_12h.seconds", ours, "s");
                                                  report ("book.mp3_12h.vs_ffmpeg_decode", ours / ffmpeg, "x");
                                              } });

const bool registered = registerFile ("wav2h", "wav2h.wav", true)
                        && registerFile ("wav10m", "wav10m.wav", true)
                        && registerFile ("mp3_10m", "mp3_10m.mp3", false)
                        && registerFile ("flac10m", "flac10m.flac", false)
                        && registerFile ("m4b10m", "m4b10m.m4b", false);

} // namespace
