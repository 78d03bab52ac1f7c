// Every dialog shows its texts whole inside its frame, and its frame inside the window, at every window size
// in both languages, in the normal look and in each edition's (their fonts are wider): with the longest preset names a device holds (one with no break opportunity), and with
// the rename dialog's warning up; the control page's open drop-down menus with those names.
#include <QMenu>
#include <QTest>

#include "l10n/app_localizations.h"
#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "view/about/init_app_dialog.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/home/text_whole_fixture.h"
#include "view/phone/edit_sound_mode.h"
#include "view/phone/eq_dialog.h"
#include "view/phone/select_sound_mode_menu.h"
#include "view/shared/device_select_dropdown_button_menu.h"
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
// A name with no break opportunity: the message holding it cannot wrap inside it.
const QString kUnbroken = QString(32, QLatin1Char('W'));
const QString kLongNames = QStringLiteral("TK-VRM20 Long preset names");

class DialogsTextWhole : public TextWholeTest {
protected:
    void SetUp() override {
        TextWholeTest::SetUp();
        putLongNames(6);
    }
    // A ready record whose presets carry long names, the current mode the given one.
    void putLongNames(int currentMode) {
        const Region edition = GetParam().edition;
        putRecord(kLongNames, [currentMode, edition](CorvaneModel& m) {
            // The edition's fonts and colours come with a TK-VRM20X of that edition.
            m.model = edition == Region::common ? Model::tkvrm20 : Model::tkvrm20x;
            m.region = edition;
            m.customEq = CustomEq::defaults(m);
            const QString names[] = {kLongEnglish, kLongJapanese, kUnbroken};
            for (size_t i = 0; i < m.customEq.size(); ++i) {
                auto p = std::make_shared<CustomEq>(*m.customEq[i]);
                p->name = names[i];
                m.customEq[i] = p;
            }
            m.soundMode = m.getSoundMode(currentMode);
            m.soundModeOrder.clear();
            for (const auto& mode : SoundModeFactory::createFor(m.model, m.region))
                m.soundModeOrder.push_back(mode->value);
        });
        settle();
    }
    // Each drop-down of the control page opened by a click, its menu checked with the window, and closed.
    template <class DropDown>
    void visitMenus(const QString& what) {
        int opened = 0;
        for (DropDown* d : app->findChildren<DropDown*>()) {
            if (!d->isVisible() || d->visibleRegion().isEmpty()) continue;
            click(d);
            settle();
            QMenu* m = d->menu();
            ASSERT_TRUE(m && m->isVisible()) << what.toStdString();
            expectWhole(what);
            ++opened;
            m->hide();
            settle();
        }
        EXPECT_GT(opened, 0) << what.toStdString();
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
    putLongNames(8);
    visitDialog(QStringLiteral("custom registration, unbroken name"), [&] { return new CustomDialog(c); });
    putLongNames(6);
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
    visitMenus<DeviceSelectDropdownButtonMenu>(QStringLiteral("device menu"));
    if (phone()) {
        visitMenus<SelectSoundModeMenu>(QStringLiteral("sound mode menu"));
        visitDialog(QStringLiteral("sound mode editor"), [&] { return new EditSoundMode(c, s.primaryColor); });
        visitDialog(QStringLiteral("equaliser"), [&] { return new EqDialog(c, s.primaryColor); });
    }
    expectNoFault();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogsTextWhole, ::testing::ValuesIn(inEveryEdition(everySize())), nameOf);
}  // namespace
