// Benchmarks print one line per figure, "name: value unit"; arguments select the
// figures whose names start with one of them. The figures live in the other files
// of this folder, each registering its own.
#include "bench/Bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace TolvaBench
{

static std::vector<Benchmark>& registry()
{
    static std::vector<Benchmark> benchmarks;
    return benchmarks;
}

bool add (Benchmark benchmark)
{
    registry().push_back (std::move (benchmark));
    return true;
}

bool addPerFrame (const std::string& name, double sampleRate, std::function<void (int frames)> processFrames)
{
    return add ({ { name + ".ns_per_frame", name + ".realtime" },
                  [=] (const Report& report) {
                      // Ten seconds of audio a run; the best of several runs, so that
                      // other work on the machine does not count.
                      constexpr int runs = 7;
                      const int frames = static_cast<int> (sampleRate * 10.0);
                      double best = 1.0e300;

                      for (int run = 0; run < runs; ++run)
                      {
                          const auto start = std::chrono::steady_clock::now();
                          processFrames (frames);
                          const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
                          best = std::min (best, took.count() / frames);
                      }

                      report (name + ".ns_per_frame", best, "ns");
                      report (name + ".realtime", 1.0e9 / (best * sampleRate), "x");
                  } });
}

static volatile double sink;

void keep (double value)
{
    sink = value;
}

} // namespace TolvaBench

int main (int argc, char** argv)
{
    const std::vector<std::string> prefixes (argv + 1, argv + argc);

    const auto selected = [&] (const std::string& name) {
        return prefixes.empty() || std::any_of (prefixes.begin(), prefixes.end(), [&] (const std::string& prefix) { return name.rfind (prefix, 0) == 0; });
    };

    const TolvaBench::Report print = [&] (const std::string& name, double value, const std::string& unit) {
        if (selected (name))
        {
            std::printf ("%s: %.4g %s\n", name.c_str(), value, unit.c_str());
            std::fflush (stdout);
        }
    };

    int matched = 0;

    for (const auto& benchmark : TolvaBench::registry())
    {
        if (std::any_of (benchmark.names.begin(), benchmark.names.end(), selected))
        {
            benchmark.run (print);
            ++matched;
        }
    }

    if (matched == 0)
    {
        std::fprintf (stderr, "No figure starts with the names given.\n");
        return 1;
    }

    return 0;
}
