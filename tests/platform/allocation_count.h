// Counts the heap allocations the whole process makes between Start and Stop
// (the C library's allocator and everything built on it: operator new, the
// font libraries, iconv).  A sanitizer build keeps the sanitizer's own
// allocator, and then nothing can be counted.
#pragma once

namespace alloc_count {

bool Available();
void Start();
long Stop();  // the allocations since Start

}  // namespace alloc_count
