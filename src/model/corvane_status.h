#pragma once
// Typed status values carried by a status notification, one class per kind of status id. Callers tell the
// kinds apart with a `CorvaneStatusVisitor`, which has one function per class: a visitor that leaves a kind
// out does not compile, so no kind goes unhandled without a word.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <QString>

#include "model/model_enums.h"

struct DeviceSwitch;
struct DeviceValue;
class CorvaneStatusVisitor;

class CorvaneStatus {
public:
    virtual ~CorvaneStatus() = default;

    // The status ids a status notification may carry, each once (the on/off settings' among them).
    static const std::vector<int>& ids();

    // The value of status `id` from its value bytes (frame bytes 5..63). An unknown id throws
    // CorvaneArgumentError "Invalid ID: <id>"; a kind that needs a value byte throws CorvaneRangeError when
    // valueBytes is empty.
    static std::shared_ptr<const CorvaneStatus> build(int id, std::span<const uint8_t> valueBytes);

    virtual QString toString() const = 0;
    virtual void accept(CorvaneStatusVisitor& visitor) const = 0;

private:
    using Constructor = std::function<std::shared_ptr<const CorvaneStatus>(std::span<const uint8_t>)>;
    static const std::map<int, Constructor>& _constructors();
};

using CorvaneStatusPtr = std::shared_ptr<const CorvaneStatus>;

// A custom preset: list[0] its number 1..3, list[1..24] band gains, list[25] base sound-mode id.
class CorvaneStatusSoundCustom : public CorvaneStatus {
public:
    CorvaneStatusSoundCustom(int n, std::vector<uint8_t> bytes) : no(n), list(std::move(bytes)) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const int no;
    const std::vector<uint8_t> list;
};

// Enable bits of the sound modes (list[0..1]) and their order (list[2..13]).
class CorvaneStatusSoundModeDetail : public CorvaneStatus {
public:
    explicit CorvaneStatusSoundModeDetail(std::vector<uint8_t> bytes) : list(std::move(bytes)) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const std::vector<uint8_t> list;
};

// The name of custom preset `no` (1..3) has changed.
class CorvaneStatusSoundCustomName : public CorvaneStatus {
public:
    explicit CorvaneStatusSoundCustomName(int n) : no(n) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const int no;
};


// An on/off setting changed on the device: the setting's entry (device_settings.h) and its new value.
class CorvaneStatusSwitch : public CorvaneStatus {
public:
    CorvaneStatusSwitch(const DeviceSwitch& s, bool v) : setting(s), on(v) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const DeviceSwitch& setting;
    const bool on;
};

// A value setting changed on the device: the setting's entry (device_settings.h) and its new value (the
// entry's fromStatus of the first value byte). Also built for an entry that a notification of its own reports.
class CorvaneStatusSetting : public CorvaneStatus {
public:
    CorvaneStatusSetting(const DeviceValue& s, int v) : setting(s), value(v) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const DeviceValue& setting;
    const int value;
};

// The flash progress of a firmware image, percent (the firmware update's concern).
class UpdateFlashedProgress : public CorvaneStatus {
public:
    explicit UpdateFlashedProgress(int v) : value(v) {}
    QString toString() const override;
    void accept(CorvaneStatusVisitor& visitor) const override;
    const int value;
};

// One function per status class.
class CorvaneStatusVisitor {
public:
    virtual void visit(const CorvaneStatusSoundCustom& status) = 0;
    virtual void visit(const CorvaneStatusSoundModeDetail& status) = 0;
    virtual void visit(const CorvaneStatusSoundCustomName& status) = 0;
    virtual void visit(const CorvaneStatusSetting& status) = 0;
    virtual void visit(const CorvaneStatusSwitch& status) = 0;
    virtual void visit(const UpdateFlashedProgress& status) = 0;

protected:
    ~CorvaneStatusVisitor() = default;
};
