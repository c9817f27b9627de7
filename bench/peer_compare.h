#pragma once
// Timing our code against a peer in the same benchmark: both in alternating
// rounds on one core, so that both see the same machine load.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

// One core for everything, so that a peer's thread pool (Qt's smooth
// transforms use one) cannot make a multi-core figure out of a one-core one.
inline const bool kPinned = [] {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  return sched_setaffinity(0, sizeof one, &one) == 0;
}();

// Seconds per call of `f`, over one round of `calls` calls.
template <class F>
double TimeRound(int64_t calls, F& f) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < calls; ++i) f();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count() / static_cast<double>(calls);
}

struct PeerTimes {
  double own = 0;   // seconds per call, best round
  double peer = 0;
};

// Runs `own` under the benchmark's loop, then both in alternating rounds of
// as many calls, keeping each one's best round. Sets vs_peer = the peer's
// time / ours (above 1 is faster) and whether the run was pinned.
template <class Own, class Peer>
PeerTimes ComparePeer(benchmark::State& state, Own& own, Peer& peer) {
  for (auto _ : state) own();
  const int64_t calls = std::max<int64_t>(state.iterations() / 5, 1);
  PeerTimes best{1e30, 1e30};
  for (int round = 0; round < 7; ++round) {
    best.own = std::min(best.own, TimeRound(calls, own));
    best.peer = std::min(best.peer, TimeRound(calls, peer));
  }
  state.counters["vs_peer"] = best.peer / best.own;
  state.counters["one_core"] = kPinned;
  return best;
}
