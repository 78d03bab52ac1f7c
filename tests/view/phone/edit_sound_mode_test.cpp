// The phone sound-mode editor against a virtual transmitter: drops of the first and the last of nine rows
// through the window with the order frame the transmitter received, "Custom Registration" into slot 2 of a
// preset, closing by the back arrow and by an unplugged transmitter, and the texts in both languages.
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "state/providers.h"
#include "view/common/my_tooltip.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/phone/edit_sound_mode.h"
#include "view/phone/phone_editor_fixture.h"
#include "view/shared/reorderable_list.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

class EditSoundModeTest : public PhoneEditorFixture {
protected:
    // Sets up nine modes, lets change alter the model before the editor sees it, then opens the
    // editor with page as the context of the closing callback. Gives null if another page ends up
    // on top.
    EditSoundMode* open(const std::function<void(CorvaneModel&)>& change = {}) {
        makeNineModes(change);
        showEditSoundMode(controlOf(services()), services().primaryColor, page, [this] { ++closed; });
        settle();
        return topAs<EditSoundMode>();
    }
    // Drags row from by its handle, a whole number of rows (negative: up), and drops it.
    void dragRows(EditSoundMode* editor, int from, int rows, int expectedGap) {
        // The mouse events go to the list, so the middle of the handle is mapped into the list's
        // coordinates first.
        ReorderableList* l = editor->soundModeList()->list();
        QWidget* handle = editor->soundModeList()->item(from)->dragHandle();
        const QPoint grab = handle->mapTo(l, handle->rect().center());
        const int h = SoundModeItem::rowHeight();
        press(l, grab);
        // In a helper a failed ASSERT returns from the helper alone; the calling test goes on and
        // fails at its own checks.
        ASSERT_TRUE(l->dragging());
        const int step = rows > 0 ? 1 : -1;
        // Moves one row height at a time, as a hand would, so the gap is worked out at each row on
        // the way and not just at the end.
        for (int i = 1; i <= std::abs(rows); ++i) moveTo(l, grab + QPoint(0, step * i * h));
        // Read before the release, while the drag is still running. Nine rows have ten gaps: 0 is
        // above the first row and 9 below the last.
        EXPECT_EQ(l->currentGap(), expectedGap);
        release(l, grab + QPoint(0, rows * h));
    }
    // Counts the calls of the closing callback, so a test can tell one call from two.
    int closed = 0;
};

TEST_F(EditSoundModeTest, DropsOfTheFirstAndTheLastRowSendTheMovedOrder) {
    EditSoundMode* editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->geometry(), nav.rect()) << "a page over the control page";
    ASSERT_EQ(editor->soundModeList()->rowCount(), 9);
    EXPECT_TRUE(editor->soundModeList()->item(3)->highlighted());

    // The first row to the end: reported 0 -> 9, the first id goes last.
    dragRows(editor, 0, 9, 9);
    ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 1);
    // The gap is counted with the dragged row still in its place. Taking row 0 out moves the
    // others up by one, so gap 9 becomes index 8, the last place. Inserting at 9 unchanged would
    // run one past the eight ids left.
    EXPECT_EQ(sentOrder(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeAdvancedRequest).at(0), 0x3F) << "the nine enable flags go along";
    EXPECT_EQ(current()->soundModeOrder, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(editor->soundModeList()->item(8)->modeId(), 0) << "the rows follow the record";

    // The last row to the top: reported 8 -> 0, passed on unchanged.
    dragRows(editor, 8, -8, 0);
    ASSERT_EQ(sent(EnmCommand::setSoundModeAdvancedRequest), 2);
    // Going up, gap 0 lies before the row that is taken out, so nothing shifts and the original
    // order comes back.
    EXPECT_EQ(sentOrder(), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(current()->soundMode->value, 3) << "dragging selects nothing";
    EXPECT_EQ(closed, 0);
}

TEST_F(EditSoundModeTest, DropKeepsIdsTheTableDoesNotKnow) {
    // Puts id 40 in the place of mode 4. The drop has to move the ids as they are: 40 shifts from
    // position 4 to 3 with its neighbours. An order rebuilt from the known modes would lose it.
    EditSoundMode* editor = open([](CorvaneModel& m) { m.soundModeOrder[4] = 40; });
    dragRows(editor, 0, 9, 9);
    EXPECT_EQ(sentOrder(), (std::vector<int64_t>{1, 2, 3, 40, 5, 6, 7, 8, 0}));
}

TEST_F(EditSoundModeTest, UnpluggingTheTransmitterClosesItOnce) {
    EditSoundMode* editor = open();
    ASSERT_TRUE(editor);
    // A dialog over it goes too: every route above the home route.
    click(editor->customRegistrationButton());
    ASSERT_TRUE(topAs<CustomDialog>());
    // Reported through the same events object that the view model gives out, so the editor learns
    // of the loss by the view model's own path.
    vm->events().onDisconnected(QorDeviceType::transmitter, kA);
    settle();
    EXPECT_EQ(top(), page.data()) << "back at the home route";
    EXPECT_EQ(nav.depth(), 1);
    // Two routes were closed, the dialog and the editor, but the callback belongs to the editor
    // and is called once.
    EXPECT_EQ(closed, 1);
    // The open dialog was dropped without an answer, so no registration may go out.
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);
}

TEST_F(EditSoundModeTest, BackArrowClosesAndAGoneContextIsNotCalled) {
    makeNineModes();
    showEditSoundMode(controlOf(services()), services().primaryColor, page, [this] { ++closed; });
    settle();
    auto* editor = topAs<EditSoundMode>();
    ASSERT_TRUE(editor);
    click(editor->backButton());
    EXPECT_EQ(top(), page.data());
    EXPECT_EQ(closed, 1);

    // The context is a child of the page, so it can be deleted while both the page and the editor
    // stay open.
    auto* context = new QWidget(page);
    showEditSoundMode(controlOf(services()), services().primaryColor, context, [this] { ++closed; });
    settle();
    ASSERT_TRUE(topAs<EditSoundMode>());
    // From here on the callback may refer to things that died with its context. Closing must still
    // work, but without the call, so the count stays at the 1 of the first half.
    delete context;
    click(topAs<EditSoundMode>()->backButton());
    EXPECT_EQ(top(), page.data());
    EXPECT_EQ(closed, 1) << "its context is gone: not called";
}

TEST_F(EditSoundModeTest, CustomRegistrationOnAPresetCopiesIntoSlotTwoAndSends) {
    EditSoundMode* editor = open();
    ASSERT_TRUE(editor);
    // The expected name is read from the current record, since the tooltip names the mode that is
    // selected at the moment.
    const QString name = SoundModeUtils::getCurrentSoundModeName(*current());
    EXPECT_EQ(editor->customRegistrationTooltip()->message(),
              QStringLiteral("You can customize the currently selected sound mode(") + name +
                  ").\nBy customizing, you can adjust the equalizer and enjoy music with your preferred sound "
                  "settings.");
    EXPECT_EQ(editor->customRegistrationTooltip()->wait(), Millis(1000));

    // Cancelled: nothing is copied or sent.
    click(editor->customRegistrationButton());
    ASSERT_TRUE(topAs<CustomDialog>());
    click(topAs<CustomDialog>()->cancelButton());
    EXPECT_EQ(top(), editor);
    // Checked before the dialog is opened again, so the single request counted below can come from
    // the Register button alone.
    EXPECT_EQ(sent(EnmCommand::setPresetParameterRequest), 0);

    click(editor->customRegistrationButton());
    auto* dialog = topAs<CustomDialog>();
    ASSERT_TRUE(dialog);
    click(dialog->row(2));
    click(dialog->registerButton());
    EXPECT_EQ(top(), editor);
    ASSERT_EQ(sent(EnmCommand::setPresetParameterRequest), 1);
    const auto p = lastPayload(EnmCommand::setPresetParameterRequest);
    // Slot 2 travels as 3 in the first byte, whereas the record's customEq is indexed with 2
    // itself. The last byte is also 3 but stands for the sound mode, so the two must not be mixed
    // up.
    EXPECT_EQ(p.at(0), 3) << "slot 2";
    EXPECT_EQ(p.back(), 3) << "based on mode 3";
    // Held in a local because eq on the next line is a reference into this object and needs it
    // alive.
    const SoundModePtr mode3 = current()->getSoundMode(3);
    const auto& eq = mode3->eq;
    // The equaliser values are copied into a vector of double so both sides have the same type.
    // The record has to hold the copy as well as the transmitter.
    EXPECT_EQ(current()->customEq[2]->values, std::vector<double>(eq.begin(), eq.end()));
    EXPECT_EQ(current()->customEq[2]->baseSoundMode->value, 3);
    EXPECT_EQ(closed, 0);
}

TEST_F(EditSoundModeTest, NextModeButtonFollowsTheRecord) {
    // Mode 3 is selected at the start, so with 4 switched off the next enabled mode is 5.
    EditSoundMode* editor = open([](CorvaneModel& m) { m.soundModeEnable[4] = false; });
    click(editor->nextModeButton()->button());
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{5}) << "skips the disabled 4";
    // The change has to come back into the record before the button is pressed again.
    settle();
    EXPECT_EQ(editor->nextModeButton()->model(), current());
    EXPECT_TRUE(editor->soundModeList()->item(5)->highlighted());
    click(editor->nextModeButton()->button());
    // Shows that the button works from the new record: counting from the old mode 3 it would send
    // 5 a second time.
    EXPECT_EQ(lastPayload(EnmCommand::setSoundModeRequest), std::vector<uint8_t>{6});
}

TEST_F(EditSoundModeTest, CustomRegistrationTakesTheDuskmireFace) {
    // The model stays the same in both cases and the region alone is varied, so any difference in
    // the button comes from the region.
    makeNineModes([](CorvaneModel& m) {
        m.model = Model::tkvrm20x;
        m.region = Region::duskmire;
    });
    struct Case {
        Region region;
        bool face;
        TextStyle style;
    } cases[] = {{Region::duskmire, true, MyTextStyles::displayMediumInverted()},
                 {Region::common, false, MyTextStyles::displayMedium()}};
    for (const auto& c : cases) {
        // Changes a copy and registers it as a new record, so the one that current() gave out is
        // not altered under those who still hold it. Selecting the device again makes the view
        // model take up the new record.
        auto r = std::make_shared<CorvaneModel>(*current());
        r->region = c.region;
        registry.registerModel(r, true);
        vm->selectCorvane(kA);
        settle();
        showEditSoundMode(controlOf(services()), services().primaryColor, page);
        settle();
        auto* editor = topAs<EditSoundMode>();
        ASSERT_TRUE(editor);
        auto* b = editor->customRegistrationButton()->findChild<ElevatedButton*>();
        ASSERT_TRUE(b);
        EXPECT_EQ(!b->faceImage().isNull(), c.face) << int(c.region);
        // The style is optional, so it is checked before it is dereferenced.
        ASSERT_TRUE(b->textStyle());
        EXPECT_EQ(*b->textStyle(), c.style) << int(c.region);
        // The scaled size is fractional and a widget's height whole, so the expected value is
        // rounded and not cut off.
        EXPECT_EQ(editor->customRegistrationButton()->height(), int(std::lround(SizeExtension::wMax(38))));
        // Closes the editor before the next region, so topAs finds the newly opened one.
        nav.pop();
        settle();
    }
}

TEST_F(EditSoundModeTest, TextsInBothLanguages) {
    struct Case {
        const char* locale;
        QString title, button;
    } cases[] = {{"en", QStringLiteral("Sound Mode"), QStringLiteral("Custom Registration")},
                 {"ja", QStringLiteral("サウンドモード"), QStringLiteral("カスタム登録")}};
    makeNineModes();
    for (const auto& c : cases) {
        // Set before the editor is opened, so its texts are built in this language.
        services().state.locale.set(c.locale);
        showEditSoundMode(controlOf(services()), services().primaryColor, page);
        settle();
        auto* editor = topAs<EditSoundMode>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->title()->text(), c.title) << c.locale;
        auto* b = editor->customRegistrationButton()->findChild<ElevatedButton*>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), c.button) << c.locale;
        nav.pop();
        settle();
    }
    // The loop ends on Japanese; the language is put back to English.
    services().state.locale.set("en");
}

// The editor over a phone window, in both languages; with CORVANE_GALLERY_DIR set (scripts/gallery.sh) saved
// there as edit-sound-mode-<language>.png.
TEST_F(EditSoundModeTest, RendersForTheGalleryInBothLanguages) {
    // Empty when the variable is not set. The test then still draws the editor and checks it, but
    // writes no file.
    const QString outDir = QString::fromLocal8Bit(qgetenv("CORVANE_GALLERY_DIR"));
    // Mode 2 is disabled and mode 6 selected, so the picture shows a disabled row and a
    // highlighted one apart from each other.
    makeNineModes([](CorvaneModel& m) {
        m.soundModeEnable[2] = false;
        m.soundMode = m.getSoundMode(6);
    });
    for (const char* lang : {"en", "ja"}) {
        services().state.locale.set(lang);
        showEditSoundMode(controlOf(services()), services().primaryColor, page);
        settle();
        auto* editor = topAs<EditSoundMode>();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->soundModeList()->item(6)->highlighted());
        const QImage img = nav.grab().toImage();
        ASSERT_FALSE(img.isNull());
        // Samples a point near the bottom left corner, where the editor's background shows. Both
        // colours go through rgb(), which leaves the alpha value out of the comparison.
        EXPECT_EQ(img.pixelColor(2, img.height() - 2).rgb(), QColor::fromRgba(EditSoundMode::background).rgb());
        if (!outDir.isEmpty()) {
            // Creates the missing folders on the way; save() would fail in a folder that does not
            // exist.
            QDir().mkpath(outDir);
            EXPECT_TRUE(img.save(QDir(outDir).filePath(QStringLiteral("edit-sound-mode-%1.png").arg(lang))));
        }
        editor->goBack();
        settle();
    }
    services().state.locale.set("en");
}
