// The Location form's computations: the NMEA scan of a full 1 KB block.
#include <benchmark/benchmark.h>

#include <string>

#include "settings/gps_reader.h"

namespace {

// A receiver's usual block with the GGA sentence late in the window.
std::string FullBlock() {
  const std::string gsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n";
  std::string block;
  while (block.size() < 640) block += gsv;
  block += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  while (block.size() < 1023) block += gsv;
  block.resize(1023);
  return block;
}

void BM_NmeaScanFullBlock(benchmark::State& state) {
  const std::string block = FullBlock();
  for (auto _ : state) {
    GpsScan scan = ScanNmea(block);
    benchmark::DoNotOptimize(scan);
  }
}
BENCHMARK(BM_NmeaScanFullBlock);

}  // namespace
