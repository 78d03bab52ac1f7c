// The exact user texts of both languages: punctuation, spacing, line breaks and full-width characters.
#include <functional>

#include <gtest/gtest.h>

#include "l10n/app_localizations.h"

namespace {

// One row holds a single text call and its expected result in each language. The call takes the
// text set as its argument, so the same lambda runs against English and Japanese and a row cannot
// compare two different accessors by mistake.
struct TextCase {
    const char* label;
    std::function<QString(const AppLocalizations&)> text;
    const char* en;
    const char* ja;
};

// A name with a blank and a full-width character, so joining shows where the separators go.
const QString kName = QStringLiteral("Desk Ａ");

// The expected strings are narrow literals in UTF-8, so they are decoded with fromUtf8 before the
// comparison; a Latin-1 reading would break the Japanese and the full-width letter. Failures from
// every table are reported at the two lines in this loop, so the label and language in the message
// are what identify the row.
void expectTable(const std::vector<TextCase>& cases) {
    const AppLocalizations& en = appLocalizationsFor(QStringLiteral("en"));
    const AppLocalizations& ja = appLocalizationsFor(QStringLiteral("ja"));
    for (const auto& c : cases) {
        EXPECT_EQ(c.text(en), QString::fromUtf8(c.en)) << c.label << " (en)";
        EXPECT_EQ(c.text(ja), QString::fromUtf8(c.ja)) << c.label << " (ja)";
    }
}

// The device name comes first and is joined by " : " in both languages, so kName and "connected"
// give "Desk Ａ : connected". The blank and the full-width letter inside the name must come through
// unchanged. The Japanese connecting text ends in three full-width stops, not in the three dots of
// the English one.
TEST(Texts, DeviceMessageBars) {
    expectTable({
        {"connected", [](const AppLocalizations& t) { return t.snackBarConnected(kName); }, "Desk Ａ : connected",
         "Desk Ａ : 接続しました。"},
        {"connecting", [](const AppLocalizations& t) { return t.snackBarConnecting(kName); },
         "Desk Ａ : connecting...", "Desk Ａ : 接続しています。。。"},
        {"connecting, no name", [](const AppLocalizations& t) { return t.snackBarConnectingNoName(); }, "connecting...",
         "接続しています。。。"},
        {"disconnected", [](const AppLocalizations& t) { return t.snackBarDisconnected(kName); },
         "Desk Ａ : The connection with the transmitter has been lost.", "Desk Ａ : 送信機との接続が切断されました。"},
        {"neck speaker disconnected", [](const AppLocalizations& t) { return t.snackBarNeckspeakerDisconnected(kName); },
         "Desk Ａ : The connection to the wireless neck speaker has been lost.",
         "Desk Ａ : ワイヤレスネックスピーカーとの接続が切断されました。"},
        {"neck speaker not connected",
         [](const AppLocalizations& t) { return t.snackBarNeckspeakerNotConnected(kName); },
         "Desk Ａ : Could not find the wireless neck speaker.", "Desk Ａ : ワイヤレスネックスピーカーが見つかりませんでした。"},
        // An empty name leaves the separator standing, with its leading blank.
        {"disconnected, empty name", [](const AppLocalizations& t) { return t.snackBarDisconnected(QString()); },
         " : The connection with the transmitter has been lost.", " : 送信機との接続が切断されました。"},
        {"diagnostic saved", [](const AppLocalizations& t) { return t.snackBarDiagnosticSaved(); },
         "Log download completed.", "ログのダウンロードが完了しました。"},
        {"switching button", [](const AppLocalizations& t) { return t.snackBarSwitchingDevices(); }, "Switching devices",
         "機器を切り替える"},
    });
}

// The sound mode's name goes between plain half-width brackets in both languages, and an empty
// name leaves "()" standing. The blank line between the two sentences is part of the text.
// Neighbouring literals are joined by the compiler, so "register the " needs its closing blank.
TEST(Texts, Dialogs) {
    expectTable({
        {"ok", [](const AppLocalizations& t) { return t.dialogOk(); }, "OK", "OK"},
        {"title", [](const AppLocalizations& t) { return t.customRegistrationTitle(); }, "Custom Registration",
         "カスタム登録"},
        {"message", [](const AppLocalizations& t) { return t.customRegistrationMessage(QStringLiteral("Game")); },
         "Register the currently selected sound mode (Game) to custom.\n\nPlease select the name to register the "
         "customization.",
         "現在選択中のサウンドモード(Game)をカスタム登録します。\n\n登録先のカスタム名を選択してください。"},
        {"message, no name", [](const AppLocalizations& t) { return t.customRegistrationMessage(QString()); },
         "Register the currently selected sound mode () to custom.\n\nPlease select the name to register the "
         "customization.",
         "現在選択中のサウンドモード()をカスタム登録します。\n\n登録先のカスタム名を選択してください。"},
        {"register", [](const AppLocalizations& t) { return t.customRegistrationRegister(); }, "Register", "登録"},
        {"cancel", [](const AppLocalizations& t) { return t.customRegistrationCancel(); }, "Cancel", "キャンセル"},
    });
}

// Line breaks and the blanks around them are compared as they stand, and they fall in different
// places in the two languages: the English path to the setting sits between two breaks, while the
// Japanese hint for running animation opens with the path. The last-line hint carries its own
// leading break in both languages.
TEST(Texts, MascotHintsAndMessage) {
    expectTable({
        {"hint, animation on", [](const AppLocalizations& t) { return t.pombitHintAnimationOn(); },
         "You can set animation to still image display or hide Pombit with \nSetting>About this app\n.",
         "設定>このアプリについて\nでアニメーションを静止画表示にしたり、ポンビットを非表示にできます。"},
        {"hint, animation off", [](const AppLocalizations& t) { return t.pombitHintAnimationOff(); },
         "Animation is OFF. You can turn animation ON with \n  Setting>About this app>Pombit animation\n.",
         "アニメーションがOFFになっています。\n  設定>このアプリについて>ポンビットのアニメーション\nでアニメーションをONにできます。"},
        {"hint, last line", [](const AppLocalizations& t) { return t.pombitHintClickToSettings(); },
         "\nClick Pombit to switch to the settings screen.", "\nポンビットをクリックすると設定画面に切り替わります。"},
        {"hidden message", [](const AppLocalizations& t) { return t.pombitHiddenMessage(); },
         "To display Pombit, please turn on 'Show Pombit'.", "ポンビットを表示するには、「ポンビットの表示」をONにしてください。"},
    });
}

}  // namespace
