/*
 * Keeps keys sorted by time, no two at the same time, so that evaluation can find the neighbours
 * of a time by binary search.
 */
#include "platform/core/curve.h"

#include "platform/core/math.h"

namespace slipline {

Curve::Curve(std::initializer_list<Key> keys) {
    for (const Key& key : keys) AddKey(key.time, key.value);
}

bool Curve::AddKey(float time, float value) {
    const auto next = std::ranges::lower_bound(keys_, time, {}, &Key::time);
    if (next != keys_.end() && next->time == time) return false;
    keys_.insert(next, {time, value});
    return true;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    const auto next = std::ranges::upper_bound(keys_, time, {}, &Key::time);
    if (next == keys_.begin()) return next->value;
    const Key& previous = next[-1];
    if (next == keys_.end()) return previous.value;
    // With keys (0, 0) and (2, 10), time 0.5 is a share of 0.25, eased to 0.15625, which gives
    // 1.5625.
    return SmoothStep(previous.value, next->value, InverseLerp(previous.time, next->time, time));
}

}  // namespace slipline
