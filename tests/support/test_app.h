#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/host/application.h"
#include "platform/scene/object.h"

namespace slipline {

/// An application with a fixed seed and a quiet log, stepped by the test. Declare it before any handle into it.
class TestApp : public Application {
public:
    explicit TestApp(HostSetup setup = {});

    /// The default makes each frame exactly one physics step.
    float framesPerSecond = 50;

    void RunFrames(int count = 1);
    /// Real seconds; at least one frame.
    void Run(float seconds);
    /// Runs frames until the condition holds. False if that takes longer than `seconds`.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 10);

    /// Whether one of the recent log lines contains the text.
    bool Logged(std::string_view text);
    /// The recent error lines.
    std::vector<std::string> Errors();
};

/// A new folder that is removed with all it holds.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    ~TempDir();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

MATCHER_P2(IsNear, expected, tolerance, "") {
    const float distance = Distance(arg, expected);
    *result_listener << "which is " << distance << " away";
    return distance <= tolerance;
}

}  // namespace slipline

namespace glm {

inline void PrintTo(const vec2& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ')'; }
inline void PrintTo(const vec3& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

}  // namespace glm
