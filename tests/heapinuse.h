#pragma once

namespace fixture {

// The bytes the C runtime's heap has handed out and not yet taken back; tests compare two
// readings to see whether something grows. Each runtime has its own way of telling:
// heapinuse_glibc.cpp and heapinuse_windows.cpp.
long heapInUse();

} // namespace fixture
