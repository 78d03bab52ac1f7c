/*
 * Converts the speaker record to and from JSON, driven by the entries of CorvaneModel::fields that
 * are marked as stored. Writing picks a storedValue overload by member type and reading picks the
 * matching Reader::read, so the two sets must stay in step. Reading starts from a default record
 * and overwrites only what the JSON supplies; a value of the wrong type ends it with an exception.
 * The key list comes from the same walk, so it agrees with what is written.
 */
#include "model/corvane_model_json.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>

namespace {

template <class J>
QString jsonTypeName(const J& v) {
    return QString::fromLatin1(v.type_name());
}

template <class J>
[[noreturn]] void typeError(const char* key, const char* expected, const J& v) {
    // The three-argument arg fills all places in one pass, so a percent sign in a key is not
    // expanded again. A string under volume gives: Member "volume" must be a number, not string.
    throw CorvaneTypeError(QStringLiteral("Member \"%1\" must be %2, not %3")
                               .arg(QLatin1String(key), QLatin1String(expected), jsonTypeName(v)));
}

// Drops the fraction (toward zero); values beyond the 64-bit range are clamped.
int64_t truncateToInt(double d) {
    // Casting a NaN or an out-of-range double to an integer is undefined, so these cases are
    // settled before the cast. A value of -2.7 becomes -2.
    if (std::isnan(d)) return 0;
    const double t = std::trunc(d);
    // This literal rounds up to 2^63 as a double, so >= catches exactly the values too large for
    // int64_t.
    if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

template <class J>
int64_t numberToInt(const J& v) {
    if (v.is_number_integer()) {
        // nlohmann counts unsigned values as integers too. Above 2^63 - 1 a direct read as int64_t
        // would turn negative, so those are clamped to the maximum.
        if (v.is_number_unsigned()) {
            const auto u = v.template get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                  : static_cast<int64_t>(u);
        }
        return v.template get<int64_t>();
    }
    return truncateToInt(v.template get<double>());
}

// Reads members by key into fields the caller has already filled. Each method leaves its target
// untouched when the member is absent or null. It keeps only a reference, so the JSON must outlive
// the reader.
template <class J>
class Reader {
public:
    explicit Reader(const J& json) : _json(json) {
        // Without this check an array or a number would pass as a record of defaults, because find
        // on a non-object just returns end().
        if (!json.is_object()) throw CorvaneTypeError(QStringLiteral("A stored device must be an object, not %1")
                                                          .arg(jsonTypeName(json)));
    }

    // The member, or null when it is absent or JSON null.
    const J* member(const char* key) const {
        const auto it = _json.find(key);
        if (it == _json.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void text(const char* key, QString& out) const {
        if (const J* v = member(key)) {
            if (!v->is_string()) typeError(key, "a string", *v);
            out = QString::fromStdString(v->template get<std::string>());
        }
    }
    void boolean(const char* key, bool& out) const {
        if (const J* v = member(key)) {
            if (!v->is_boolean()) typeError(key, "true or false", *v);
            out = v->template get<bool>();
        }
    }
    void number(const char* key, double& out) const {
        if (const J* v = member(key)) {
            // Whole JSON numbers are accepted as well, so 4 reads as 4.0.
            if (!v->is_number()) typeError(key, "a number", *v);
            out = v->template get<double>();
        }
    }
    void integer(const char* key, int64_t& out) const {
        if (const J* v = member(key)) {
            // Fractions are accepted and cut by numberToInt: 3.9 reads as 3.
            if (!v->is_number()) typeError(key, "a number", *v);
            out = numberToInt(*v);
        }
    }
    template <class E>
    void enumeration(const char* key, E& out) const {
        if (const J* v = member(key)) {
            // Any value other than one of the names, a non-string included, is an argument error.
            const QString name = v->is_string() ? QString::fromStdString(v->template get<std::string>())
                                                : QString::fromStdString(v->dump());
            // A number 3 arrives here as the text "3" through dump(), so it is looked up like a
            // name instead of raising a type error.
            out = enumFromName<E>(name);
        }
    }
    void color(const char* key, CorvaneColor& out) const {
        if (const J* v = member(key)) {
            if (!v->is_number()) typeError(key, "a number", *v);
            // Keeps the low 32 bits, so 4278190080 and -16777216 both give 0xFF000000.
            out = CorvaneColor::fromArgb(static_cast<uint32_t>(static_cast<uint64_t>(numberToInt(*v)) & 0xFFFFFFFFu));
        }
    }
    void bools(const char* key, std::vector<bool>& out) const {
        if (const J* v = member(key)) {
            if (!v->is_array()) typeError(key, "an array", *v);
            // Filled separately and moved at the end, so a bad element leaves the target as it
            // was. An empty array does replace the target with an empty list.
            std::vector<bool> list;
            for (const auto& e : *v) {
                // A null element is an error here, although a null member counts as absent.
                if (!e.is_boolean()) typeError(key, "an array of true or false", e);
                list.push_back(e.template get<bool>());
            }
            out = std::move(list);
        }
    }
    void ints(const char* key, std::vector<int64_t>& out) const {
        if (const J* v = member(key)) {
            if (!v->is_array()) typeError(key, "an array", *v);
            std::vector<int64_t> list;
            for (const auto& e : *v) {
                if (!e.is_number()) typeError(key, "an array of numbers", e);
                // Elements follow the rules of numberToInt, so fractions are cut and large values
                // clamped.
                list.push_back(numberToInt(e));
            }
            out = std::move(list);
        }
    }

    // The member for a field of that type.
    void read(const char* key, QString& out) const { text(key, out); }
    // The targets are non-const references, so no conversion applies: a stored field of a type
    // without an overload fails to compile.
    void read(const char* key, bool& out) const { boolean(key, out); }
    void read(const char* key, double& out) const { number(key, out); }
    void read(const char* key, int64_t& out) const { integer(key, out); }
    template <class E>
        requires std::is_enum_v<E>
    void read(const char* key, E& out) const {
        enumeration(key, out);
    }
    void read(const char* key, CorvaneColor& out) const { color(key, out); }
    void read(const char* key, std::vector<bool>& out) const { bools(key, out); }
    void read(const char* key, std::vector<int64_t>& out) const { ints(key, out); }

private:
    const J& _json;
};

// Runs f(field) for each stored entry of the record's table, in order.
template <class F>
void forEachStoredField(F&& f) {
    std::apply(
        [&](const auto&... field) {
            const auto one = [&](const auto& fd) {
                // if constexpr drops the call for fields not stored, so their types, such as
                // SoundModePtr, need no read or storedValue overload.
                if constexpr (std::remove_cvref_t<decltype(fd)>::stored) f(fd);
            };
            (one(field), ...);
        },
        CorvaneModel::fields);
}

template <class J>
CorvaneModel readModel(const J& json) {
    const Reader<J> r(json);
    // Members missing from the JSON keep the defaults of the header, for example 4 for
    // opSoundLevel. Fields not stored keep theirs too, so the caller gets no session, sound mode
    // or presets.
    CorvaneModel m;
    forEachStoredField([&](const auto& f) { r.read(f.name, m.*f.member); });
    return m;
}

// The member's value in the stored form, by the field's type.
nlohmann::ordered_json storedValue(const QString& v) { return v.toStdString(); }
nlohmann::ordered_json storedValue(bool v) { return v; }
// nlohmann dumps a NaN or an infinity as null, which reads back as the field's default.
nlohmann::ordered_json storedValue(double v) { return v; }
nlohmann::ordered_json storedValue(int64_t v) { return v; }
template <class E>
    requires std::is_enum_v<E>
nlohmann::ordered_json storedValue(E e) {
    return enumName(e).toStdString();
}
nlohmann::ordered_json storedValue(const CorvaneColor& c) { return c.toArgb(); }
template <class T>
nlohmann::ordered_json storedValue(const std::vector<T>& list) {
    // Starts as an array so that an empty list is stored as [] and not as null, which would read
    // back as absent.
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (const auto& e : list) a.push_back(static_cast<T>(e));
    return a;
}

}  // namespace

nlohmann::ordered_json CorvaneModel::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, so the order of the table is the order of the output.
    forEachStoredField([&](const auto& f) { j[f.name] = storedValue(this->*f.member); });
    return j;
}

CorvaneModel CorvaneModel::fromJson(const nlohmann::ordered_json& json) {
    return readModel(json);
}

// Plain json sorts its keys, which makes no difference here because members are found by key.
CorvaneModel CorvaneModel::fromJson(const nlohmann::json& json) {
    return readModel(json);
}

const std::vector<const char*>& corvaneModelJsonKeys() {
    // Built once, on the first call. The pointers are the table's string literals, so they stay
    // valid for the whole run.
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> k;
        forEachStoredField([&](const auto& f) { k.push_back(f.name); });
        return k;
    }();
    return keys;
}
