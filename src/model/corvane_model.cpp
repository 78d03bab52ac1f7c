/*
 * Compares, hashes, prints and copies the speaker record. Equality, hash and text form each walk
 * CorvaneModel::fields and let overload resolution on the member's type pick the matching same,
 * Hasher::add or text. Equality and hash must agree type by type, so a change to one kind of
 * comparison needs the same change in Hasher. The update methods leave the record they are called
 * on alone and return a changed copy.
 */
#include "model/corvane_model.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The table names every member: the record takes exactly as many brace initialisers as the table has entries.
struct AnyInitialiser {
    // Declared without a body because it is used only inside a requires expression, which checks
    // types and runs nothing.
    template <class T>
    operator T() const;
};
template <size_t>
using AnyInitialiserAt = AnyInitialiser;
template <class T, size_t... I>
constexpr bool takesInitialisers(std::index_sequence<I...>) {
    return requires { T{AnyInitialiserAt<I>{}...}; };
}
constexpr size_t tableSize = std::tuple_size_v<decltype(CorvaneModel::fields)>;
// Both halves are needed, since an aggregate also accepts fewer initialisers than it has members.
// A member added without a table entry makes tableSize + 1 initialisers valid, so the second half
// stops the build.
static_assert(takesInitialisers<CorvaneModel>(std::make_index_sequence<tableSize>{}) &&
                  !takesInitialisers<CorvaneModel>(std::make_index_sequence<tableSize + 1>{}),
              "every member of CorvaneModel needs its entry in CorvaneModel::fields");

// Runs f(field) for each entry of the table, in order.
template <class F>
void forEachField(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, CorvaneModel::fields);
}

// Equal numbers (0.0 == -0.0) or the identical bit pattern (a NaN equals itself only then).
bool sameDouble(double a, double b) {
    return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool sameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameDouble(a[i], b[i])) return false;
    return true;
}

// Field equality by type: doubles as above, the level lists pair by pair, everything else by its own ==
// (the sound mode, the session and the presets are pointers, so by identity).
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
// For doubles and lists of doubles these overloads win over the template. Plain == would make a
// record holding a NaN unequal to its own copy.
bool same(double a, double b) { return sameDouble(a, b); }
bool same(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameDoubles);
}

class Hasher {
public:
    // Mixes the running value into each step, so the order of the calls matters as well as the
    // values.
    void add(size_t h) { _h ^= h + 0x9e3779b97f4a7c15ULL + (_h << 6) + (_h >> 2); }
    void add(const QString& s) { add(qHash(s)); }
    // The cast is required: a bare int would be ambiguous between the size_t, bool, int64_t and
    // double overloads.
    void add(bool b) { add(static_cast<size_t>(b ? 1231 : 1237)); }
    void add(int64_t v) { add(std::hash<int64_t>{}(v)); }
    void add(double d) {
        if (d == 0.0) d = 0.0;  // -0.0 equals 0.0, so it must hash alike
        // Hashing the bits fits sameDouble, where two NaNs are equal only when their bits are
        // identical.
        add(std::hash<uint64_t>{}(std::bit_cast<uint64_t>(d)));
    }
    template <class E>
        requires std::is_enum_v<E>
    void add(E e) {
        add(static_cast<size_t>(e) * 31 + 7);
    }
    void add(const void* p) { add(std::hash<const void*>{}(p)); }
    void add(const CorvaneColor& c) {
        add(c.alpha);
        add(c.red);
        add(c.green);
        add(c.blue);
    }
    template <class T>
    void add(const std::shared_ptr<T>& p) {
        // Hashes the address, in step with comparison by identity, so the hash of a record is no
        // use beyond the running process.
        add(static_cast<const void*>(p.get()));
    }
    void add(const std::vector<bool>& list) { addList(list); }
    void add(const std::vector<int64_t>& list) { addList(list); }
    void add(const std::vector<CustomEqPtr>& list) {
        add(list.size());
        for (const auto& e : list) add(e);
    }
    void add(const std::vector<std::vector<double>>& lists) {
        // The outer and inner sizes go in too, so {{1, 2}} and {{1}, {2}} feed different
        // sequences: 1, 2, 1, 2 against 2, 1, 1, 1, 2.
        add(lists.size());
        for (const auto& list : lists) addList(list);
    }
    template <class T>
    void addList(const std::vector<T>& list) {
        add(list.size());
        for (const auto& e : list) add(static_cast<T>(e));
    }
    size_t result() const { return _h; }

private:
    size_t _h = 0x436f7276616e65ULL;
};

QString text(const QString& s) { return s; }
QString text(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(int64_t v) { return QString::number(v); }

// Shortest decimal that reads back as the same value, always with a point and a digit after it.
QString text(double d) {
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Fixed notation keeps the point for every magnitude (1e16 reads "10000000000000000.0").
    char buf[400];
    // The buffer holds any finite double: the largest has 309 digits and -5e-324 takes 327
    // characters with its sign and point.
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
    // A whole number comes back without a point: 4.0 gives "4" and becomes "4.0", while 0.5 stays
    // as it is.
    if (!s.contains(QLatin1Char('.'))) s += QStringLiteral(".0");
    return s;
}

template <class E>
    requires std::is_enum_v<E>
QString text(E e) {
    return enumToString(e);
}

QString text(const CorvaneColor& c) { return c.toString(); }
QString text(const SoundModePtr& m) { return m ? m->toString() : QStringLiteral("null"); }
QString text(const CustomEqPtr& e) { return e ? e->toString() : QStringLiteral("null"); }
QString text(const std::shared_ptr<CorvaneDevice>& d) {
    if (!d) return QStringLiteral("null");
    return QStringLiteral("Instance of 'CorvaneDevice'(0x%1)")
        .arg(reinterpret_cast<quintptr>(d.get()), 0, 16);
}

// Nested lists recurse into this template, so {{2, 2}} prints as [[2.0, 2.0]]. Overloads such as
// text(double) must stand above it, as a later one would not be found from here.
template <class T>
QString text(const std::vector<T>& list) {
    QString s = QStringLiteral("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += text(static_cast<const T&>(list[i]));
    }
    return s + QLatin1Char(']');
}

// vector<bool> may pack its bits and then has no bool objects to refer to, so each element is
// taken by value.
QString text(const std::vector<bool>& list) {
    QString s = QStringLiteral("[");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += QStringLiteral(", ");
        s += text(static_cast<bool>(list[i]));
    }
    return s + QLatin1Char(']');
}

}  // namespace

CorvaneModelPtr CorvaneModel::updateCustomEq(std::vector<CustomEqPtr> presets) const {
    // Copies the pointers, not what they point at: both records share the same session and sound
    // mode.
    auto next = std::make_shared<CorvaneModel>(*this);
    next->customEq = std::move(presets);
    return next;
}

CorvaneModelPtr CorvaneModel::updatePrimaryColorSetting(int64_t index, Side side, double level) const {
    auto next = std::make_shared<CorvaneModel>(*this);
    const auto pos = static_cast<size_t>(enumIndex(side));
    // An index or side outside the stored levels skips the write. With index 1, a side at position
    // 1 and level 4, the second pair {2, 2} becomes {2, 4}.
    if (index >= 0 && static_cast<uint64_t>(index) < next->primaryColorSettings.size()) {
        auto& pair = next->primaryColorSettings[static_cast<size_t>(index)];
        if (pos < pair.size()) pair[pos] = level;
    }
    next->ledIndex = index;
    return next;
}

SoundModePtr CorvaneModel::getSoundMode(int64_t id) const {
    const auto modes = SoundModeFactory::createFor(model, region);
    for (const auto& m : modes)
        if (m->value == id) return m;
    // Needs createFor to return at least one mode, because front() on an empty vector is
    // undefined. The returned pointer shares ownership, so the mode outlives the local list.
    return modes.front();
}

bool CorvaneModel::operator==(const CorvaneModel& o) const {
    if (this == &o) return true;
    // Stops at the first field that differs.
    return std::apply([&](const auto&... f) { return (same(this->*f.member, o.*f.member) && ...); }, fields);
}

size_t CorvaneModel::hash() const {
    Hasher h;
    // Covers the same fields as operator==, so records that compare equal hash alike.
    forEachField([&](const auto& f) { h.add(this->*f.member); });
    return h.result();
}

QString CorvaneModel::toString() const {
    QString s = QStringLiteral("CorvaneModel(");
    bool first = true;
    forEachField([&](const auto& f) {
        // The separator goes before each entry but the first. An empty string prints nothing after
        // its label, as in "subUuid: , name: ".
        if (!first) s += QStringLiteral(", ");
        first = false;
        s += QLatin1String(f.name) + QStringLiteral(": ") + text(this->*f.member);
    });
    return s + QLatin1Char(')');
}
