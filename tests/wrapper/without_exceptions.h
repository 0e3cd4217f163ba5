// A computation through every wrapper type, compiled in its own translation
// unit without exceptions.
#ifndef NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_
#define NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_

#include <string>

namespace numvale_wrapper_test {

// One line per step, as a host would print the results.
std::string TranscriptWithoutExceptions();

}  // namespace numvale_wrapper_test

#endif  // NUMVALE_TESTS_WRAPPER_WITHOUT_EXCEPTIONS_H_
