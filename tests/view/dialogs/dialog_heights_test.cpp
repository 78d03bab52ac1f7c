// Every dialog shows its whole text where the window has room for it, in both languages: no inner scroll bar,
// every label as high as its text needs at its width. Only a window too low for the text makes it scroll, with
// the theme's scroll bar.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "view/about/init_app_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/edit_custom_name_dialog.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/shared/sound_mode_confirm_dialog.h"
#include "view/shared/windows_speaker_setting_guidance_dialog.h"
#include "view/shell/shell_fixture.h"
#include "view/shell/services_with.h"

namespace {

// Opens each dialog of a fixed table in a real navigator and measures its labels, scroll area and
// buttons once the layout has settled. A table entry holds a name for failure messages and a
// factory, because a dialog must be built anew after the language and the window size are set. The
// first test runs the table through roomy windows, and the second puts a single dialog into a
// window that is too low. Both drive Qt events and the fixture's fake clock by hand before
// measuring.
struct Dialog {
    const char* name;
    std::function<QWidget*(const PageServices&)> make;
};

// The table is built once, but it holds only factories, so no widget outlives its case. The
// services are passed in because some dialogs need the device control.
const std::vector<Dialog>& dialogs() {
    static const std::vector<Dialog> all{
        {"init app", [](const PageServices&) { return new InitAppDialog; }},
        {"end app", [](const PageServices&) { return new EndAppDialog; }},
        {"simple", [](const PageServices&) {
             // The texts are fetched when the factory runs, not when the table is built; otherwise
             // the first language would stick for the whole run.
             const auto& t = AppLocalizations::of();
             return new MySimpleDialog(t.aboutInitApp(), t.aboutEndAppMessage());
         }},
        {"power off", [](const PageServices& s) { return new ConfirmPowerOffDialog(controlOf(s)); }},
        {"window close", [](const PageServices&) { return new OnWindowCloseDialog; }},
        {"custom name", [](const PageServices&) { return new EditCustomNameDialog(QStringLiteral("Custom 1")); }},
        {"combine", [](const PageServices& s) { return new ConfirmToCombineFrontRearDialog(controlOf(s)); }},
        {"mic test selector",
         [](const PageServices& s) { return new MicTestSelectorChangeDialog(controlOf(s), QStringLiteral("HDMI")); }},
        {"bluetooth", [](const PageServices&) {
             return new BluetoothClassicNotConnectedDialog(AppLocalizations::of().aboutEndAppMessage());
         }},
        {"playback device", [](const PageServices& s) { return new WindowsSpeakerSettingGuidanceDialog(controlOf(s)); }},
    };
    return all;
}

class DialogHeightsTest : public ShellTest {
protected:
    void TearDown() override {
        // The tests end in Japanese, so English is put back for the ones that follow.
        localeProvider().set(QStringLiteral("en"));
        ShellTest::TearDown();
    }
};

// Each label that wraps is as high as its text at its width; each other one as its one line.
void expectWhole(QWidget* dialog) {
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        // Hidden and empty labels have no text that could be cut off, so their height says
        // nothing.
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const int need = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
        EXPECT_GE(l->height(), need) << l->text().left(40).toStdString();
    }
}

TEST_F(DialogHeightsTest, WholeWithoutScrollBarWhereTheWindowHasRoom) {
    for (const char* lang : {"en", "ja"}) {
        localeProvider().set(QString::fromLatin1(lang));
        // The 600 wide window is the hard case for wrapping: a narrower dialog needs more lines
        // and so more height.
        for (QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(1600, 1000), QSize(600, 900)}) {
            for (const Dialog& d : dialogs()) {
                // Names the language, dialog and window width in a failure, which the line number
                // alone cannot do within 80 combinations: two languages, four sizes and ten
                // dialogs.
                SCOPED_TRACE(std::string(lang) + " " + d.name + " " + std::to_string(size.width()));
                Navigator nav;
                // The shared window size has to be set before the dialog is built, since dialogs
                // choose their paddings from it at construction.
                SizeExtension::setWindowSize(QSizeF(size));
                nav.resize(size);
                nav.addNamedRoute(QStringLiteral("/home"), [] {
                    return std::make_shared<Route>(QStringLiteral("/home"), [](Route&) { return new QWidget; });
                });
                nav.pushNamed(QStringLiteral("/home"));
                nav.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
                QWidget* shown = nullptr;
                const PageServices s = services();
                // The factory runs inside the navigator, so the pointer is caught on its way
                // through.
                nav.showDialog([&] { return shown = d.make(s); });
                // Events can schedule work on the clock and that work can post new events, so a
                // single round might measure a half-finished layout.
                for (int i = 0; i < 3; ++i) {
                    QApplication::processEvents();
                    clock->runPending();
                }
                ASSERT_NE(shown, nullptr);
                // Some factories may return a widget that wraps a MyDialog. findChild() never
                // returns the object it is called on, so a dialog that is itself a MyDialog is
                // caught by the cast.
                auto* dialog = shown->findChild<MyDialog*>();
                if (!dialog) dialog = qobject_cast<MyDialog*>(shown);
                ASSERT_NE(dialog, nullptr);
                // A dialog may have no scroll area; then only its labels are checked.
                if (QScrollArea* scroll = dialog->contentScroll()) {
                    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
                    // A hidden bar alone would not prove that the text fits, so the viewport is
                    // also compared with the height the content needs at that width.
                    EXPECT_GE(scroll->viewport()->height(), scroll->widget()->heightForWidth(scroll->viewport()->width()));
                }
                expectWhole(dialog);
            }
        }
    }
}

// A window lower than the text: the content scrolls inside the dialog, title and buttons stay in view, and the
// scroll bar is the theme's (a style sheet of its own), not the platform's.
TEST_F(DialogHeightsTest, ScrollsWithTheThemesBarOnlyInALowWindow) {
    localeProvider().set(QStringLiteral("ja"));
    Navigator nav;
    SizeExtension::setWindowSize(QSizeF(600, 260));
    nav.resize(600, 260);
    nav.addNamedRoute(QStringLiteral("/home"), [] {
        return std::make_shared<Route>(QStringLiteral("/home"), [](Route&) { return new QWidget; });
    });
    nav.pushNamed(QStringLiteral("/home"));
    nav.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    MyDialog* dialog = nullptr;
    nav.showDialog([&] { return dialog = new InitAppDialog; });
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        clock->runPending();
    }
    ASSERT_NE(dialog, nullptr);
    // The dialog may not grow past the window's height of 260; the surplus has to go into the
    // scroll area.
    EXPECT_LE(dialog->height(), 260);
    QScrollBar* bar = dialog->contentScroll()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(dialog->contentScroll()->styleSheet().isEmpty() && bar->styleSheet().isEmpty());
    EXPECT_TRUE(dialog->contentScroll()->styleSheet().contains(QStringLiteral("QScrollBar")));
    EXPECT_TRUE(dialog->buttonBar()->isVisible());
    // Takes the lower edge of the buttons in the dialog's own coordinates, as being visible in
    // Qt's sense does not rule out lying outside the panel.
    EXPECT_LE(dialog->buttonBar()->mapTo(dialog, QPoint()).y() + dialog->buttonBar()->height(), dialog->height());
}

}  // namespace
