/*
 * Takes the reading from glibc's malloc statistics.
 */
#include "heapinuse.h"

#include <malloc.h>

namespace fixture {

// Blocks that malloc serves through mmap are not in uordblks.
long heapInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

} // namespace fixture
