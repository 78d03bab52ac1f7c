#pragma once
// What each product is called and where its pages are, by model and edition: one entry per product, read by
// every place that names a product (the settings' product information, the diagnostic rows, the microphone test,
// the firmware update, the device's own name, the help links), so a new edition is one entry here.
#include <QString>
#include <QStringView>

#include <span>

#include "model/model_enums.h"

struct ProductIdentity {
    Model model;
    Region region;
    QStringView modelNumber;      // "TK-VRM20X-LM": the settings, the diagnostic page, the firmware update
    QStringView shortName;        // "TK-VRM20XLM": the diagnostic page's published-firmware rows
    QStringView usbName;          // "TK-VRM20X-LM(USB)": the device's name while it is connected over USB
    QStringView neckSpeakerName;  // "TK-VRMX0X": the neck speaker the transmitter is sold with
    QStringView chatInput;        // "Halvetra TK-VRM20X (Chat)": the system's audio input of the USB chat channel
    // The support site's pages, Japanese and English: the manual (help, reset instructions) and the firmware.
    QStringView manualPageJa, manualPageEn;
    QStringView firmwarePageJa, firmwarePageEn;

    QStringView manualPage(bool japanese) const { return japanese ? manualPageJa : manualPageEn; }
    QStringView firmwarePage(bool japanese) const { return japanese ? firmwarePageJa : firmwarePageEn; }
    // The model text a firmware download's information names ("tk-vrm20x-lm").
    QString firmwareModelText() const { return modelNumber.toString().toLower(); }
};

// Every product, the model's own (common) entry first.
std::span<const ProductIdentity> productIdentities();
// The product of a model and edition; nullptr when the model has no such edition.
const ProductIdentity* findProductIdentity(Model model, Region region);
// The product of a model and edition, else the model's own entry.
const ProductIdentity& productIdentity(Model model, Region region = Region::common);
