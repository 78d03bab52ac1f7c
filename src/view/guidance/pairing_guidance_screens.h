#pragma once
// Pairing a second neck speaker with a speaker system. On a desktop: the top page, the neck speaker attached
// by USB ("Start pairing" sends 3 to it), the transmitter (Next sends 1 to the selected transmitter and waits
// up to 31 s for one more linked neck speaker), the transmitter choice, the manual steps of the TK-VRM20
// family and the result. Phone platforms take a start page, a neck-speaker page with blinking lamp pictures
// and a list of transmitters. Every step replaces the one before; any pop leaves the guidance.
#include <memory>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "model/managers/corvane_protocol_listener.h"
#include "platform/scheduler.h"
#include "view/guidance/guidance_page.h"
#include "view/guidance/usb_neck_speaker_source.h"
#include "view/util/control_context.h"

class CorvaneListManager;
class CorvaneManager;
class FirmwareUpdateService;
class GlobalStateManager;

class QRadioButton;
#include <QScrollArea>

class PairingGuidanceTopScreen : public GuidancePage {
    Q_OBJECT
public:
    // storedFlags: the guidance is marked open there.
    PairingGuidanceTopScreen(StateHolders& state, GlobalStateManager& storedFlags, QWidget* parent = nullptr);

    struct ProductRow {
        QString name;
        QString label;
        QString address;  // empty: the row does nothing
    };
    // The rows shown in the language of a locale name.
    static std::vector<ProductRow> productRows(const QString& locale);
    // A row's press: opens its address when there is one; a failure is logged.
    static void pressRow(const ProductRow& row);

protected:
    GuidanceBaseScreenFields build() override;
};

// "/home/pairing_guidance/first": the neck speaker on USB on desktop platforms, the phone start page otherwise.
class PairingGuidanceFirstScreen : public QWidget {
    Q_OBJECT
public:
    // firmware: the update state the desktop page reads the neck speaker on USB from.
    PairingGuidanceFirstScreen(StateHolders& state, FirmwareUpdateService& firmware, QWidget* parent = nullptr);
    QWidget* content() const { return _content; }

private:
    QWidget* _content;
};

class PairingGuidanceNeckSpeakerWindowsScreen : public GuidancePage {
    Q_OBJECT
public:
    static constexpr double scrollTarget = 500;
    static constexpr Millis scrollDuration{1000};

    PairingGuidanceNeckSpeakerWindowsScreen(StateHolders& state, FirmwareUpdateService& firmware,
                                            QWidget* parent = nullptr);
    bool pairingStarted() const { return _pairingStarted; }
    ScrollController* scrollController() const { return _scrollController; }
    ElevatedButton* startButton() const { return _startButton; }
    void startPairing();
    void goBack();
    void next();

protected:
    GuidanceBaseScreenFields build() override;

private:
    // The neck speaker on USB with a record; S and the record.
    UsbNeckSpeaker neckSpeaker() const;
    void _animateScroll();

    // The firmware update state's view of the neck speaker, followed unless a test installed a source.
    std::unique_ptr<UsbNeckSpeakerSource> _firmwareStateSource;
    ScrollController* _scrollController;
    bool _pairingStarted = false;
    QPointer<ElevatedButton> _startButton;
};

class PairingGuidanceTransmitter : public GuidancePage, public CorvaneProtocolListener {
    Q_OBJECT
public:
    static constexpr Millis tick{1000};
    static constexpr int firstLookingTick = 7;
    static constexpr int lastTick = 31;

    // registry: the selected and the known devices; manager: the device events it listens to.
    PairingGuidanceTransmitter(const ControlContext& services, CorvaneListManager& registry, CorvaneManager& manager,
                               QWidget* parent = nullptr);
    ~PairingGuidanceTransmitter() override;

    QString selectedUuid;
    bool isWaiting() const { return _wait.isActive(); }
    int count() const { return _count; }
    void next();
    // The phone list's choice.
    void _onChanged(const QString& uuid);
    QScrollArea* transmitterList() const { return _list; }

protected:
    GuidanceBaseScreenFields build() override;

private:
    void onTick();
    CorvaneModelPtr _builtWith;
    TimerHandle _wait;
    int _count = 0;
    int _baseline = 0;
    QPointer<QScrollArea> _list;
    QObject* _waitContext;
    QorControlViewModel& _vm;
    CorvaneListManager& _registry;
    CorvaneManager& _manager;
};

class PairingGuidanceSelectTransmitter : public GuidancePage {
    Q_OBJECT
public:
    explicit PairingGuidanceSelectTransmitter(StateHolders& state, QWidget* parent = nullptr);

protected:
    GuidanceBaseScreenFields build() override;
};

class PairingGuidanceTransmitterBle : public GuidancePage {
    Q_OBJECT
public:
    explicit PairingGuidanceTransmitterBle(StateHolders& state, QWidget* parent = nullptr);
    ScrollGate* gate() const { return _gate; }

protected:
    GuidanceBaseScreenFields build() override;

private:
    ScrollGate* _gate;
};

class PairingGuidancePairingResult : public GuidancePage {
    Q_OBJECT
public:
    PairingGuidancePairingResult(const ControlContext& services, bool success, QWidget* parent = nullptr);
    bool success() const { return _success; }
    // The reset instructions of a model in a language.
    static QString resetInstructionsAddress(Model model, const QString& languageCode);
    void openResetInstructions();

protected:
    GuidanceBaseScreenFields build() override;

private:
    QorControlViewModel& _vm;
    bool _success;
};

// Phone platforms.
class PairingGuidanceAndroidTop : public GuidancePage {
    Q_OBJECT
public:
    explicit PairingGuidanceAndroidTop(StateHolders& state, QWidget* parent = nullptr);

protected:
    GuidanceBaseScreenFields build() override;
};

class PairingGuidanceNeckSpeakerScreen : public GuidancePage {
    Q_OBJECT
public:
    static constexpr Millis lampPeriod{200};
    static constexpr bool _blinkPattern[9] = {true, false, true, false, false, false, false, false, false};

    explicit PairingGuidanceNeckSpeakerScreen(StateHolders& state, QWidget* parent = nullptr);
    ~PairingGuidanceNeckSpeakerScreen() override;
    bool lampOn() const { return _lampOn; }
    bool patternLampOn() const { return _patternLampOn; }
    int patternIndex() const { return _patternIndex; }
    ScrollGate* gate() const { return _gate; }

protected:
    GuidanceBaseScreenFields build() override;

private:
    ScrollGate* _gate;
    TimerHandle _lampTimer;
    bool _lampOn = false;
    bool _patternLampOn = false;
    int _patternIndex = 0;
};

// A centred circular activity indicator.
class CircularSpinner : public QWidget {
    Q_OBJECT
public:
    explicit CircularSpinner(QWidget* parent = nullptr);
    ~CircularSpinner() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TimerHandle _timer;
    int _angle = 0;
};
