/*
 * Compares two records entry by entry over the field table and sets the bit of each entry whose
 * values differ.
 */
#include "view_model/record_changes.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {
// The bit comparison makes an unchanged NaN count as equal; 0.0 and -0.0 are equal by value.
bool sameDouble(double a, double b) { return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
bool same(double a, double b) { return sameDouble(a, b); }
bool same(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), sameDouble);
    });
}
}  // namespace

RecordChanges RecordChanges::all() {
    RecordChanges c;
    c._bits.set();
    return c;
}

RecordChanges RecordChanges::between(const CorvaneModel* before, const CorvaneModel& after) {
    if (!before) return all();
    RecordChanges c;
    if (before == &after) return c;
    size_t index = 0;
    // The comma fold runs left to right, so index follows the table order, the same numbering
    // indexOf() gives.
    std::apply([&](const auto&... f) { ((c._bits.set(index++, !same(before->*f.member, after.*f.member))), ...); },
               CorvaneModel::fields);
    return c;
}
