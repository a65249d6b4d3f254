// FTP downloads on loopback: TnFTP fetches a 10^9-byte file from pyftpdlib (which sends
// with sendfile) in passive and in active mode; Python's ftplib (retrbinary) and curl fetch
// the same file in the same modes in the same run, and the time ratios and peak memory are
// printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "../common/median_reporter.h"
#include "../common/peer_timing.h"
#include "base/convert.h"
#include "script/objects/net/ftp_client.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"

namespace {

using kestrin::bench::MedianReporter;
using kestrin::test::PeerProcess;

constexpr size_t kFileBytes = 1000000000;

std::string root, out_file;
uint16_t ftp_port = 0;

void make_file(const std::string& path, size_t size) {
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131) >> 3);
  std::ofstream out(path, std::ios::binary);
  for (size_t done = 0; done < size; done += block.size())
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - done)));
}

void download(benchmark::State& state, bool passive) {
  for (auto _ : state) {
    kestrin::script::TnFTP ftp(65536);
    ftp.Host = "127.0.0.1";
    ftp.Port = ftp_port;
    ftp.UserName = "test";
    ftp.Password = "secret";
    ftp.Passive = passive;
    ftp.Connect();
    ftp.Download("big.bin", out_file);
    if (std::filesystem::file_size(out_file) != kFileBytes) state.SkipWithError("short file");
    ftp.Disconnect();
  }
}

void BM_KestrinFtpPassive(benchmark::State& state) { download(state, true); }
void BM_KestrinFtpActive(benchmark::State& state) { download(state, false); }
BENCHMARK(BM_KestrinFtpPassive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_KestrinFtpActive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

double ftplib_seconds(const std::string& mode) {
  std::string out;
  const std::string script = std::string(KESTRIN_SOURCE_DIR) + "/bench/net/ftplib_time.py";
  if (kestrin::test::run_command("/usr/bin/python3 '" + script + "' " + std::to_string(ftp_port) + " big.bin '" + out_file +
                                     "' 3 " + mode,
                                 &out) != 0)
    return -1;
  return kestrin::TryStrToFloat(out.substr(0, out.find('\n'))).value_or(-1);
}

}  // namespace

int main(int argc, char** argv) {
  kestrin::test::TempDir temp;
  root = temp.file("root/");
  std::filesystem::create_directories(root);
  out_file = temp.file("out.bin");
  make_file(root + "big.bin", kFileBytes);
  ftp_port = kestrin::test::FreeLoopbackPort();
  const uint16_t low = kestrin::test::FreeLoopbackPort();
  PeerProcess server;
  std::string error;
  if (!server.Start({"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(ftp_port), "-d", root,
                     "-u", "test", "-P", "secret", "-r",
                     std::to_string(low) + "-" + std::to_string(std::min(65535, low + 100))},
                    ftp_port, &error)) {
    std::cout << "pyftpdlib could not start: " << error << '\n';
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const size_t peak = kestrin::test::PeakRssBytes();

  const std::string url = "ftp://test:secret@127.0.0.1:" + std::to_string(ftp_port) + "/big.bin";
  const double ftplib_passive = ftplib_seconds("passive");
  const double ftplib_active = ftplib_seconds("active");
  const double curl_passive = kestrin::bench::CommandSeconds("curl -s -o '" + out_file + "' '" + url + "'", 3);
  const double curl_active = kestrin::bench::CommandSeconds("curl -s -P 127.0.0.1 -o '" + out_file + "' '" + url + "'", 3);
  for (const auto& [name, seconds] : reporter.medians) {
    if (name == "BM_KestrinFtpPassive") {
      kestrin::bench::ReportRatio("FTP download 10^9 B, passive", seconds, "ftplib retrbinary", ftplib_passive);
      kestrin::bench::ReportRatio("FTP download 10^9 B, passive", seconds, "curl", curl_passive);
    }
    if (name == "BM_KestrinFtpActive") {
      kestrin::bench::ReportRatio("FTP download 10^9 B, active", seconds, "ftplib retrbinary", ftplib_active);
      kestrin::bench::ReportRatio("FTP download 10^9 B, active", seconds, "curl -P", curl_active);
    }
  }
  std::cout << kestrin::Format("peak RSS of the Kestrin downloads: %.1f MB", {peak / 1e6}) << '\n';
  return 0;
}
