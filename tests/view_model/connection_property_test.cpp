// One to three virtual transmitters through discovery, their sessions and a control view-model on the fake
// clock, under seeded random schedules: replies dropped or delayed past their deadline, frames repeated, bus
// resets at any step of any device (overlapping ones too), unplug and replug, link changes and bursts of
// notifications, failed writes at any request, lost acknowledgements of set requests with newer values set on
// screen or on the device before they are asked again, and reports shorter than a frame. After each schedule
// and a quiet span every device must be shown as it truly is.
//
// CORVANE_PROPERTY_SEED=N replays one seed; CORVANE_PROPERTY_SEEDS=COUNT (and CORVANE_PROPERTY_FIRST) runs more
// (scripts/connection-property.sh). A failing seed prints its schedule.
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>

#include "model/managers/usb_hid_callbacks.h"
#include "model/monitors/usb_hid_device_monitor.h"
#include "support/virtual_profiles.h"
#include "view_model/view_model_fixture.h"

namespace {

using Profile = VirtualTransmitter::Profile;

// Acknowledgements of the set requests the schedules make (volume, sound mode).
bool isSetAcknowledgement(int code) { return code == 0x23 || code == 0x27; }

// Codes the devices send only as answers to a request.
bool isReply(int code) {
    // Only these codes can be dropped by dropReplies or start a delay. A notification has no
    // request behind it that could be repeated, so listing one here would let the schedule lose a
    // value for good and fail the final comparison.
    switch (code) {
        case 0x02: case 0x11: case 0x15: case 0x21: case 0x37: case 0x49: case 0x13: case 0x69: return true;
        default: return false;
    }
}

// One device a seed may draw. The uuid has to be the key under which the registry files the
// device, because violations() and the select event look records up by it.
struct Candidate {
    Profile profile;
    QString serial;
    QString uuid;
};

// runSeed() picks up to three of these four without repetition, so the uuids must stay distinct
// for each record to belong to one simulated device.
const std::vector<Candidate>& candidates() {
    static const std::vector<Candidate> all = {
        {Profile::vrm40, QStringLiteral("SN-A"), QStringLiteral("SN-A")},
        {Profile::vrm20, QString(), QStringLiteral("UUID-Halvetra TK-VRM20")},
        {Profile::vrm40, QStringLiteral("SN-B"), QStringLiteral("SN-B")},
        {Profile::vrm20xLumenfall, QString(), QStringLiteral("UUID-Halvetra TK-VRM20X")},
    };
    return all;
}

// One virtual transmitter and the faults the schedule has in store for it.
struct Sim {
    QString uuid;
    // Shared with the HID double; plug() compares this pointer with what sits at the path to tell
    // a replug from a first plug-in.
    std::shared_ptr<VirtualTransmitter> dev;
    int dropReplies = 0;       // the next n replies are lost
    Millis delayNext{0};       // the next reply (and what follows it) arrives this much later
    int duplicateNext = 0;     // the next n frames arrive twice
    int dropAcks = 0;          // the next n acknowledgements of a set request are lost
    // While this is non-empty, each later frame of the device joins it whatever its code, so
    // nothing overtakes the delayed reply.
    std::deque<Frame> held;    // delayed frames, in order
    int holdGeneration = 0;    // a replug drops what was held

    Sim(QString u, std::shared_ptr<VirtualTransmitter> d) : uuid(std::move(u)), dev(std::move(d)) {}
};

// A step of the schedule. The time counts from the moment the monitor has started, and the text
// stays empty for the initial plug-ins, which the plan lists separately.
struct Event {
    Millis at;
    QString text;
    std::function<void()> run;
};

}  // namespace

// Drives simulated transmitters against the real monitor, registry and view-model on the fake
// clock. A run fills sims, plugs the devices in, advances time with run() and ends with
// violations(), which compares screen, record and device. Filters and scheduled events keep
// pointers or references to the elements of sims, so its capacity must be reserved before the
// first element is added and it must not grow afterwards.
class ConnectionProperty : public ViewModelFixture {
protected:
    // The callbacks are static and forward connects and disconnects to the manager's listeners.
    // They are set before the monitor is built, so no connect it reports can find them empty.
    void SetUp() override {
        UsbHidCallbacks::setOnConnectCallback([this](QorDeviceType t, const QString& uuid) {
            manager.fanOut([&](CorvaneProtocolListener& l) { l.onConnected(t, uuid); });
        });
        UsbHidCallbacks::setOnDisconnectCallback([this](QorDeviceType t, const QString& uuid) {
            manager.fanOut([&](CorvaneProtocolListener& l) { l.onDisconnected(t, uuid); });
        });
        makeViewModel();
        monitor = std::make_unique<UsbHidDeviceMonitor>(hid, hid.poller(), receivers, SessionTargets{manager, registry});
    }
    // The filters go first, because they capture a Sim by reference while the device is shared and
    // can outlive it. The callbacks capture this fixture and are static, so they must be cleared
    // before the next test; they stay set while the view-model and the monitor are destroyed.
    void TearDown() override {
        for (auto& s : sims) s.dev->setOutgoingFilter(nullptr);
        vm.reset();
        monitor.reset();
        UsbHidCallbacks::onConnected = nullptr;
        UsbHidCallbacks::onDisconnected = nullptr;
    }

    // Sets a filter that sees each outgoing frame: true lets it through, false withholds it. The
    // order of the checks decides which fault applies: holding first, then loss, then delay, then
    // repetition. With one drop and a 3100 ms delay both pending, the first reply is lost and the
    // second is held for 3100 ms.
    void installFaults(Sim& s) {
        s.dev->setOutgoingFilter([this, &s](const Frame& f) {
            // The code is the fourth byte. A shorter frame counts as code 0, which is neither a
            // reply nor an acknowledgement, so it can be held or repeated but not dropped here.
            const int code = f.size() > 3 ? f[3] : 0;
            // Tested before the counters, so a frame that joins the queue uses up no pending drop
            // or repetition.
            if (!s.held.empty()) {  // behind a delayed frame: the link keeps its order
                s.held.push_back(f);
                return false;
            }
            if (isReply(code) && s.dropReplies > 0) {
                --s.dropReplies;
                return false;
            }
            if (isSetAcknowledgement(code) && s.dropAcks > 0) {
                --s.dropAcks;
                return false;
            }
            if (isReply(code) && s.delayNext.count() > 0) {
                s.held.push_back(f);
                // The timer remembers the generation it was started in. If the device is replugged
                // after 1 s of a 5 s delay and a new reply is then held, the old timer would
                // otherwise release that reply too early.
                const int generation = s.holdGeneration;
                clock->singleShot(s.delayNext, nullptr, [&s, generation] {
                    if (generation != s.holdGeneration) return;
                    // The queue is emptied before anything is sent, so frames from here on pass
                    // directly instead of joining a queue that no timer would release. The
                    // explicit clear is needed because a moved-from deque has no guaranteed
                    // content. Frames due while the device is unplugged are discarded.
                    auto frames = std::move(s.held);
                    s.held.clear();
                    for (auto& frame : frames)
                        if (s.dev->plugged()) s.dev->sendRaw(frame);
                });
                s.delayNext = Millis(0);
                return false;
            }
            // Applies to whatever frame gets this far, notifications and acknowledgements
            // included, not only to replies.
            if (s.duplicateNext > 0) {
                --s.duplicateNext;
                s.dev->sendRaw(f);  // queued before the original: the same bytes twice
            }
            return true;
        });
    }

    // Handles three situations: another device or none at the path, where this one is added in its
    // place; this device already plugged, where nothing happens; and this device present but
    // unplugged, where it is replugged. Because a second call does nothing, overlapping events may
    // all call it.
    void plug(Sim& s) {
        const QString& path = s.dev->identity().path;
        const auto current = hid.device(path);
        if (current != s.dev) {
            if (current) hid.removeDevice(path);
            hid.addDevice(s.dev);
            return;
        }
        if (s.dev->plugged()) return;
        // Frames held from before the unplug must not reach the new connection; raising the
        // generation disarms their timer as well.
        s.held.clear();
        ++s.holdGeneration;
        s.dev->replug();
    }
    void unplug(Sim& s) { s.dev->unplug(); }

    // A random schedule over `span`; events are described for the failure report.
    std::vector<Event> makeSchedule(std::mt19937& rng, Millis span) {
        std::vector<Event> events;
        // Both bounds are inclusive. The schedule depends on the order of the draws, so adding,
        // removing or reordering one changes what existing seeds mean. The standard does not fix
        // the algorithm of uniform_int_distribution, so a seed may also give another schedule with
        // another standard library.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int count = pick(6, 16);
        for (int i = 0; i < count; ++i) {
            // An event may fall before its device is first plugged in; fault counters then simply
            // wait for its first frames.
            const Millis at(pick(0, static_cast<int>(span.count())));
            // A pointer into sims, which the event keeps; runSeed() has added all devices by now.
            Sim* s = &sims[static_cast<size_t>(pick(0, static_cast<int>(sims.size()) - 1))];
            const QString who = s->uuid;
            // Fourteen equally likely numbers; losing replies and bus resets own two each and so
            // come twice as often. 13 goes to the default branch.
            switch (pick(0, 13)) {
                case 0:
                case 1: {
                    const int n = pick(1, 2);
                    events.push_back({at, QStringLiteral("drop %1 next reply(s) of %2").arg(n).arg(who), [s, n] { s->dropReplies += n; }});
                    break;
                }
                case 2: {
                    // Half of the delays last 3100 to 6000 ms and half 100 to 2500 ms, so replies
                    // come both far too late and merely slow. A second delay event replaces an
                    // unspent one, whereas drops and repetitions add up.
                    const Millis d(pick(0, 1) ? pick(3100, 6000) : pick(100, 2500));
                    events.push_back({at, QStringLiteral("delay next reply of %1 by %2 ms").arg(who).arg(d.count()), [s, d] { s->delayNext = d; }});
                    break;
                }
                case 3: {
                    const int n = pick(1, 4);
                    events.push_back({at, QStringLiteral("repeat next %1 frame(s) of %2").arg(n).arg(who), [s, n] { s->duplicateNext += n; }});
                    break;
                }
                case 4:
                case 5: {
                    // A bus reset: the device vanishes shortly after and returns (or not), or it stays and a link
                    // change brings its initial information.
                    const int variant = pick(0, 3);
                    // Both times are drawn for all variants, even those that use one or neither.
                    // The absence lasts from 300 ms to 20 s, so a device may return before or
                    // after the 15-s check of its episode.
                    const Millis gone(pick(20, 600));
                    const Millis back(pick(300, 20000));
                    if (variant <= 1) {
                        events.push_back({at, QStringLiteral("bus reset of %1, gone after %2 ms, back %3 ms later").arg(who).arg(gone.count()).arg(back.count()),
                                          [this, s, gone, back] {
                                              s->dev->busReset();
                                              // These timers run on whatever else the schedule
                                              // does meanwhile. Another event may already have
                                              // plugged or unplugged the device, so the final
                                              // state follows from whichever step comes last.
                                              clock->singleShot(gone, nullptr, [this, s, back] {
                                                  unplug(*s);
                                                  clock->singleShot(back, nullptr, [this, s] { plug(*s); });
                                              });
                                          }});
                    } else if (variant == 2) {
                        events.push_back({at, QStringLiteral("bus reset of %1, gone after %2 ms").arg(who).arg(gone.count()),
                                          [this, s, gone] {
                                              s->dev->busReset();
                                              clock->singleShot(gone, nullptr, [this, s] { unplug(*s); });
                                          }});
                    } else {
                        events.push_back({at, QStringLiteral("bus reset of %1, then link 0 and link 1").arg(who),
                                          [this, s] {
                                              s->dev->busReset();
                                              // Both link changes test for presence when they
                                              // fire, since an unplug event can fall within the
                                              // 300 ms.
                                              clock->singleShot(Millis(100), nullptr, [s] { if (s->dev->plugged()) s->dev->changeLink(0); });
                                              clock->singleShot(Millis(300), nullptr, [s] { if (s->dev->plugged()) s->dev->changeLink(1); });
                                          }});
                    }
                    break;
                }
                case 6: {
                    const bool out = pick(0, 1);
                    // A replug may come before the planned first plug-in. It then adds the device
                    // early, and the planned plug-in finds it present and does nothing.
                    events.push_back({at, QStringLiteral("%1 %2").arg(out ? "unplug" : "replug", who),
                                      [this, s, out] { out ? unplug(*s) : plug(*s); }});
                    break;
                }
                case 7: {
                    const int bits = pick(0, 1);
                    events.push_back({at, QStringLiteral("link %1 on %2").arg(bits).arg(who),
                                      [s, bits] { if (s->dev->plugged()) s->dev->changeLink(bits); }});
                    break;
                }
                case 8: {
                    const int n = pick(5, 60);
                    // The burst gets a seed of its own, drawn now. Drawing from the schedule's
                    // generator when the event runs would tie the values to the order of execution
                    // and to whether the device was plugged.
                    const int seed = pick(0, 1 << 20);
                    events.push_back({at, QStringLiteral("burst of %1 volume/sound-mode notifications on %2").arg(n).arg(who),
                                      [s, n, seed] {
                                          if (!s->dev->plugged()) return;
                                          std::mt19937 r(static_cast<unsigned>(seed));
                                          for (int k = 0; k < n; ++k) {
                                              // Each third notification is a sound mode from 0 to
                                              // 5, the others a volume from 0 to 39. A burst of 5
                                              // has four volumes and one sound mode, at k = 2.
                                              if (k % 3 == 2) s->dev->changeSoundMode(static_cast<int>(r() % 6));
                                              else s->dev->changeVolume(static_cast<int>(r() % 40));
                                          }
                                      }});
                    break;
                }
                case 9: {
                    events.push_back({at, QStringLiteral("select %1").arg(who), [this, who] {
                                          // Before discovery has registered the device there is
                                          // nothing to select, so the event has no effect.
                                          if (registry.has(who)) vm->selectCorvane(who);
                                      }});
                    break;
                }
                case 10: {
                    const int n = pick(1, 2);
                    events.push_back({at, QStringLiteral("fail the next %1 write(s) to %2").arg(n).arg(who),
                                      [s, n] { s->dev->failWrites(n); }});
                    break;
                }
                case 11: {
                    const int n = pick(1, 2);
                    events.push_back({at, QStringLiteral("lose the next %1 volume/sound-mode acknowledgement(s) of %2").arg(n).arg(who),
                                      [s, n] { s->dropAcks += n; }});
                    break;
                }
                case 12: {
                    // On screen, when the device is the one selected: a newer value for a lost acknowledgement.
                    const bool volume = pick(0, 2) != 0;
                    const int value = volume ? pick(0, 39) : pick(0, 5);
                    events.push_back({at, QStringLiteral("set %1 %2 on screen, if %3 is selected").arg(volume ? "volume" : "sound mode").arg(value).arg(who),
                                      [this, who, volume, value] {
                                          const auto state = vm->state();
                                          // The actions work on the selected device, so the event
                                          // is skipped when another one is on screen or this one
                                          // has no session. A sound mode the state does not offer
                                          // gives null and is skipped too.
                                          if (!state || state->uuid != who || !state->corvaneDevice) return;
                                          if (volume) vm->actions().setVolume(value);
                                          else if (auto mode = state->getSoundMode(value)) vm->actions().setSoundMode(mode);
                                      }});
                    break;
                }
                default: {
                    const int n = pick(1, 63);
                    const int seed = pick(0, 1 << 20);
                    events.push_back({at, QStringLiteral("a report of %1 bytes from %2").arg(n).arg(who), [s, n, seed] {
                                          if (!s->dev->plugged()) return;
                                          std::mt19937 r(static_cast<unsigned>(seed));
                                          // A volume notification's start, then what the report holds.
                                          std::vector<uint8_t> bytes{0, 0, 2, 0x42};
                                          // Cuts or extends the start to n bytes. With n = 2 only
                                          // the two zeros remain and the loop below does not run;
                                          // with n = 10 the four start bytes are followed by six
                                          // random ones.
                                          bytes.resize(static_cast<size_t>(n));
                                          for (size_t k = 4; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(r());
                                          s->dev->sendRaw(std::move(bytes));
                                      }});
                    break;
                }
            }
        }
        // Stable, so events with the same time keep the order in which they were drawn and a
        // replay runs them alike.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
        return events;
    }

    // Advances in steps of 10 ms, so timers fire close to their time, and rounds up: 1234 ms
    // becomes 1240. Zero or less does nothing.
    void run(Millis total) {
        for (Millis t{0}; t < total; t += Millis(10)) clock->advance(Millis(10));
    }

    // Every device shown as it truly is; the first fault found, or empty.
    QStringList violations() {
        // Faults of all devices are gathered, so one report can name several. The comparison has
        // two legs: the screen against the record for the selected device, then the record against
        // the device itself.
        QStringList out;
        const auto state = vm->state();
        if (state && state->underUsbBusReset) out << QStringLiteral("the selected device %1 still shows the bus-reset layer").arg(state->uuid);
        // Asked of the manager as a whole, so an episode left open is found even if it belongs to
        // a device that has no record.
        if (manager.busResets().anyActive()) out << QStringLiteral("a bus-reset episode is still open");
        for (const auto& s : sims) {
            const auto record = registry.has(s.uuid) ? registry.get(s.uuid) : nullptr;
            const bool selected = state && state->uuid == s.uuid;
            if (selected && record &&
                (state->transmitterConnectionState != record->transmitterConnectionState ||
                 state->neckspeakerConnected != record->neckspeakerConnected || state->volume != record->volume))
                out << QStringLiteral("%1: the screen shows another state than its record").arg(s.uuid);
            // A device without a record is a fault only if it is plugged in.
            if (!record) {
                if (s.dev->plugged()) out << QStringLiteral("%1: plugged but never registered").arg(s.uuid);
                continue;
            }
            if (record->underUsbBusReset) out << QStringLiteral("%1: record still in a bus reset").arg(s.uuid);
            if (vm->connectionCheck().checks().count(s.uuid))
                out << QStringLiteral("%1: its connection check is still open").arg(s.uuid);
            // For an absent device only the connection state is compared; its last volume, sound
            // mode and presets may differ from the record.
            if (!s.dev->plugged()) {
                if (record->transmitterConnectionState != QorConnectionState::disconnected)
                    out << QStringLiteral("%1: absent but shown %2").arg(s.uuid, enumName(record->transmitterConnectionState));
                continue;
            }
            // Either of the two lowest link bits counts as a connected neck speaker: link 1 gives
            // true, link 0 gives false.
            const bool linked = (s.dev->linkBits() & 0x03) != 0;
            if (record->transmitterConnectionState != QorConnectionState::ready)
                out << QStringLiteral("%1: plugged but shown %2").arg(s.uuid, enumName(record->transmitterConnectionState));
            if (record->neckspeakerConnected != linked)
                out << QStringLiteral("%1: neck speaker shown %2, device says %3").arg(s.uuid).arg(record->neckspeakerConnected).arg(linked);
            // Index 4 of the device's state is the volume and index 6 the sound mode, here and in
            // the scenarios.
            if (record->volume != s.dev->stateAt(4))
                out << QStringLiteral("%1: volume shown %2, device has %3").arg(s.uuid).arg(record->volume).arg(s.dev->stateAt(4));
            // A record that has no sound mode yet is not counted as a fault here.
            if (record->soundMode && record->soundMode->value != s.dev->stateAt(6))
                out << QStringLiteral("%1: sound mode shown %2, device has %3").arg(s.uuid).arg(record->soundMode->value).arg(s.dev->stateAt(6));
            // Only presets that both sides have are compared; a difference in their number is not
            // reported.
            for (size_t p = 0; p < record->customEq.size() && p < s.dev->presetNames.size(); ++p)
                if (record->customEq[p]->name != s.dev->presetNames[p])
                    out << QStringLiteral("%1: preset %2 named \"%3\", device has \"%4\"").arg(s.uuid).arg(p).arg(record->customEq[p]->name, s.dev->presetNames[p]);
            const auto session = record->corvaneDevice;
            if (!session || session->isClosed()) {
                out << QStringLiteral("%1: plugged but its record has no open session").arg(s.uuid);
                continue;
            }
            // Completion is required only with a linked neck speaker; a transmitter plugged in
            // without one may end with an unfinished sequence.
            if (linked && !session->initialized()) out << QStringLiteral("%1: sequence not completed").arg(s.uuid);
            // Waiting for a reply is allowed even after the quiet span, but only with a deadline,
            // since otherwise nothing would end the wait if the reply is lost.
            for (int code : session->responseWaitingQueue)
                if (!session->replyHasDeadline(code))
                    out << QStringLiteral("%1: reply %2 awaited without a deadline").arg(s.uuid).arg(code, 2, 16, QLatin1Char('0'));
        }
        return out;
    }

    // Runs one seed; empty when the property holds, else the report (seed, schedule, faults).
    QString runSeed(unsigned seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Shuffling the indices and taking the first n gives a random choice without repeats.
        std::vector<size_t> order(candidates().size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        const int n = pick(1, 3);
        sims.clear();
        // Needed before the first emplace_back: growth would move the elements and leave the
        // filters and events pointing at freed memory.
        sims.reserve(static_cast<size_t>(n));
        QStringList plan;
        std::vector<Millis> plugAt;
        for (int i = 0; i < n; ++i) {
            const Candidate& c = candidates()[order[static_cast<size_t>(i)]];
            const QString path = QStringLiteral("/dev/hidraw%1").arg(i + 1);
            sims.emplace_back(c.uuid, VirtualTransmitter::create(c.profile, path, c.serial));
            plugAt.push_back(Millis(i == 0 ? 0 : pick(0, 6000)));
            plan << QStringLiteral("device %1 plugged at %2 ms").arg(c.uuid).arg(plugAt.back().count());
        }
        // Done once all devices are in place and before any is plugged in, so the faults can hit
        // the very first frames.
        for (auto& s : sims) installFaults(s);
        std::vector<Event> events;
        for (size_t i = 0; i < sims.size(); ++i) {
            Sim* s = &sims[i];
            // Added ahead of the schedule's events, so with the stable sort below the first device
            // is plugged in before any random event that also falls at 0 ms.
            events.push_back({plugAt[i], QString(), [this, s] { plug(*s); }});
        }
        const Millis span(pick(8000, 30000));
        for (auto& e : makeSchedule(rng, span)) {
            plan << QStringLiteral("@%1 ms: %2").arg(e.at.count()).arg(e.text);
            events.push_back(std::move(e));
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });

        monitor->start();
        const Millis start = clock->now();
        for (auto& e : events) {
            // Measured from the clock, so the rounding in run() does not add up. With events at
            // 1003 and 1007 ms the first runs at 1010; the second then has a negative wait and
            // runs at once.
            const Millis wait = start + e.at - clock->now();
            if (wait.count() > 0) run(wait);
            e.run();
        }
        // The schedule ends: no fault from here on (held frames still arrive), then a quiet span long enough for
        // every episode, check and repeated request to end.
        run(Millis(1000));
        // Unspent faults are cleared, or one could strike during the quiet span. Timers already
        // started go on: a device reset by the last event returns after at most 20.6 s, which
        // leaves about 25 s of the 46 s for its recovery.
        for (auto& s : sims) {
            s.dropReplies = 0;
            s.delayNext = Millis(0);
            s.duplicateNext = 0;
            s.dropAcks = 0;
            s.dev->failWrites(0);
        }
        run(Millis(45000));
        const QStringList bad = violations();
        if (bad.isEmpty()) return QString();
        // The seed fills both places marked %1. Schedule and faults go in through a single arg()
        // call, so a percent sign in the first text cannot be taken for the place of the second.
        return QStringLiteral("seed %1 (replay: CORVANE_PROPERTY_SEED=%1)\nschedule:\n  %2\nfound:\n  %3")
            .arg(seed)
            .arg(plan.join(QStringLiteral("\n  ")), bad.join(QStringLiteral("\n  ")));
    }

    // Declared before the receivers it is built with, so by default it would be destroyed after
    // them; TearDown() resets it while they still exist.
    std::unique_ptr<UsbHidDeviceMonitor> monitor;
    UsbHidReceiverRepository receivers;
    std::vector<Sim> sims;
};

namespace {
// One test per seed: a fresh fixture (view-model, registry, discovery, devices) for each.
std::vector<unsigned> seedsToRun() {
    // A single seed takes precedence over the other two variables. Text that is not a number reads
    // as 0.
    if (const char* one = std::getenv("CORVANE_PROPERTY_SEED")) return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    unsigned first = 1, count = 24;  // the fixed set run by the test suite
    // A count of 3 with a first seed of 100 gives 100, 101 and 102; without a first seed the run
    // starts at 1.
    if (const char* c = std::getenv("CORVANE_PROPERTY_SEEDS")) count = static_cast<unsigned>(std::strtoul(c, nullptr, 10));
    if (const char* f = std::getenv("CORVANE_PROPERTY_FIRST")) first = static_cast<unsigned>(std::strtoul(f, nullptr, 10));
    std::vector<unsigned> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

}  // namespace

// Joins the fixture with the seed as parameter, so each seed is a test of its own that can be
// filtered and reported separately.
class EveryDeviceShownAsItIs : public ConnectionProperty, public ::testing::WithParamInterface<unsigned> {};

TEST_P(EveryDeviceShownAsItIs, AfterARandomSchedule) {
    const QString report = runSeed(GetParam());
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryDeviceShownAsItIs, ::testing::ValuesIn(seedsToRun()));

// The three scenarios of the field reports, as fixed schedules.
class ConnectionScenarios : public ConnectionProperty {
protected:
    // Only creates the device: the caller plugs it in, and no fault filter is installed, so
    // scenarios use the device's own faults. The returned reference stays valid only if sims was
    // reserved for all devices beforehand.
    Sim& add(Profile p, const QString& path, const QString& serial, const QString& uuid) {
        sims.emplace_back(uuid, VirtualTransmitter::create(p, path, serial));
        return sims.back();
    }
};

TEST_F(ConnectionScenarios, OneLostReplyDuringTheSequence) {
    // Each code gets a fresh device at the same path, where plug() puts it in place of the
    // previous one. The monitor is started once and keeps running through all rounds.
    for (int code : {0x37, 0x49, 0x21, 0x15, 0x13}) {
        SCOPED_TRACE(code);
        sims.clear();
        sims.reserve(1);
        auto& a = add(Profile::vrm40, QStringLiteral("/dev/hidraw1"), QStringLiteral("SN-A"), QStringLiteral("SN-A"));
        // Set before plug-in, so that the first frame with this code is the one lost.
        a.dev->dropFrames(code, 1);
        plug(a);
        if (!monitor->started()) monitor->start();
        run(Millis(16000));
        EXPECT_EQ(violations(), QStringList());
        EXPECT_EQ(vm->state()->uuid, QStringLiteral("SN-A"));
        EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::ready);
        EXPECT_TRUE(vm->state()->neckspeakerConnected);
        // The 2 s let the disconnect be handled before the next round puts another device at this
        // path.
        unplug(a);
        run(Millis(2000));
    }
}

TEST_F(ConnectionScenarios, AnotherTransmittersBusResetLeavesTheFirstsEpisodeAlone) {
    sims.reserve(2);
    auto& a = add(Profile::vrm40, QStringLiteral("/dev/hidraw1"), QStringLiteral("SN-A"), QStringLiteral("SN-A"));
    auto& b = add(Profile::vrm40, QStringLiteral("/dev/hidraw2"), QStringLiteral("SN-B"), QStringLiteral("SN-B"));
    plug(a);
    plug(b);
    monitor->start();
    run(Millis(5000));
    vm->selectCorvane(QStringLiteral("SN-A"));
    // SN-A resets and stays away; SN-B resets 5 s later and is back after a second.
    a.dev->busReset();
    run(Millis(100));
    unplug(a);
    run(Millis(4900));
    b.dev->busReset();
    run(Millis(100));
    unplug(b);
    run(Millis(1000));
    plug(b);
    // SN-A's check is due at 15 s and SN-B's at 20 s. If the second reset restarted or replaced
    // the first check, the layer would still be shown at this point.
    run(Millis(9000));  // 15.1 s after SN-A's reset
    EXPECT_FALSE(vm->state()->underUsbBusReset) << "SN-A's layer ends with its own 15-s check";
    EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_EQ(registry.get(QStringLiteral("SN-B"))->transmitterConnectionState, QorConnectionState::ready);
    run(Millis(20000));
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(ConnectionScenarios, AnOlderCheckOfOneDeviceDoesNotEndAnothersEpisode) {
    sims.reserve(2);
    auto& c = add(Profile::vrm20, QStringLiteral("/dev/hidraw1"), QString(), QStringLiteral("UUID-Halvetra TK-VRM20"));
    auto& a = add(Profile::vrm40, QStringLiteral("/dev/hidraw2"), QStringLiteral("SN-A"), QStringLiteral("SN-A"));
    plug(c);
    plug(a);
    monitor->start();
    run(Millis(5000));
    vm->selectCorvane(c.uuid);
    // SN-C resets and is back within 3 s; SN-A resets 2 s later and stays away for 30 s.
    c.dev->busReset();
    run(Millis(100));
    unplug(c);
    run(Millis(1900));
    a.dev->busReset();
    run(Millis(100));
    unplug(a);
    run(Millis(900));
    plug(c);
    // Counted from the first reset this is 17 s: SN-C's check was due at 15 s, after its return at
    // 3 s, while SN-A's episode began at 2 s.
    run(Millis(14000));  // past SN-C's 15-s check
    EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::ready) << "SN-C is plugged and answering";
    EXPECT_TRUE(vm->state()->neckspeakerConnected);
    run(Millis(2000));  // past SN-A's own check
    EXPECT_FALSE(registry.get(QStringLiteral("SN-A"))->underUsbBusReset);
    EXPECT_EQ(registry.get(QStringLiteral("SN-A"))->transmitterConnectionState, QorConnectionState::disconnected);
    run(Millis(20000));
    EXPECT_EQ(violations(), QStringList());
}

TEST_F(ConnectionScenarios, AStaleCheckDoesNotEndANewerEpisode) {
    sims.reserve(1);
    auto& a = add(Profile::vrm40, QStringLiteral("/dev/hidraw1"), QStringLiteral("SN-A"), QStringLiteral("SN-A"));
    plug(a);
    monitor->start();
    run(Millis(5000));
    // The first episode ends by the initial information a link change brings; a second opens 10 s later.
    a.dev->busReset();
    run(Millis(100));
    a.dev->changeLink(0);
    run(Millis(200));
    a.dev->changeLink(1);
    run(Millis(1000));
    EXPECT_FALSE(vm->state()->underUsbBusReset);
    // 100 + 200 + 1000 + 8700 ms puts the second reset 10 s after the first. The first check would
    // fall at 15 s, inside the second episode, whose own check is due only at 25 s.
    run(Millis(8700));
    a.dev->busReset();
    run(Millis(6000));  // 16 s after the first notification, 6 s into the second episode
    EXPECT_TRUE(vm->state()->underUsbBusReset) << "the second episode is still open";
    EXPECT_NE(vm->state()->transmitterConnectionState, QorConnectionState::disconnected);
    // Ends the second episode through the initial information, as with the first; the 20 s that
    // follow also cover the time of its check.
    a.dev->changeLink(0);
    run(Millis(200));
    a.dev->changeLink(1);
    run(Millis(20000));
    EXPECT_EQ(violations(), QStringList());
}

// The field reports on a TK-VRM20X of the Lumenfall edition: a failed write of the authentication just after
// plug-in, a newer value from the device's knob between a lost acknowledgement and its re-ask (volume and sound
// mode), and a short report followed 10 s later by a volume notification. Each ends with the device shown as it is.
TEST_F(ConnectionScenarios, WhatTheDeviceHasIsWhatIsShown) {
    struct Case {
        const char* what;
        // For faults that must exist before the first write; null where a case needs none, so it
        // is tested before the call.
        std::function<void(Sim&)> beforePlug;
        std::function<void(Sim&)> once;  // 5 s after plug-in
    };
    const auto uuid = QStringLiteral("UUID-Halvetra TK-VRM20X");
    const std::vector<Case> cases = {
        {"the authentication's write fails", [](Sim& s) { s.dev->failWrites(1); }, [](Sim&) {}},
        {"the knob reports a volume after a lost acknowledgement", nullptr,
         [this](Sim& s) {
             // The screen sets 7, its acknowledgement is lost, and 1.1 s later the knob reports
             // 12. The checks below ask that screen and device agree, not which of the two values
             // remains.
             s.dev->dropFrames(0x23, 1);
             vm->actions().setVolume(7);
             run(Millis(1100));
             s.dev->changeVolume(12);
         }},
        {"the device reports a sound mode after a lost acknowledgement", nullptr,
         [this](Sim& s) {
             s.dev->dropFrames(0x27, 1);
             // The state is dereferenced without a test here; the assertions made before this step
             // runs guarantee that it exists.
             vm->actions().setSoundMode(vm->state()->getSoundMode(3));
             run(Millis(1100));
             s.dev->changeSoundMode(1);
         }},
        {"a short report, then a volume notification", nullptr,
         [this](Sim& s) {
             // Four bytes that end with the code, so the report carries no value at all. The
             // volume notification follows only after 10 s of silence.
             s.dev->sendRaw({0, 0, 2, 0x43});
             run(Millis(10000));
             s.dev->changeVolume(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sims.clear();
        sims.reserve(1);
        auto& a = add(Profile::vrm20xLumenfall, QStringLiteral("/dev/hidraw1"), QString(), uuid);
        if (c.beforePlug) c.beforePlug(a);
        plug(a);
        if (!monitor->started()) monitor->start();
        run(Millis(5000));
        ASSERT_TRUE(vm->state());
        ASSERT_EQ(vm->state()->uuid, uuid);
        // Read before the fault, so the last case can tell that the device's sound mode has not
        // moved.
        const int mode = a.dev->stateAt(6);
        c.once(a);
        run(Millis(10000));
        EXPECT_EQ(violations(), QStringList());
        const auto shown = vm->state();
        EXPECT_EQ(shown->transmitterConnectionState, QorConnectionState::ready);
        EXPECT_EQ(shown->volume, a.dev->stateAt(4));
        // Stricter than violations(): a missing sound mode fails here as well.
        EXPECT_TRUE(shown->soundMode && shown->soundMode->value == a.dev->stateAt(6))
            << "sound mode shown " << (shown->soundMode ? shown->soundMode->value : -1) << ", device has "
            << int(a.dev->stateAt(6));
        // The case is recognised by the start of its text; rewording that text would silently skip
        // these two checks.
        if (std::string(c.what).starts_with("a short")) {
            EXPECT_EQ(a.dev->stateAt(4), 1);
            EXPECT_EQ(a.dev->stateAt(6), mode) << "no sound mode nobody set";
        }
        unplug(a);
        run(Millis(2000));
    }
}
