#pragma once
// Adding a device on a desktop computer: the product choice, connecting the transmitter by USB and choosing
// the playback device in the computer's sound settings. Each step replaces the one before, so the guidance
// takes one place on the navigation stack; End goes back to "/home". Phone platforms take the Bluetooth
// pages from the same top route.
#include <QWidget>

#include "model/model_enums.h"
#include "view/guidance/guidance_page.h"

// The product family the USB pages describe: set by the product choice, kept for the whole run (never
// stored), TK-VRM20 at the start.
Model& _targetModel();
// TK-VRM20 and TK-VRM20X content; anything else gets the TK-VRM40 content.
bool isVrm20Family(Model model);

// "/home/add_device/top": the product choice on desktop platforms, the Bluetooth start page on phones.
class AddDeviceTopScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddDeviceTopScreen(StateHolders& state, QWidget* parent = nullptr);
    QWidget* content() const { return _content; }

private:
    QWidget* _content;
};

class USBSelectTargetProductScreen : public QWidget {
    Q_OBJECT
public:
    explicit USBSelectTargetProductScreen(QWidget* parent = nullptr);
    // The two product buttons: TK-VRM40, then the TK-VRM20 family.
    ElevatedButton* productButton(int index) const { return index == 0 ? _first : _second; }
    void choose(Model model);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The progress bar and the product column under the title bar, in the scale of the window.
    QWidget* buildBody();

    ElevatedButton* _first = nullptr;
    ElevatedButton* _second = nullptr;
    QWidget* _body = nullptr;
};

class USBConnectGuidanceScreen : public GuidancePage {
    Q_OBJECT
public:
    explicit USBConnectGuidanceScreen(StateHolders& state, QWidget* parent = nullptr);

protected:
    GuidanceBaseScreenFields build() override;
};

class USBSpeakerSettingGuidanceScreen : public GuidancePage {
    Q_OBJECT
public:
    explicit USBSpeakerSettingGuidanceScreen(StateHolders& state, QWidget* parent = nullptr);
    // The screenshot of a family for a language code ("ja" Japanese, anything else English).
    static AssetGenImage screenshotFor(Model model, const QString& languageCode);

protected:
    GuidanceBaseScreenFields build() override;
};
