// A computation through every wrapper type, compiled in its own translation
// unit without exceptions.
#ifndef NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_
#define NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_

#include <string>

namespace numvale::test {

// One line per step, as a host would print the results.
std::string TranscriptWithoutExceptions();

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_
