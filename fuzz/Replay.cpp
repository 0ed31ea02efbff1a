// Runs one fuzzing target's entry point over saved inputs, as libFuzzer would run
// them, for builds without libFuzzer: each argument is an input file or a folder of
// them. Ends at the first fault, like the fuzzer; prints how many inputs ran.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
extern "C" __attribute__ ((weak)) int LLVMFuzzerInitialize (int* argc, char*** argv);

int main (int argc, char** argv)
{
    namespace fs = std::filesystem;

    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize (&argc, &argv);

    std::vector<fs::path> inputs;

    for (int i = 1; i < argc; ++i)
    {
        const fs::path path (argv[i]);

        if (fs::is_directory (path))
        {
            for (const auto& entry : fs::recursive_directory_iterator (path))
                if (entry.is_regular_file())
                    inputs.push_back (entry.path());
        }
        else if (fs::is_regular_file (path))
        {
            inputs.push_back (path);
        }
        else
        {
            std::fprintf (stderr, "No input at %s\n", argv[i]);
            return 1;
        }
    }

    std::sort (inputs.begin(), inputs.end());

    for (const auto& path : inputs)
    {
        std::ifstream in (path, std::ios::binary);
        const std::vector<char> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };

        std::printf ("Running %s (%zu bytes)\n", path.c_str(), bytes.size());
        std::fflush (stdout);

        // A copy of exactly the input's size, so that a sanitizer sees a read past its end.
        // Like libFuzzer, an empty input still comes with a valid pointer.
        const std::vector<std::uint8_t> exact (bytes.begin(), bytes.end());
        static const std::uint8_t nothing = 0;
        LLVMFuzzerTestOneInput (exact.empty() ? &nothing : exact.data(), exact.size());
    }

    std::printf ("%zu inputs ran\n", inputs.size());
    return 0;
}
