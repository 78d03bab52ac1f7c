#pragma once
// What the pairing guidance's pages share (pairing_guidance_screens.cpp and
// pairing_guidance_neck_speaker_screens.cpp): the routes a step replaces itself with and the texts' styles.
#include <QString>
#include <QWidget>

#include "view/guidance/guidance_page.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_text_styles.h"

namespace pairingGuidance {

inline QString firstRoute() { return QStringLiteral("/home/pairing_guidance/first"); }
inline QString transmitterRoute() { return QStringLiteral("/home/pairing_guidance/transmitter"); }
inline QString selectTransmitterRoute() { return QStringLiteral("/home/pairing_guidance/select_transmitter"); }
inline QString transmitterBleRoute() { return QStringLiteral("/home/pairing_guidance/transmitter_ble"); }
inline QString resultOkRoute() { return QStringLiteral("/home/pairing_guidance/result_ok"); }
inline QString resultNgRoute() { return QStringLiteral("/home/pairing_guidance/result_ng"); }
inline QString phoneNeckSpeakerRoute() { return QStringLiteral("/home/pairing_guidance/neckspeaker"); }

// The step that follows takes this one's place.
inline void replaceWith(QWidget* page, const QString& route) {
    if (auto* nav = Navigator::of(page)) nav->pushReplacementNamed(route);
}

inline TextStyle bodyStyle() { return MyTextStyles::displaySettingAddDevice(); }
inline TextStyle stepStyle() { return MyTextStyles::displayMediumClip(); }
// A step's text once the step is done.
inline TextStyle doneOr(bool done, const TextStyle& normal) { return done ? MyTextStyles::wirelessPairingGuidanceDone() : normal; }

// A step's text with its picture under it.
inline QWidget* stepContent(const QString& text, const TextStyle& style, QWidget* picture = nullptr) {
    return guidanceColumn({guidanceText(text, style), picture ? guidanceCentred(picture) : nullptr}, 8);
}

}  // namespace pairingGuidance
