// Benchmarks print one line per figure, "name: value unit"; arguments select the
// figures whose names start with one of them.
#include <cstdio>

int main (int, char**)
{
    return 0;
}
