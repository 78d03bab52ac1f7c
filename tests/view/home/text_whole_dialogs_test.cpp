// Every dialog shows its texts whole inside its frame, and its frame inside the window, at every window size
// in both languages: with the longest preset names a device holds, and with the rename dialog's warning up.
#include <QTest>

#include "l10n/app_localizations.h"
#include "model/custom_eq.h"
#include "view/about/init_app_dialog.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/home/text_whole_fixture.h"
#include "view/phone/edit_sound_mode.h"
#include "view/phone/eq_dialog.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/edit_custom_name_dialog.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/shared/windows_speaker_setting_guidance_dialog.h"
#include "view/shell/services_with.h"

namespace {
using namespace textcheck;

// Names of 128 UTF-8 bytes at most, as the device holds them.
const QString kLongEnglish = QStringLiteral("Evening films in the living room with the rear speakers turned up");
const QString kLongJapanese = QStringLiteral("リビングで夜に映画を観るときのリアを強めた設定");
const QString kLongNames = QStringLiteral("TK-VRM20 Long preset names");

class DialogsTextWhole : public TextWholeTest {
protected:
    void SetUp() override {
        TextWholeTest::SetUp();
        // A ready record whose presets carry long names, the current mode the first custom one.
        putRecord(kLongNames, [](CorvaneModel& m) {
            m.model = Model::tkvrm20;
            m.customEq = CustomEq::defaults(m);
            const QString names[] = {kLongEnglish, kLongJapanese, kLongEnglish + QStringLiteral(" again")};
            for (size_t i = 0; i < m.customEq.size(); ++i) {
                auto p = std::make_shared<CustomEq>(*m.customEq[i]);
                p->name = names[i];
                m.customEq[i] = p;
            }
            m.soundMode = m.getSoundMode(6);
        });
        settle();
    }
};

TEST_P(DialogsTextWhole, EveryDialogShowsItsTextsWhole) {
    open();
    const PageServices s = services();
    const ControlContext c = controlOf(s);
    const AppLocalizations& t = AppLocalizations::of();
    visitDialog(QStringLiteral("init app"), [] { return new InitAppDialog; });
    visitDialog(QStringLiteral("end app"), [] { return new EndAppDialog; });
    visitDialog(QStringLiteral("simple"), [&] { return new MySimpleDialog(t.micTestUnableToStartTitle(), t.micTestNoMicrophone()); });
    visitDialog(QStringLiteral("power off"), [&] { return new ConfirmPowerOffDialog(c); });
    visitDialog(QStringLiteral("window close"), [] { return new OnWindowCloseDialog; });
    visitDialog(QStringLiteral("combine"), [&] { return new ConfirmToCombineFrontRearDialog(c); });
    visitDialog(QStringLiteral("mic test selector"), [&] { return new MicTestSelectorChangeDialog(c, QStringLiteral("HDMI")); });
    visitDialog(QStringLiteral("bluetooth"), [&] { return new BluetoothClassicNotConnectedDialog(t.micTestBluetoothToRecord()); });
    visitDialog(QStringLiteral("playback device"), [&] { return new WindowsSpeakerSettingGuidanceDialog(c); });
    visitDialog(QStringLiteral("custom registration"), [&] { return new CustomDialog(c); });
    visitDialog(QStringLiteral("rename"), [] { return new EditCustomNameDialog(kLongEnglish); });
    // The warning, after a character that would make the name too long.
    EditCustomNameDialog* rename = nullptr;
    app->navigator()->showDialog([&] { return rename = new EditCustomNameDialog(QString(128, QLatin1Char('a'))); }, {}, false);
    settle();
    ASSERT_NE(rename, nullptr);
    QTest::keyClick(rename->field(), Qt::Key_B);
    settle();
    EXPECT_TRUE(rename->warning()->isVisible());
    expectWhole(QStringLiteral("rename, name too long"), rename);
    app->navigator()->pop();
    settle();
    if (phone()) {
        visitDialog(QStringLiteral("sound mode editor"), [&] { return new EditSoundMode(c, s.primaryColor); });
        visitDialog(QStringLiteral("equaliser"), [&] { return new EqDialog(c, s.primaryColor); });
    }
    expectNoFault();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogsTextWhole, ::testing::ValuesIn(everySize()), nameOf);
}  // namespace
