// Box integration of large ring images on one thread and on every processor the affinity
// mask allows: the first run of a geometry (nothing kept), the second straight after it
// (before the idle thread could keep the bins) and the repeated run (which reads them, after
// a pause in which the idle thread kept them), and a plain read of the image's 16-bit codes on
// the same threads, the read bandwidth the repeated run is measured against. With
// "--write-image SIDE PATH" it only writes the image of that side as raw 16-bit pixels (for
// the pyFAI run of run_integration_bench.sh) and prints its geometry.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/angle_histogram.h"
#include "base/idle_work.h"
#include "base/lanes.h"
#include "image/image_store.h"
#include "commands/parameter_io.h"
#include "model/state.h"
#include "ports/ports.h"
#include "ring_bench_image.h"

namespace {

using namespace kestrin;

constexpr int kSides[] = {1000, 4096, 10000};

// Which run of a geometry is timed.
enum Run : int { kRepeated = 0, kFirst = 1, kSecond = 2 };

void integrate() {
  read_parameters(current_image().ImageHeight);
  Report report = log_report();
  calc_angle_histogram(report, CentreSearch::kNotYet);
  benchmark::DoNotOptimize(state().nax_pattern.values.data());
}

// Threads 0: one per processor of the affinity mask.
void BM_BoxIntegration(benchmark::State& st) {
  const int side = int(st.range(0));
  const Run run = Run(st.range(2));
  bench::load_ring_image(side);
  set_worker_threads(int(st.range(1)));
  the_log().set_listener([](const std::string&) {});
  state().angle_bins.reset();
  integrate();
  wait_for_idle_jobs();  // the user looks at the pattern
  integrate();
  for (auto _ : st) {
    if (run != kRepeated) {
      st.PauseTiming();
      state().angle_bins.reset();
      if (run == kSecond) integrate();
      st.ResumeTiming();
    }
    integrate();
  }
  st.counters["points"] = state().nax_pattern.N;
  st.counters["threads"] = worker_threads();
  set_worker_threads(0);
}

void box_args(benchmark::internal::Benchmark* b) {
  for (int side : kSides)
    for (int threads : {1, 0})
      for (int run : {kRepeated, kFirst, kSecond}) b->Args({side, threads, run});
}
BENCHMARK(BM_BoxIntegration)->Apply(box_args)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The sum of the image's codes over the integration's lanes on all threads: each code read
// once, as the repeated integration reads them.
void BM_PlainRead(benchmark::State& st) {
  const int side = int(st.range(0));
  bench::load_ring_image(side);
  set_worker_threads(0);
  const ImageStore& img = current_image();
  const int64_t rows = img.ImageHeight;
  const size_t W = size_t(img.ImageWidth);
  const int32_t lanes = lane_count(rows);
  std::vector<uint64_t> sums(static_cast<size_t>(lanes), 0);
  for (auto _ : st) {
    run_lanes(lanes, [&](int32_t lane) {
      const uint16_t* codes = img.image_codes.data();
      const size_t lo = W * size_t(lane_begin(0, rows, lanes, lane));
      const size_t hi = W * size_t(lane_begin(0, rows, lanes, lane + 1));
      uint64_t s = 0;
      for (size_t i = lo; i < hi; ++i) s += codes[i];
      sums[size_t(lane)] = s;
    });
    benchmark::DoNotOptimize(sums.data());
  }
  st.counters["threads"] = worker_threads();
}
BENCHMARK(BM_PlainRead)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-image") == 0) return bench::write_ring_image(std::atoi(argv[2]), argv[3]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
