// The emulator program left alone on a staged two-page project for 20 s, without an editor and
// with one connected (played by this program on the link's port): the CPU time and the times its
// threads were scheduled, from /proc/<pid>/task/*/schedstat, per second. Each case prints the
// share of one core, the wake-ups a second and each thread's wake-ups.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/net/Tcp.h"
#include "platform/process/Process.h"
#include "shared/image/PageExport.h"
#include "shared/link/EmuLinkFrame.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/ProjectFile.h"

namespace {

constexpr int kW = 800, kH = 480;
constexpr int kSettleMs = 3000;   // start-up, the first page shown
constexpr int kMeasureMs = 20000;

// ---- The staged project ----

std::vector<uint8_t> PagePicture(int seed) {
  std::vector<uint8_t> out;
  EncodeJpegRows(kW, kH, 90, false,
                 [&](int y, uint8_t* rgb) {
                   for (int x = 0; x < kW; ++x) {
                     rgb[3 * x] = uint8_t(x / 4 + seed * 60);
                     rgb[3 * x + 1] = uint8_t(y / 2);
                     rgb[3 * x + 2] = uint8_t((x + y) / 7);
                   }
                 },
                 &out);
  return out;
}

// Two pages with their pictures, a number display, a clock display and a key to the other page.
bool StageProject(const std::string& root) {
  const std::string set = root + "tmpEmu/Tarn_Set/";
  if (!plat::CreateFolder(set + "Tarn_Pic")) return false;
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  project->record.screenWidth = kW;
  project->record.screenHeight = kH;
  for (int n = 0; n < 2; ++n) {
    const std::string name = std::to_string(n) + ".jpg";
    if (!plat::WriteFile(set + "Tarn_Pic/" + name, PagePicture(n))) return false;
    auto* page = new tarn::ProjectPage;
    page->record.pageNumber = int16_t(n);
    tarn::SetPagePictureName(page->record, name);
    page->record.swipeLeftPage = page->record.swipeRightPage = -1;
    tarn::AppendPage(project, page);
    tarn::AppendControl(page, tarn::MakeControlRecord(0x5A10, "value", int16_t(n), 20, 20, 200, 60, nullptr));
    tarn::AppendControl(page, tarn::MakeControlRecord(0x5A12, "clock", int16_t(n), 20, 80, 300, 120, nullptr));
    tarn::AppendControl(page, tarn::MakeControlRecord(0xFE0F, "key", int16_t(n), 600, 400, 780, 460, nullptr));
  }
  const bool saved = tarn::SaveProjectFile(set + "tarnuart.prj", project) != 0;
  tarn::DeleteProjectRoot(project);
  return saved;
}

// ---- Scheduler figures ----

struct ThreadFigures {
  std::string name;
  uint64_t cpuNs = 0;
  uint64_t slices = 0;  // times the thread was put on a CPU
};
using Figures = std::map<int, ThreadFigures>;  // by thread id

Figures ReadFigures(int pid) {
  Figures out;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
  DIR* d = opendir(tasks.c_str());
  if (d == nullptr) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const int tid = std::atoi(e->d_name);
    std::ifstream stat(tasks + e->d_name + "/schedstat");
    ThreadFigures f;
    uint64_t waitNs = 0;
    if (!(stat >> f.cpuNs >> waitNs >> f.slices)) continue;
    std::ifstream comm(tasks + e->d_name + "/comm");
    std::getline(comm, f.name);
    out[tid] = f;
  }
  closedir(d);
  return out;
}

// ---- The link's port, held by this program ----

// A socket bound to the link's port (SO_REUSEADDR, for the closed connections of earlier runs
// that still wait there): until Listen the emulator's connection attempts are refused, as with
// no editor running.
class LinkPort {
 public:
  LinkPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd_ >= 0) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(emulink::kPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~LinkPort() {
    if (fd_ >= 0) close(fd_);
  }
  bool Bound() const { return bound_; }
  bool Listen() { return listen(fd_, 1) == 0; }  // fails when another program listens there
  std::unique_ptr<plat::TcpConnection> Accept(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) return nullptr;
    const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return c < 0 ? nullptr : std::make_unique<plat::TcpConnection>(c);
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// The editor's side of a connection: the greeting answered, then whatever comes is read.
class IdleEditor {
 public:
  bool Start(LinkPort& port) {
    if (!port.Listen()) return false;
    connection_ = port.Accept(10000);
    if (!connection_) return false;
    std::string hello;
    uint8_t in[64];
    while (hello.size() < emulink::kClientGreeting.size()) {
      plat::RecvResult r = connection_->Receive(in, emulink::kClientGreeting.size() - hello.size(), 5000);
      if (r.status != plat::RecvResult::Data) return false;
      hello.append(reinterpret_cast<const char*>(in), r.size);
    }
    if (hello != emulink::kClientGreeting) return false;
    if (!connection_->SendAll(emulink::kServerGreeting.data(), emulink::kServerGreeting.size(), 5000)) return false;
    reader_ = std::thread([this] {
      uint8_t buffer[4096];
      while (connection_->Receive(buffer, sizeof buffer, -1).status == plat::RecvResult::Data) {
      }
    });
    return true;
  }
  ~IdleEditor() {
    if (connection_) connection_->Shutdown();
    if (reader_.joinable()) reader_.join();
  }

 private:
  std::unique_ptr<plat::TcpConnection> connection_;
  std::thread reader_;
};

void Measure(benchmark::State& state, bool withEditor) {
#ifndef TARN_EMULATOR_PROGRAM
  state.SkipWithError("built without the emulator program");
  return;
#else
  const std::string root = "/tmp/tarn_idle_bench_" + std::to_string(getpid()) + "/";
  struct Cleanup {
    std::string root;
    ~Cleanup() { plat::DeleteTree(root); }
  } cleanup{root};
  plat::DeleteTree(root);
  if (!StageProject(root)) {
    state.SkipWithError(("cannot stage the project in " + root).c_str());
    return;
  }
  LinkPort port;
  if (!port.Bound()) {
    state.SkipWithError("the link's port is in use by another program");
    return;
  }
  // The window draws off screen; the program closes itself if this one dies.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TARN_EMU_EXIT_MS", std::to_string(kSettleMs + kMeasureMs + 30000).c_str(), 1);
  const int pid = plat::StartProgramIn(TARN_EMULATOR_PROGRAM, root);
  if (pid < 0) {
    state.SkipWithError("the emulator program did not start");
    return;
  }
  IdleEditor editor;
  if (withEditor && !editor.Start(port)) {
    plat::StopChild(pid, 2000);
    state.SkipWithError("the emulator did not connect");
    return;
  }
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    const Figures before = ReadFigures(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(kMeasureMs));
    const Figures after = ReadFigures(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!plat::ChildRunning(pid) || after.empty()) {
      state.SkipWithError("the emulator ended during the measurement");
      break;
    }
    uint64_t cpuNs = 0, slices = 0;
    std::ostringstream threads;
    for (const auto& [tid, f] : after) {
      const auto b = before.find(tid);
      const uint64_t c = f.cpuNs - (b != before.end() ? b->second.cpuNs : 0);
      const uint64_t s = f.slices - (b != before.end() ? b->second.slices : 0);
      cpuNs += c;
      slices += s;
      char line[160];
      std::snprintf(line, sizeof line, "  %-16s %7d: %8.1f wake-ups/s %6.2f %% CPU\n", f.name.c_str(), tid,
                    double(s) / seconds, double(c) / seconds / 1e7);
      threads << line;
    }
    state.SetIterationTime(seconds);
    state.counters["cpu_percent"] = double(cpuNs) / seconds / 1e7;
    state.counters["wakeups_per_s"] = double(slices) / seconds;
    std::printf("%s, per thread:\n%s", withEditor ? "with an editor" : "without an editor", threads.str().c_str());
  }
  plat::StopChild(pid, 2000);
#endif
}

void BM_EmulatorIdle(benchmark::State& state) { Measure(state, false); }
void BM_EmulatorIdleEditorConnected(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_EmulatorIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_EmulatorIdleEditorConnected)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
