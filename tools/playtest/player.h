#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/host/application.h"
#include "platform/render/offscreen.h"

namespace slipline::playtest {

/// How the scripted player runs the game.
struct Options {
    HostSetup setup;
    int framesPerSecond = 60;
    bool realtime = false;  ///< Keep pace with the clock, for online play.
    bool drawEveryFrame = false;
};

/// Plays the real game through virtual devices, one command at a time.
class Player {
public:
    explicit Player(Options options);
    ~Player();

    /// Why the game can't run here; empty when it can.
    const std::string& Failure() const { return failure_; }

    /// Runs one command line and answers with its JSON reply.
    nlohmann::ordered_json Execute(std::string_view line);

private:
    struct Memory;

    /// Draws the frame that is due offscreen; false, with `failure`, when nothing can be drawn here.
    bool Draw(std::string& failure);
    void RunFrame(bool draw = false);
    void RunFor(double seconds);
    /// Presses and releases on a visible widget, with the mouse or a finger.
    nlohmann::ordered_json Click(const std::string& label, int pointer);
    nlohmann::ordered_json State();

    Options options_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Memory> memory_;
    std::unique_ptr<OffscreenContext> screen_;
    std::string failure_;
};

}  // namespace slipline::playtest
