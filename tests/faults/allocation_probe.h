// Watches the library's heap allocations during one call and can refuse
// one of them. Natively the test program defines malloc and its kin, which
// the shared library's calls reach through the dynamic linker; on Windows
// the probe rewrites Numvale.dll's import address table entries for the C
// runtime's allocation functions.
#ifndef NUMVALE_TESTS_FAULTS_ALLOCATION_PROBE_H_
#define NUMVALE_TESTS_FAULTS_ALLOCATION_PROBE_H_

namespace numvale::test {

struct HeapUse {
  int allocations = 0;  // requests for memory, refused ones included
  int refused = 0;
  int outstanding = 0;  // blocks allocated while watched and not yet freed
};

// Starts watching; the refuse_at-th allocation (from 1; 0 refuses none)
// fails as malloc fails. Only one watch runs at a time.
void StartWatch(int refuse_at = 0);

// Stops watching and says what happened since StartWatch.
HeapUse StopWatch();

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_FAULTS_ALLOCATION_PROBE_H_
