/*
 * Starts the server as a child process, fills its rooms with simulated players over loopback UDP,
 * and measures what the load costs. Each driver thread owns one seat in every room: it polls its
 * connections, walks each through hello, room and car, and then sends a car stream 50 times a
 * second. The stream carries its send time, so whoever receives the relay can work out the delay
 * from the same process's clock. The main thread reads the server's CPU time and memory from
 * /proc, and signals the drivers through two atomic flags. It reads their byte counts and delays
 * after joining the threads, then compares the results with fixed targets.
 */
#include "bench/rooms_load.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/connection.h"
#include "protocol/messages.h"

namespace slipline::bench {
namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

/// The game's car sends one stream a frame for its three observed components: the vehicle state (24 values), the
/// customization (15) and the score (3). This is the same mix of types, with the send time in front.
PackedValues CarStream(std::int32_t sentMicroseconds, int frame) {
    PackedValues values;
    // Must stay the first value: the receiving side reads just this one from the relayed bytes.
    values.Add(sentMicroseconds);
    // Seconds of driving at 50 frames a second. The position below moves 20 for each second of t,
    // in step with the velocity of 20.
    const float t = static_cast<float>(frame) * 0.02f;
    for (int i = 0; i < 7; ++i) values.Add(0.5f + 0.01f * static_cast<float>(i) * t);  // Inputs and engine speed.
    // The explicit type selects the packed type, and with it the size on the wire. The mix of
    // types matters here more than the numbers.
    values.Add(std::int32_t{3});                                                       // Gear.
    for (int i = 0; i < 3; ++i) values.Add(i == 2);                                    // Shifting, starting, running.
    values.Add(std::int32_t{1});                                                       // Direction.
    values.Add(std::int32_t{1});                                                       // Gear state.
    values.Add(120.f);
    values.Add(118.f);                               // Differential outputs.
    for (int i = 0; i < 5; ++i) values.Add(i == 0);  // Lights.
    values.Add(glm::vec3(t * 20, 0.5f, 3));
    values.Add(glm::quat(1, 0, 0, 0));
    values.Add(glm::vec3(20, 0, 0));
    values.Add(glm::vec3(0, 0.1f, 0));
    for (int i = 0; i < 5; ++i) values.Add(std::int32_t{i});                 // Neon and upgrade levels.
    for (int i = 0; i < 10; ++i) values.Add(0.25f * static_cast<float>(i));  // Colours, cambers, suspension.
    values.Add(std::string("Player 123"));
    values.Add(1500.f * t);
    values.Add(90000.f);
    return values;
}

// One simulated player. The main thread opens the connection; from then on its driver thread alone
// uses the seat until it is joined, so the fields need no lock. The actor number means something
// once the player is seated.
struct Seat {
    Connection connection;
    std::int32_t actor = 0;
    bool greeted = false;
    bool seated = false;
    std::uint64_t sentAtStart = 0, sentAtEnd = 0;
};

/// The clients that one thread drives.
struct Driver {
    std::vector<std::unique_ptr<Seat>> seats;
    // Each driver fills its own list, and the lists are merged after the threads have ended, so
    // that recording a delay takes no lock.
    std::vector<std::uint32_t> delays;  ///< Microseconds, of each relay received while measuring.
    bool started = false;               ///< Whether it has taken the counts at the start of measuring.
    std::thread thread;
};

// CPU time, user and system together, that a process has used so far. It is 0 when the process
// can't be read, and callers use the difference between two readings.
double CpuSeconds(pid_t pid) {
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The second field is the program's name in brackets, which may itself hold spaces or
    // brackets. Searching for the last bracket skips it whole, so the fields that follow can be
    // counted from 3.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) ticks += std::stod(field);  // utime, stime
        if (index == 15) break;
    }
    // The kernel counts in clock ticks: with 100 ticks a second, 250 ticks are 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Finds the line that starts with the key, colon included, and converts its kB to MB: "VmRSS:
// 51200 kB" gives 50. The conversion to a number skips the leading blanks and stops at the unit.
// It returns 0 if there is no such line.
double MemoryMb(pid_t pid, const char* key) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024;
    }
    return 0;
}

/// A UDP port that no socket of this machine holds now.
std::uint16_t FreeUdpPort() {
    std::ifstream udp("/proc/net/udp");
    const std::string bound((std::istreambuf_iterator<char>(udp)), {});
    // Starting from the process id keeps benchmarks that run side by side from all trying the same
    // port first. Process 4321 begins at 24321.
    for (std::uint16_t port = 20000 + static_cast<std::uint16_t>(getpid() % 20000);; ++port) {
        // The table lists ports as four upper-case hex digits after a colon, so 24321 is searched
        // as ":5F01 ". The colon and the blank keep the digits from matching inside another
        // column.
        if (bound.find(fmt::format(":{:04X} ", port)) == std::string::npos) return port;
    }
}

/// The server's own folder, for its data and its log.
std::filesystem::path WorkFolder() { return std::filesystem::temp_directory_path() / "slipline-bench"; }

pid_t StartServer(const std::string& binary, std::uint16_t port, int perAddress) {
    std::filesystem::create_directories(WorkFolder());
    // All the strings are built before the fork, so the child has little left to do but redirect
    // its output and start the server.
    const std::string portText = std::to_string(port), perAddressText = std::to_string(perAddress);
    const std::string data = WorkFolder().string(), log = (WorkFolder() / "server.log").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // The error stream is reopened on the log, and standard output is then pointed at the same
        // file, so both end up there in one sequence.
        if (std::FILE* const out = std::freopen(log.c_str(), "w", stderr)) dup2(fileno(out), STDOUT_FILENO);
        execl(binary.c_str(), binary.c_str(), "--port", portText.c_str(), "--data-dir", data.c_str(),
              "--max-per-address", perAddressText.c_str(), nullptr);
        // Reached when the server couldn't be started, as execl doesn't return on success. _exit
        // ends the child without running the exit handlers or flushing the buffers it inherited
        // from the benchmark.
        _exit(127);
    }
    return pid;
}

}  // namespace

// Returns 0 when everybody was seated and each target was met, 1 when something fell short, and 2
// when a connection couldn't be opened.
int RunRoomsLoad(const RoomsLoadOptions& options) {
    const int players = options.rooms * options.playersPerRoom;
    // The server is expected in the same folder as the benchmark's own executable, whatever the
    // current directory is.
    const std::string server =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "slipline-server").string();
    const std::uint16_t port = FreeUdpPort();
    // All players come from one address, so the server's limit for an address has to cover them
    // all, with 10 to spare.
    const pid_t serverPid = StartServer(server, port, players + 10);
    // Waits for the process after the signal, so the server has ended by the time the benchmark
    // goes on. Both ways out after the start call this.
    const auto stopServer = [&] {
        kill(serverPid, SIGTERM);
        int status = 0;
        waitpid(serverPid, &status, 0);
    };
    fmt::print("Rooms load: {} rooms of {} players, {} s, server on UDP {} (log: {})\n", options.rooms,
               options.playersPerRoom, options.seconds, port, (WorkFolder() / "server.log").string());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // One thread for each seat of a room: thread k drives seat k of every room.
    std::vector<Driver> drivers(static_cast<std::size_t>(options.playersPerRoom));
    // With the rooms in the inner loop, a seat's index in its driver is also its room's number,
    // which the threads use to name the room. Two rooms of 7 make 7 drivers with 2 seats each.
    for (int seat = 0; seat < options.playersPerRoom; ++seat) {
        for (int room = 0; room < options.rooms; ++room) {
            auto entry = std::make_unique<Seat>();
            // Open returns an empty string on success. No driver thread has been started yet, so a
            // failure can return here without joining any.
            if (const std::string failure = entry->connection.Open("127.0.0.1", port, 5); !failure.empty()) {
                fmt::print("cannot connect: {}\n", failure);
                stopServer();
                return 2;
            }
            drivers[static_cast<std::size_t>(seat)].seats.push_back(std::move(entry));
        }
    }

    // The common origin of all timestamps. Counted in microseconds, 32 bits last about 35 minutes,
    // well beyond the longest run that the command line allows.
    const auto start = Clock::now();
    std::atomic<int> seated = 0;
    std::atomic<bool> measuring = false, done = false;  // Set by this thread, read by the drivers.
    const auto micros = [&] {
        return static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    };

    for (int seat = 0; seat < options.playersPerRoom; ++seat) {
        Driver& driver = drivers[static_cast<std::size_t>(seat)];
        // The seat number is captured by value because the loop goes on changing it. The driver is
        // captured by reference, which holds since the vector isn't resized while the threads run.
        driver.thread = std::thread([&, seat] {
            int frame = 0;
            auto nextFrame = Clock::now();
            while (!done) {
                for (std::size_t room = 0; room < driver.seats.size(); ++room) {
                    Seat& s = *driver.seats[room];
                    Connection::Arrival arrival;
                    // Takes everything that has arrived before any frame is sent, so relays don't
                    // wait behind this thread's own sending.
                    while (s.connection.Poll(arrival)) {
                        if (arrival.kind == Connection::Arrival::Kind::Connected) {
                            // The first step of the handshake. A Welcome answers it, then the room
                            // is created or joined, RoomJoined brings the actor number, and the
                            // car is instantiated. Streams start after that.
                            s.connection.Send(Hello{kVersion, fmt::format("Player {}-{}", room, seat), {}});
                        } else if (arrival.kind != Connection::Arrival::Kind::Message) {
                            continue;
                        } else if (std::holds_alternative<Welcome>(arrival.message)) {
                            s.greeted = true;
                            // The first seat opens the room; the others join it once it exists.
                            if (seat == 0)
                                s.connection.Send(CreateRoom{fmt::format("Bench {}", room), {.maxPlayers = 7}});
                        } else if (const auto* joined = std::get_if<RoomJoined>(&arrival.message)) {
                            // The view id of the car is derived from the actor number, both here
                            // and in each stream, so the two expressions must stay the same.
                            s.actor = joined->actor;
                            s.seated = true;
                            ++seated;
                            s.connection.Send(
                                Instantiate{.viewId = s.actor * kViewsPerActor + 1, .resource = "Player Cars/Finch"});
                        } else if (const auto* relay = std::get_if<StreamRelay>(&arrival.message)) {
                            // Relays from the seating and settling phases are dropped, so that
                            // they don't distort the delays.
                            if (!measuring) continue;
                            ValueReader reader(relay->stream.values.bytes);
                            std::int32_t sent = 0;
                            // Sender and receiver share one clock, so the difference is the delay:
                            // sent at 5,000,000 and received at 5,012,000 is 12 ms. It includes
                            // the time until this loop polls again.
                            if (reader.Read(sent)) driver.delays.push_back(static_cast<std::uint32_t>(micros() - sent));
                        }
                    }
                    // The room may not exist yet when a seat first asks, so it keeps asking until
                    // it is seated. The condition holds during frames 1, 26, 51 and so on, which
                    // are half a second apart.
                    if (seat != 0 && s.greeted && !s.seated && frame % 25 == 1) {
                        s.connection.Send(JoinRoom{fmt::format("Bench {}", room)});
                    }
                }
                // The counts are taken here, on the thread that owns the connections.
                if (measuring != driver.started) {
                    // Runs when the flag changes: the start of measuring stores the first count,
                    // the end stores the second.
                    for (const auto& s : driver.seats) {
                        (measuring ? s->sentAtStart : s->sentAtEnd) = s->connection.BytesSent();
                    }
                    driver.started = measuring;
                }
                if (Clock::now() >= nextFrame) {
                    // The deadline advances by a fixed 20 ms rather than from the current time, so
                    // a late pass is made up for and the average stays at 50 frames a second.
                    nextFrame += std::chrono::milliseconds(20);
                    ++frame;
                    for (const auto& s : driver.seats) {
                        if (s->seated) {
                            s->connection.Send(Stream{s->actor * kViewsPerActor + 1, static_cast<std::uint32_t>(frame),
                                                      CarStream(micros(), frame)},
                                               false);
                        }
                        // Outside the check for a seated player, so a connection that is still in
                        // its handshake gets flushed each frame as well.
                        s->connection.Flush();
                    }
                }
                // Short beside the 20 ms limit on relays, since it adds to the delays measured,
                // yet enough to keep the thread from spinning.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    // Everyone seated, or give up.
    const auto seatDeadline = Clock::now() + std::chrono::seconds(30);
    while (seated < players && Clock::now() < seatDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The run goes on with those who got in, so the figures are still printed, but the result will
    // be a failure.
    if (seated < players) fmt::print("only {} of {} players got into their rooms\n", seated.load(), players);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // Settle.

    const double cpuBefore = CpuSeconds(serverPid);
    const auto measureStart = Clock::now();
    measuring = true;
    double peakCores = 0;
    double lastCpu = cpuBefore;
    auto lastSample = measureStart;
    while (Clock::now() - measureStart < std::chrono::duration<double>(options.seconds)) {
        // Sleeping first makes each sample at least a second long, so the division below has a
        // sound base. The loop may overshoot the requested time by up to about a second, which is
        // why the real length is taken again afterwards.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpu = CpuSeconds(serverPid);
        const double wall = std::chrono::duration<double>(Clock::now() - lastSample).count();
        // CPU time over elapsed time: 0.45 s used in 1 s is 0.45 cores. A server with several
        // threads can exceed 1.
        peakCores = std::max(peakCores, (cpu - lastCpu) / wall);
        lastCpu = cpu;
        lastSample = Clock::now();
    }
    measuring = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - measureStart).count();
    const double cores = (CpuSeconds(serverPid) - cpuBefore) / seconds;
    // Must be read while the server still runs, because its /proc entry goes away with it.
    const double rssMb = MemoryMb(serverPid, "VmRSS:"), peakRssMb = MemoryMb(serverPid, "VmHWM:");
    // The drivers need a pass of their loop to notice that measuring has ended and to store the
    // final byte counts. Setting done at once could stop them before that, and the differences
    // below would be wrong.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done = true;
    // After the joins, this thread may read the seats and the delays without a lock.
    for (Driver& driver : drivers) driver.thread.join();
    stopServer();
    std::uint64_t sent = 0;
    for (Driver& driver : drivers) {
        for (const auto& s : driver.seats) sent += s->sentAtEnd - s->sentAtStart;
    }

    std::vector<std::uint32_t> delays;
    for (Driver& driver : drivers) delays.insert(delays.end(), driver.delays.begin(), driver.delays.end());
    std::ranges::sort(delays);
    // Picks from the sorted list by rank, rounded down, and converts to milliseconds. With 1000
    // delays, 0.99 gives index 989. An empty list gives 0.
    const auto percentile = [&](double p) {
        return delays.empty() ? 0.0
                              : delays[static_cast<std::size_t>(p * static_cast<double>(delays.size() - 1))] / 1000.0;
    };
    // The lower bound's position is the number of delays strictly under 20 ms. With no relays at
    // all the share is 0, so the target is missed instead of passing by default.
    const double within = delays.empty()
                              ? 0
                              : static_cast<double>(std::ranges::lower_bound(delays, 20'000u) - delays.begin()) /
                                    static_cast<double>(delays.size());
    // Bytes to kB per second and player: 11,200,000 bytes from 112 players in 10 s are 10 kB/s.
    const double upKbPerPlayer = static_cast<double>(sent) / players / seconds / 1000;
    // Each stream goes to everyone else in the room, 50 times a second. For 14 players in rooms of
    // 7 over 10 s that is 14 * 6 * 50 * 10 = 42,000.
    const double expectedRelays = static_cast<double>(players) * (options.playersPerRoom - 1) * 50 * seconds;

    struct Target {
        std::string what;
        std::string measured;
        bool met;
    };
    const Target targets[] = {
        {"server CPU under one core", fmt::format("{:.2f} cores on average, {:.2f} at peak", cores, peakCores),
         cores < 1},
        {"server memory under 100 MB", fmt::format("{:.1f} MB now, {:.1f} MB at peak", rssMb, peakRssMb),
         peakRssMb < 100},
        {"under 16 kB/s up per player", fmt::format("{:.2f} kB/s (ENet payload)", upKbPerPlayer), upKbPerPlayer < 16},
        {"99% of relays within 20 ms",
         fmt::format(
             "{:.2f}% within; median {:.2f} ms, 99th {:.2f} ms, worst {:.2f} ms; {} relays, {:.1f}% of those sent",
             within * 100, percentile(0.5), percentile(0.99), percentile(1), delays.size(),
             100 * static_cast<double>(delays.size()) / expectedRelays),
         within >= 0.99},
    };
    // Missing players fail the run even if all targets are met, since a lighter load would make
    // them easier to meet.
    bool all = seated == players;
    for (const Target& target : targets) {
        fmt::print("{:5}  {:28}  {}\n", target.met ? "ok" : "MISS", target.what, target.measured);
        all = all && target.met;
    }
    return all ? 0 : 1;
}

}  // namespace slipline::bench
