/*
 * Pins the conversions between the model enums and their text, byte and bit forms, then the font
 * and lamp profile derived from a model and region. Expected values are written out as literals,
 * so a renamed enumerator or a changed code fails here. Decoding differs by form: unknown names
 * throw, while the out-of-range bytes tried here fall back to a value.
 */
#include <gtest/gtest.h>

#include "model/model_enums.h"
#include "model/product_identity.h"

TEST(ModelEnumsTest, NamesAndTextForms) {
    EXPECT_EQ(enumToString(Selector::hdmi), "Selector.hdmi");
    EXPECT_EQ(enumToString(Model::tkvrm20x), "Model.tkvrm20x");
    EXPECT_EQ(enumToString(QorConnectionState::ready), "QorConnectionState.ready");
    EXPECT_EQ(enumToString(ChatSelector::usbChat), "ChatSelector.usbChat");
    EXPECT_EQ(enumName(BluetoothMode::communicationQuality), "communicationQuality");
    EXPECT_EQ(enumName(NeckSpeakerLedColorProfile::vrm20xDuskmire), "vrm20xDuskmire");
    EXPECT_EQ(enumCount<QorConnectionState>(), 4);
    EXPECT_EQ(enumIndex(Model::tkvrm20x), 2);
    EXPECT_EQ(enumFromName<AudioChannel>("multi"), AudioChannel::multi);
    EXPECT_EQ(enumFromName<QorDeviceType>("neckspeaker"), QorDeviceType::neckspeaker);
    // Matching is case-sensitive: the enumerator is left, so "Left" throws rather than being
    // accepted.
    EXPECT_THROW(enumFromName<Side>("Left"), CorvaneArgumentError);
    EXPECT_THROW(enumFromName<Side>(""), CorvaneArgumentError);
}

TEST(ModelEnumsTest, DeviceValues) {
    for (auto [b, s] : std::vector<std::pair<int, Selector>>{
             {0, Selector::usb}, {1, Selector::hdmi}, {2, Selector::tv}, {3, Selector::bluetooth}, {9, Selector::usb},
             {-1, Selector::usb}}) {
        EXPECT_EQ(selectorFromByte(b), s) << b;
        // Bytes 9 and -1 both decode to usb, which encodes as 0, so the round trip holds only for
        // 0 to 3.
        if (b >= 0 && b <= 3) {
            EXPECT_EQ(selectorToByte(s), b);
        }
    }
    EXPECT_EQ(bluetoothModeFromByte(0), BluetoothMode::communicationQuality);
    EXPECT_EQ(bluetoothModeFromByte(2), BluetoothMode::audioQuality);
    EXPECT_EQ(chatSelectorToByte(ChatSelector::usbChat), 0);
    EXPECT_EQ(chatSelectorToByte(ChatSelector::bluetooth), 1);
    // none shares byte 1 with bluetooth, so encoding loses the difference: a set bit reads back as
    // bluetooth.
    EXPECT_EQ(chatSelectorToByte(ChatSelector::none), 1);
    EXPECT_EQ(chatSelectorFromBit(true), ChatSelector::bluetooth);
    EXPECT_EQ(chatSelectorFromBit(false), ChatSelector::usbChat);
    EXPECT_EQ(audioChannelFromByte(1), AudioChannel::two);
    EXPECT_EQ(audioChannelFromByte(7), AudioChannel::unknown);
}

TEST(ModelEnumsTest, EditionDerivedValues) {
    struct Case {
        Model model;
        Region region;
        FontMode font;
        NeckSpeakerLedColorProfile profile;
    };
    using P = NeckSpeakerLedColorProfile;
    // Only tkvrm20x changes with the region here. Duskmire alters both its font and its lamps,
    // lumenfall the lamps alone; tkvrm20 with duskmire still gets notoSans and normal.
    for (const Case& c : std::vector<Case>{{Model::tkvrm20x, Region::duskmire, FontMode::mixed, P::vrm20xDuskmire},
                                           {Model::tkvrm20x, Region::lumenfall, FontMode::notoSans, P::vrm20xLumenfall},
                                           {Model::tkvrm20x, Region::common, FontMode::notoSans, P::normal},
                                           {Model::tkvrm20, Region::duskmire, FontMode::notoSans, P::normal},
                                           {Model::tkvrm40, Region::lumenfall, FontMode::notoSans, P::normal}}) {
        EXPECT_EQ(fontModeFor(c.model, c.region), c.font);
        EXPECT_EQ(ledColorProfileFor(c.model, c.region), c.profile);
    }
}
