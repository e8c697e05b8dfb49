#pragma once

#include <initializer_list>
#include <vector>

namespace slipline {

/// A smooth function through keys: cubic with flat tangents at each key, constant outside them, 0 without any.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;

        bool operator==(const Key&) const = default;
    };

    Curve() = default;
    Curve(std::initializer_list<Key> keys);

    /// Does nothing, and answers false, when there already is a key at that time.
    bool AddKey(float time, float value);
    float Evaluate(float time) const;
    /// In order of time.
    const std::vector<Key>& Keys() const { return keys_; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Key> keys_;
};

}  // namespace slipline
