// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Whole-process figures on an X display (a private Xvfb): the time from exec
// to a program's first complete frame, its resident size after start-up,
// and the processor time it spends while it sits idle.
//
//   kramelit-xprobe startup [--runs N] [--settle-ms MS] NAME=PROGRAM NAME=PROGRAM...
//   kramelit-xprobe idle [--seconds S] [--click X,Y] [--watch X,Y,W,H] PROGRAM [ARGS...]
//
// The start-up run launches the programs in turns, a round at a time, and
// sets each figure of the first one against the others' in the same round.
// The idle run clicks the given client point once the first frame is in
// (the stopwatch key), and reports whether the watched box (by default the
// stopwatch's face) changed over the run, which tells that it really ran.
//
// Results go to standard output as key=value lines for bench/run-all.sh.
//
// A frame is recognised by one pixel: the window's client pixel (20,20)
// turning the drill's light green, which is the board's corner on the drill
// and the background of the baseline. Qt paints and flushes a window's first
// frame as one image, so that pixel arrives with everything else; to be sure,
// the window is read whole at that moment and again once it has settled, and
// a run whose two images differ counts as incomplete.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Client coordinates are the layout's; QT_SCALE_FACTOR, which both programs
// read, multiplies them on the screen.
constexpr int kWindowWidth = 672;
constexpr int kWindowHeight = 739;
constexpr int kProbeX = 20;
constexpr int kProbeY = 20;

double ScaleFactor() {
  static const double scale = [] {
    const char* value = std::getenv("QT_SCALE_FACTOR");
    const double s = value ? std::atof(value) : 1.0;
    return s > 0 ? s : 1.0;
  }();
  return scale;
}
int Device(int layoutPixels) { return int(layoutPixels * ScaleFactor() + 0.5); }
constexpr unsigned long kGreen = 0xA7F19E;  // RGB(167,241,158)
constexpr auto kLaunchTimeout = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::microseconds(200);

struct Box {
  int x, y, width, height;
};
// The stopwatch's face (Shape2) in client coordinates.
constexpr Box kStopwatchFace{77, 540, 330, 65};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "kramelit-xprobe: %s\n", why.c_str());
  std::exit(1);
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Reading a window that has just gone away is an ordinary race here, not a
// reason to end the probe.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

using Pixels = std::vector<unsigned long>;

class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) Fail("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(IgnoreXErrors);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~XConnection() { XCloseDisplay(display_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  // Waits at most `wait` for the next event; true if one was read.
  bool NextEvent(XEvent& event, std::chrono::microseconds wait) {
    if (!XPending(display_)) {
      const int fd = ConnectionNumber(display_);
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      timeval tv{0, static_cast<suseconds_t>(wait.count())};
      select(fd + 1, &fds, nullptr, nullptr, &tv);
      if (!XPending(display_)) return false;
    }
    XNextEvent(display_, &event);
    return true;
  }

  void Drain() {
    XSync(display_, False);
    XEvent event;
    while (XPending(display_)) XNextEvent(display_, &event);
  }

  bool HasClientSize(Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, w, &attributes)) return false;
    return attributes.width == Device(kWindowWidth) && attributes.height == Device(kWindowHeight);
  }

  std::optional<unsigned long> Pixel(Window w, int x, int y) {
    XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // The pixels of a box of the window, row by row; empty if unreadable.
  Pixels Read(Window w, int x, int y, int width, int height) {
    Pixels pixels;
    XImage* image = XGetImage(display_, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) pixels.push_back(XGetPixel(image, col, row) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }

  // The client area's top-left corner on the screen.
  std::pair<int, int> Origin(Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child);
    return {x, y};
  }

 private:
  Display* display_;
  Window root_;
};

// VmRSS (resident now) or VmHWM (the peak so far) of a process, in KiB.
long StatusKilobytes(pid_t pid, const char* field = "VmRSS:") {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::strtol(line.c_str() + n, nullptr, 10);
  return -1;
}
long ResidentKilobytes(pid_t pid) { return StatusKilobytes(pid); }

// utime + stime of the whole process, in clock ticks.
long long StatTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may hold blanks and parentheses; fields follow the last ')'.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields 3.. follow; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && (fields >> field); ++index) {
    if (index == 14) utime = std::atoll(field.c_str());
    if (index == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

// The scheduler's own run time of every live thread, in nanoseconds; finer
// than the clock ticks of /proc/PID/stat. -1 where the kernel keeps none.
long long SchedNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  long long total = 0;
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    long long runtime = 0;
    if (schedstat >> runtime) {
      total += runtime;
      any = true;
    }
  }
  closedir(dir);
  return any ? total : -1;
}

pid_t Spawn(const std::vector<std::string>& argv, bool quiet) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Fail("cannot start " + argv[0] + ": " + std::strerror(error));
  return pid;
}

struct Launch {
  pid_t pid = -1;
  Window window = 0;
  double map_ms = 0;
  double frame_ms = 0;
  Pixels first_frame;
};

// Starts the program and returns once its window shows its first frame.
Launch LaunchAndWaitForFrame(XConnection& x, const std::vector<std::string>& argv) {
  x.Drain();
  Launch launch;
  const Clock::time_point start = Clock::now();
  launch.pid = Spawn(argv, false);
  const Clock::time_point deadline = start + kLaunchTimeout;
  while (!launch.window) {
    if (Clock::now() > deadline) Fail(argv[0] + " showed no window");
    int status = 0;
    if (waitpid(launch.pid, &status, WNOHANG) == launch.pid)
      Fail(argv[0] + " ended during start-up");
    XEvent event;
    if (!x.NextEvent(event, std::chrono::milliseconds(2))) continue;
    // Without a window manager the program's top-level window is mapped
    // straight onto the root; its size tells it from Qt's helper windows.
    if (event.type == MapNotify && !event.xmap.override_redirect &&
        x.HasClientSize(event.xmap.window)) {
      launch.window = event.xmap.window;
      launch.map_ms = Milliseconds(Clock::now() - start);
    }
  }
  while (x.Pixel(launch.window, Device(kProbeX), Device(kProbeY)) != kGreen) {
    if (Clock::now() > deadline) Fail(argv[0] + " never painted its first frame");
    std::this_thread::sleep_for(kPollInterval);
  }
  launch.frame_ms = Milliseconds(Clock::now() - start);
  launch.first_frame = x.Read(launch.window, 0, 0, Device(kWindowWidth), Device(kWindowHeight));
  return launch;
}

void Stop(XConnection& x, Launch& launch) {
  kill(launch.pid, SIGTERM);
  int status = 0;
  waitpid(launch.pid, &status, 0);
  x.Drain();
}

struct StartupSample {
  double map_ms, frame_ms, cpu_ms;
  long rss_kb, peak_kb;
  bool complete;
};

StartupSample MeasureStartup(XConnection& x, const std::string& program, int settle_ms) {
  Launch launch = LaunchAndWaitForFrame(x, {program});
  const long long cpuNs = SchedNanoseconds(launch.pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  const Pixels settled = x.Read(launch.window, 0, 0, Device(kWindowWidth), Device(kWindowHeight));
  StartupSample sample{launch.map_ms,
                       launch.frame_ms,
                       cpuNs >= 0 ? double(cpuNs) / 1e6 : -1,
                       ResidentKilobytes(launch.pid),
                       StatusKilobytes(launch.pid, "VmHWM:"),
                       !settled.empty() && settled == launch.first_frame};
  Stop(x, launch);
  return sample;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One program of the start-up figures: its name in the key=value lines and
// its launches, one a round.
struct Contender {
  std::string name, path;
  std::vector<StartupSample> samples;
};

void PrintSeries(const Contender& c) {
  std::vector<double> frame, map, cpu, rss, peak;
  int complete = 0;
  std::string list;
  for (const StartupSample& s : c.samples) {
    frame.push_back(s.frame_ms);
    map.push_back(s.map_ms);
    cpu.push_back(s.cpu_ms);
    rss.push_back(double(s.rss_kb));
    peak.push_back(double(s.peak_kb));
    complete += s.complete;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.1f", list.empty() ? "" : ",", s.frame_ms);
    list += buffer;
  }
  const char* who = c.name.c_str();
  std::printf("startup.%s.frame_ms=%.1f\n", who, Median(frame));
  std::printf("startup.%s.best_frame_ms=%.1f\n", who,
              *std::min_element(frame.begin(), frame.end()));
  std::printf("startup.%s.map_ms=%.1f\n", who, Median(map));
  std::printf("startup.%s.cpu_ms=%.1f\n", who, Median(cpu));
  std::printf("startup.%s.rss_kb=%.0f\n", who, Median(rss));
  std::printf("startup.%s.peak_rss_kb=%.0f\n", who, Median(peak));
  std::printf("startup.%s.complete=%d/%zu\n", who, complete, c.samples.size());
  std::printf("startup.%s.samples_ms=%s\n", who, list.c_str());
}

// The median over the rounds of one figure of the first program divided by
// the same figure of another in the same round.
double PairedRatio(const Contender& ours, const Contender& other,
                   double (*figure)(const StartupSample&)) {
  std::vector<double> ratios;
  for (std::size_t k = 0; k < ours.samples.size() && k < other.samples.size(); ++k)
    ratios.push_back(figure(ours.samples[k]) / figure(other.samples[k]));
  return Median(ratios);
}

int RunStartup(int runs, int settle_ms, std::vector<Contender> contenders) {
  XConnection x;
  // One launch each first, so that none pays alone for a cold disk cache
  // or the font cache being built.
  for (const Contender& c : contenders) MeasureStartup(x, c.path, settle_ms);
  const std::size_t n = contenders.size();
  for (int round = 0; round < runs; ++round) {
    // Each round starts with the next program and goes round in the same
    // order, so that every program is first, second, ... equally often and
    // a drift of the machine falls evenly on all.
    for (std::size_t k = 0; k < n; ++k) {
      Contender& c = contenders[(std::size_t(round) + k) % n];
      c.samples.push_back(MeasureStartup(x, c.path, settle_ms));
    }
  }
  std::printf("startup.runs=%d\n", runs);
  for (const Contender& c : contenders) PrintSeries(c);
  // The first program's launches against the others' launches of the same
  // round: a burst of load on a shared machine then moves both sides of a
  // ratio alike.
  const Contender& ours = contenders.front();
  for (std::size_t k = 1; k < n; ++k) {
    const Contender& other = contenders[k];
    const char* b = other.name.c_str();
    std::printf("startup.paired.%s.frame=%.3f\n", b,
                PairedRatio(ours, other, [](const StartupSample& s) { return s.frame_ms; }));
    std::printf("startup.paired.%s.map=%.3f\n", b,
                PairedRatio(ours, other, [](const StartupSample& s) { return s.map_ms; }));
    std::printf("startup.paired.%s.cpu=%.3f\n", b,
                PairedRatio(ours, other, [](const StartupSample& s) { return s.cpu_ms; }));
    std::printf("startup.paired.%s.rss=%.3f\n", b,
                PairedRatio(ours, other, [](const StartupSample& s) { return double(s.rss_kb); }));
    std::printf("startup.paired.%s.peak_rss=%.3f\n", b,
                PairedRatio(ours, other, [](const StartupSample& s) { return double(s.peak_kb); }));
  }
  return 0;
}

void ClickAt(XConnection& x, Window window, int clientX, int clientY) {
  const auto [originX, originY] = x.Origin(window);
  const pid_t pid =
      Spawn({"xdotool", "mousemove", "--sync", std::to_string(originX + Device(clientX)),
             std::to_string(originY + Device(clientY)), "click", "1"},
            true);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("xdotool could not click");
}

int RunIdle(double seconds, std::optional<std::pair<int, int>> click, Box watch,
            const std::vector<std::string>& argv) {
  XConnection x;
  Launch launch = LaunchAndWaitForFrame(x, argv);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (click) ClickAt(x, launch.window, click->first, click->second);
  // Let the click's own repaint and any start-up stragglers pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  const Box seen{Device(watch.x), Device(watch.y), Device(watch.width), Device(watch.height)};
  const Pixels faceBefore = x.Read(launch.window, seen.x, seen.y, seen.width, seen.height);
  const long long ticksBefore = StatTicks(launch.pid);
  const long long nsBefore = SchedNanoseconds(launch.pid);
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long ticksAfter = StatTicks(launch.pid);
  const long long nsAfter = SchedNanoseconds(launch.pid);
  const double elapsed_s = std::chrono::duration<double>(Clock::now() - start).count();
  const Pixels faceAfter = x.Read(launch.window, seen.x, seen.y, seen.width, seen.height);
  const long rss = ResidentKilobytes(launch.pid);
  Stop(x, launch);

  const double tick_ms = 1000.0 / double(sysconf(_SC_CLK_TCK));
  const double perMinute = 60.0 / elapsed_s;
  std::printf("idle.seconds=%.1f\n", elapsed_s);
  std::printf("idle.cpu_ms_per_min=%.1f\n", double(ticksAfter - ticksBefore) * tick_ms * perMinute);
  std::printf("idle.cpu_resolution_ms=%.0f\n", tick_ms);
  if (nsBefore >= 0 && nsAfter >= 0)
    std::printf("idle.sched_ms_per_min=%.2f\n", double(nsAfter - nsBefore) / 1e6 * perMinute);
  std::printf("idle.face_changed=%d\n", faceBefore != faceAfter ? 1 : 0);
  std::printf("idle.rss_kb=%ld\n", rss);
  return 0;
}

[[noreturn]] void Usage() {
  Fail(
      "usage: kramelit-xprobe startup [--runs N] [--settle-ms MS] NAME=PROGRAM NAME=PROGRAM...\n"
      "       kramelit-xprobe idle [--seconds S] [--click X,Y] [--watch X,Y,W,H] PROGRAM "
      "[ARGS...]");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage();
  const std::string mode = argv[1];
  int runs = 15;
  int settle_ms = 700;
  double seconds = 60;
  std::optional<std::pair<int, int>> click;
  Box watch = kStopwatchFace;
  int i = 2;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Usage();
    const char* value = argv[++i];
    if (option == "--runs") {
      runs = std::max(1, std::atoi(value));
    } else if (option == "--settle-ms") {
      settle_ms = std::max(0, std::atoi(value));
    } else if (option == "--seconds") {
      seconds = std::max(1.0, std::atof(value));
    } else if (option == "--click") {
      int cx = 0, cy = 0;
      if (std::sscanf(value, "%d,%d", &cx, &cy) != 2) Usage();
      click = std::make_pair(cx, cy);
    } else if (option == "--watch") {
      if (std::sscanf(value, "%d,%d,%d,%d", &watch.x, &watch.y, &watch.width, &watch.height) != 4)
        Usage();
    } else {
      Usage();
    }
  }
  const std::vector<std::string> rest(argv + i, argv + argc);
  if (mode == "startup" && rest.size() >= 2) {
    std::vector<Contender> contenders;
    for (const std::string& named : rest) {
      const auto equals = named.find('=');
      if (equals == std::string::npos || equals == 0) Usage();
      contenders.push_back({named.substr(0, equals), named.substr(equals + 1), {}});
    }
    return RunStartup(runs, settle_ms, std::move(contenders));
  }
  if (mode == "idle" && !rest.empty()) return RunIdle(seconds, click, watch, rest);
  Usage();
}
