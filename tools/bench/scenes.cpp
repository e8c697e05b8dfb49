#include "bench/scenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <fmt/core.h>
#include <unistd.h>

#include "content/content.h"
#include "content/world/road_table.h"
#include "platform/host/application.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/offscreen.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/scene/scenes.h"
#include "platform/ui/draw.h"
#include "vehicle/core/car_controller.h"
#include "vehicle/core/scene_manager.h"

namespace slipline::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The budgets at the default quality.
constexpr double kMenuUpMs = 1500;
constexpr double kCityLoadMs = 2000;
constexpr int kMaxDrawCalls = 200;
constexpr int kMaxTriangles = 250000;
constexpr double kMedianFrameMs = 25;

constexpr float kFrameLength = 1.f / 60;
constexpr int kSettleFrames = 75;         ///< Undrawn frames after a move, for the chase camera to come round.
constexpr double kLongestLoadMs = 30000;  ///< A load that takes longer has failed.

/// ms of processor time that a clock has counted: every thread of this process, the device's workers too, or only
/// the calling thread.
double ProcessorMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Where the player's car stands for one measurement: x and z on the ground, yaw in degrees from +z towards +x.
struct Place {
    const char* name;
    Vec2 at;
    float yaw;
};

/// The city's widest and busiest views, from the streets, the docks, the lot, the coast straight and the grass.
constexpr Place kPlaces[] = {
    {"boulevard-start", {-300, 58.25f}, 90},
    {"central-roundabout", {-70, 58}, 90},
    {"boulevard-north", {3.5f, -250}, 0},
    {"harbour-roundabout", {2, -372}, 0},
    {"docks-west", {-290, -440}, 90},
    {"docks-east", {100, -480}, 270},
    {"docks-from-quay", {-80, -360}, 135},
    {"prop-yard", {195, -428}, 90},
    {"jump-lot", {-512, -235}, 0},
    {"coast-straight-west", {-440, 374.4f}, 90},
    {"coast-straight-east", {440, 385.6f}, 270},
    {"ring-east", {401.5f, 240}, 180},
    {"ring-west", {-401.5f, -100}, 0},
    {"side-street", {-118, -165}, 0},
    {"junction", {121.5f, 30}, 0},
    {"downtown", {120, 181.5f}, 270},
    {"quay-road", {-150, -378}, 90},
    {"hills", {470, -80}, 90},
    {"beach", {-300, 405}, 20},
    {"park-corner", {-245, 120}, 180},
};

/// The game running offscreen, as its window host would run it.
class Game {
public:
    explicit Game(IVec2 size) : screen_(size) {
        HostSetup setup;
        setup.screenSize = size;
        setup.seed = 1;
        setup.dataDir = (std::filesystem::temp_directory_path() / fmt::format("bench-scenes-{}", ::getpid())).string();
        std::filesystem::create_directories(setup.dataDir);
        dataDir_ = setup.dataDir;
        app_ = std::make_unique<Application>(setup);
    }
    ~Game() {
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    std::string Failure() const {
        if (!screen_) return screen_.Failure();
        return app_->Failure();
    }
    Application& App() { return *app_; }

    struct Timing {
        double total = 0;  ///< ms of the whole frame, the device's work included.
        double draw = 0;   ///< ms of it spent drawing.
    };

    /// One frame; drawn unless asked not to.
    Timing Frame(bool draw = true) {
        Timing timing;
        const Clock::time_point start = Clock::now();
        app_->MakeCurrent();
        app_->RunFrame(kFrameLength, [&] {
            if (!draw) return;
            const Clock::time_point drawStart = Clock::now();
            screen_.MakeCurrent();
            Shared<Renderer>().Draw(screen_.Size(), &BuildUiDrawList());
            screen_.Finish();
            timing.draw = MillisecondsSince(drawStart);
            drawnScene_ = Scenes().ActiveName();
        });
        timing.total = MillisecondsSince(start);
        return timing;
    }

    /// ms from asking for a scene to the end of the first frame that drew it; negative if it never came.
    double Load(const std::string& scene, Clock::time_point asked) {
        app_->MakeCurrent();
        if (!Scenes().Load(scene)) return -1;
        drawnScene_.clear();
        while (drawnScene_ != scene) {
            Frame();
            if (MillisecondsSince(asked) > kLongestLoadMs) return -1;
        }
        return MillisecondsSince(asked);
    }

    void Shoot(const std::filesystem::path& file) {
        app_->Redraw([&] {
            screen_.MakeCurrent();
            Shared<Renderer>().Draw(screen_.Size(), &BuildUiDrawList());
        });
        if (const std::string failed = WritePng(file.string(), screen_.ReadPixels()); !failed.empty())
            std::fprintf(stderr, "%s\n", failed.c_str());
    }

private:
    OffscreenContext screen_;
    std::unique_ptr<Application> app_;
    std::string dataDir_;
    std::string drawnScene_;
};

QVX_CarController* PlayerCar() { return QVX_SceneManager::Instance().activePlayerVehicle.Get(); }

/// Puts the car at rest on the solid ground there, whatever stands above it.
void Move(QVX_CarController& car, Vec2 at, float yaw) {
    constexpr float kAbove = 300;  // m above the sea, over every roof
    float ground = 0;
    for (const RaycastHit& hit : Physics::RaycastAll({at.x, kAbove, at.y}, -kUp, 2 * kAbove)) {
        if (!hit.collider || hit.collider->isTrigger || hit.rigidbody) continue;
        ground = hit.point.y;
        break;
    }
    QVX_SceneManager::Instance().Transport(&car, {at.x, ground + 0.3f, at.y}, Yaw(yaw), true);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// Every stretch of road every 40 m, both ways, and the open concrete of the docks and the jump lot.
std::vector<Place> SweepPlaces() {
    std::vector<Place> places;
    const content::RoadTable& roads = content::CityRoads();
    constexpr float kStep = 40;
    for (const content::Road& road : roads.roads) {
        const std::vector<Vec2> line = roads.CentreLine(road);
        float carried = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 from = line[i], to = line[i + 1];
            const float length = Distance(from, to);
            if (length <= 0) continue;
            const Vec2 direction = (to - from) / length;
            const float yaw = std::atan2(direction.x, direction.y) * kRadToDeg;
            for (float along = carried; along < length; along += kStep) {
                const Vec2 at = from + direction * along;
                places.push_back({road.name.c_str(), at, yaw});
                places.push_back({road.name.c_str(), at, yaw + 180});
            }
            carried = std::fmod(carried - length, kStep);
            if (carried < 0) carried += kStep;
        }
    }
    for (float x = -300; x <= 360; x += 60) {
        for (const float z : {-500.f, -450.f, -400.f}) {
            for (const float yaw : {0.f, 90.f, 180.f, 270.f}) places.push_back({"docks", {x, z}, yaw});
        }
    }
    for (const float z : {-230.f, -120.f, 0.f, 90.f}) {
        for (const float yaw : {0.f, 90.f, 180.f, 270.f}) places.push_back({"jump lot", {-512, z}, yaw});
    }
    return places;
}

}  // namespace

int RunScenes(const ScenesOptions& options) {
    if (!options.only.empty() &&
        std::ranges::none_of(kPlaces, [&](const Place& p) { return options.only == p.name; })) {
        std::fprintf(stderr, "bench scenes: no place is named %s\n", options.only.c_str());
        return 1;
    }
    const Clock::time_point started = Clock::now();
    Game game(options.size);
    if (const std::string failure = game.Failure(); !failure.empty()) {
        std::fprintf(stderr, "bench scenes: %s\n", failure.c_str());
        return 1;
    }
    game.App().MakeCurrent();
    if (options.quality >= 0) Quality::SetLevel(options.quality);
    content::RegisterAll();
    const QualityProfile& quality = Quality::Current();
    std::printf("Scenes at %dx%d, quality %s\n\n", options.size.x, options.size.y, quality.name);

    bool met = true;
    const auto verdict = [&](bool within) {
        met = met && within;
        return within ? "" : "  over budget";
    };
    const double menu = game.Load("menu", started);
    std::printf("menu up in %.0f ms (budget %.0f, from the start)%s\n", menu, kMenuUpMs,
                verdict(menu >= 0 && menu <= kMenuUpMs));
    for (int i = 0; i < 30; ++i) game.Frame(false);
    const double city = game.Load("city", Clock::now());
    std::printf("city loaded in %.0f ms (budget %.0f)%s\n\n", city, kCityLoadMs,
                verdict(city >= 0 && city <= kCityLoadMs));
    if (city < 0) return 1;

    // The race puts the player's car on the first spawn point a moment after the scene starts.
    for (int i = 0; i < 240 && !PlayerCar(); ++i) game.Frame(false);
    QVX_CarController* car = PlayerCar();
    if (!car) {
        std::fprintf(stderr, "bench scenes: the city spawned no car for the player\n");
        return 1;
    }

    // The least frame time shows best what a change saved on a busy machine; the processor time of every thread for
    // one frame is the work, however many threads the device draws with, and the main thread's share of it is what
    // they all wait for.
    std::printf("%-22s %6s %10s %10s %9s %9s %9s %9s %9s\n", "place", "draws", "triangles", "median ms", "worst ms",
                "best ms", "draw ms", "cpu ms", "main ms");
    std::vector<double> all;
    double worst = 0;
    int mostDraws = 0, mostTriangles = 0;
    for (const Place& place : kPlaces) {
        if (!options.only.empty() && options.only != place.name) continue;
        Move(*car, place.at, place.yaw);
        for (int i = 0; i < kSettleFrames; ++i) game.Frame(false);
        game.Frame();  // uploads what comes into view
        std::vector<double> totals, draws;
        const double processorStart = ProcessorMilliseconds();
        const double mainStart = ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID);

        for (int i = 0; i < options.frames; ++i) {
            const Game::Timing timing = game.Frame();
            totals.push_back(timing.total);
            draws.push_back(timing.draw);
        }
        const double processor = (ProcessorMilliseconds() - processorStart) / options.frames;
        const double main = (ProcessorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / options.frames;

        const FrameStats stats = Shared<Renderer>().LastFrame();
        const double placeWorst = *std::max_element(totals.begin(), totals.end());
        std::printf("%-22s %6d %10d %10.1f %9.1f %9.1f %9.1f %9.1f %9.1f%s\n", place.name, stats.drawCalls,
                    stats.triangles, Median(totals), placeWorst, *std::min_element(totals.begin(), totals.end()),
                    Median(draws), processor, main,
                    stats.drawCalls > kMaxDrawCalls || stats.triangles > kMaxTriangles ? "  over budget" : "");
        all.insert(all.end(), totals.begin(), totals.end());
        worst = std::max(worst, placeWorst);
        mostDraws = std::max(mostDraws, stats.drawCalls);
        mostTriangles = std::max(mostTriangles, stats.triangles);
        if (!options.shots.empty()) {
            std::filesystem::create_directories(options.shots);
            game.Shoot(std::filesystem::path(options.shots) / (std::string(place.name) + ".png"));
        }
    }
    const double median = Median(all);
    std::printf("\nall places: median %.1f ms (budget %.0f)%s, worst %.1f ms\n", median, kMedianFrameMs,
                verdict(median <= kMedianFrameMs), worst);
    std::printf("most draws %d (budget %d)%s, most triangles %d (budget %d)%s\n", mostDraws, kMaxDrawCalls,
                verdict(mostDraws <= kMaxDrawCalls), mostTriangles, kMaxTriangles,
                verdict(mostTriangles <= kMaxTriangles));

    if (options.sweep) {
        const std::vector<Place> places = SweepPlaces();
        FrameStats most{}, mostTri{};
        Place drawsAt{}, trianglesAt{};
        for (const Place& place : places) {
            Move(*car, place.at, place.yaw);
            for (int i = 0; i < 40; ++i) game.Frame(false);
            game.Frame();
            const FrameStats stats = Shared<Renderer>().LastFrame();
            if (stats.drawCalls > most.drawCalls) most = stats, drawsAt = place;
            if (stats.triangles > mostTri.triangles) mostTri = stats, trianglesAt = place;
        }
        std::printf("\nsweep of %zu places: most draws %d at %s (%.0f, %.0f) facing %.0f%s\n", places.size(),
                    most.drawCalls, drawsAt.name, drawsAt.at.x, drawsAt.at.y, drawsAt.yaw,
                    verdict(most.drawCalls <= kMaxDrawCalls));
        std::printf("  most triangles %d at %s (%.0f, %.0f) facing %.0f%s\n", mostTri.triangles, trianglesAt.name,
                    trianglesAt.at.x, trianglesAt.at.y, trianglesAt.yaw, verdict(mostTri.triangles <= kMaxTriangles));
    }
    std::printf("\n%s\n", met ? "every budget met" : "some budget missed");
    return met ? 0 : 1;
}

}  // namespace slipline::bench
