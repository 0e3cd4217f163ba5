// Runs calls of the exports from many threads at once and collects every
// outcome that differs from the one the same call gave on its own first.
#ifndef NUMVALE_TESTS_THREADS_CONCURRENCY_H_
#define NUMVALE_TESTS_THREADS_CONCURRENCY_H_

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace numvale::test {

// One call of an export on its own output records and the shared read-only
// inputs; returns what the caller observes (records, texts, return value).
struct Call {
  const char* name;
  std::function<std::string()> run;
};

constexpr int kThreads = 8;
constexpr int kRounds = 200;

// Every outcome, "name: outcome", that differs on some thread from the
// outcome of the call made before any thread started; empty when all agree.
inline std::vector<std::string> OutcomesThatDifferOnThreads(
    const std::vector<Call>& calls) {
  std::vector<std::string> expected;
  for (const Call& call : calls) expected.push_back(call.run());

  std::mutex mutex;
  std::vector<std::string> differing;
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Start together, so that the calls overlap.
      --waiting;
      while (waiting > 0) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < calls.size(); ++i) {
          std::string outcome = calls[i].run();
          if (outcome != expected[i]) {
            const std::lock_guard<std::mutex> lock(mutex);
            differing.push_back(std::string(calls[i].name) + ": " + outcome);
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return differing;
}

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_THREADS_CONCURRENCY_H_
