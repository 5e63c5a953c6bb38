// What the benchmarks of the program's work (not of its windows) measure with: the median wall
// time of repeated runs, and, under `valgrind --tool=callgrind --instr-atstart=no`, the
// instructions of one run counted alone and written out under its name. Outside callgrind the
// counting does nothing; instruction counts do not drift with the machine's load.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KESTROVA_COUNT_WORK 1
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline void count(const char* name, const std::function<void()>& work) {
#ifdef KESTROVA_COUNT_WORK
    CALLGRIND_START_INSTRUMENTATION;
    work();
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(name);
#else
    (void)name;
    (void)work;
#endif
}

inline double medianMs(int runs, const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

} // namespace bench
