#include "heapinuse.h"

#include <malloc.h>

namespace fixture {

// The runtime's heap, walked block by block.
long heapInUse() {
    long inUse = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            inUse += static_cast<long>(entry._size);
    return inUse;
}

} // namespace fixture
