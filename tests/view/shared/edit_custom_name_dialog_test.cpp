// Renaming a custom mode by key input through the window: the 128-byte limit on committed text, the
// warning and the cursor, pre-edit text, the over-long name from the device, and what "Register" and
// "Cancel" send to the virtual transmitter.
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

#include "model/custom_eq.h"
#include "view/shared/control_fixture.h"
#include "view/shared/edit_custom_name_dialog.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/theme/elevated_button.h"

namespace {
// n counts copies, not bytes: 42 copies of a kana are 42 characters but 126 bytes in UTF-8. Zero
// copies give an empty string.
QString repeat(const QString& s, int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
}  // namespace

// Each test starts with open(), which builds the device and leaves the dialog on top, then types
// through the window and reads back the field, the warning, the record and the frames sent.
class RenameTest : public ControlFixture {
protected:
    // The dialog opened last. Register and Cancel bring the page back to the top, so a test that
    // opens the dialog again must fetch this pointer anew.
    EditCustomNameDialog* dialog = nullptr;

    // Opens the rename dialog of custom mode 6 (preset slot 0) named name.
    void open(const QString& name) {
        makeDevice([&](CorvaneModel& m) {
            // The preset is copied and the slot pointed at the copy, so another holder of the old
            // preset keeps seeing the old name.
            auto p = std::make_shared<CustomEq>(*m.customEq[0]);
            p->name = name;
            m.customEq[0] = p;
        });
        auto* list = hostWidget(new SoundModeReorderableList(*vm, services().primaryColor, page, 10, 20));
        SoundModeItem* row = nullptr;
        // Finding the row by mode id keeps this independent of where the list places mode 6.
        for (int i = 0; i < list->rowCount(); ++i)
            if (list->item(i)->modeId() == 6) row = list->item(i);
        ASSERT_TRUE(row);
        click(row->renameIcon());
        dialog = topAs<EditCustomNameDialog>();
        ASSERT_TRUE(dialog);
        settle();
        // The typing helpers send keys to the window, which hands them to the focused widget, so
        // the field must have the focus before a test types.
        ASSERT_EQ(QApplication::focusWidget(), dialog->field());
    }
    QLineEdit* field() { return dialog->field(); }
    // Sends one key click per character, carrying the character as the event's text, so letters
    // and kana need no key codes. Each character is an edit of its own: after 126 bytes, "bc"
    // gives 127 and then 128.
    void type(const QString& text) {
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
    // For keys that act by their code and not by text, such as Home, Right and Backspace.
    void key(Qt::Key k) {
        QTest::keyClick(window(), k);
        settle();
    }
    bool warningShown() { return dialog->warning()->isVisible(); }
    // Empty when no rename was sent, hence the size checks before a test indexes it. For slot 0
    // the tests expect 1 in byte 0, 0 in byte 1 and the name's UTF-8 bytes from byte 2.
    std::vector<uint8_t> nameFrame() { return lastPayload(EnmCommand::setPresetNameRequest); }
};

TEST_F(RenameTest, ByteLimitOnTyping) {
    open(repeat("a", 126));
    EXPECT_EQ(field()->text(), repeat("a", 126));
    EXPECT_FALSE(warningShown());
    type("bc");
    EXPECT_EQ(field()->text(), repeat("a", 126) + "bc") << "exactly 128 bytes are taken";
    EXPECT_FALSE(warningShown());
    type("d");
    EXPECT_EQ(field()->text(), repeat("a", 126) + "bc") << "the 129th byte is refused as a whole";
    EXPECT_EQ(field()->cursorPosition(), 128) << "where the character would have gone";
    EXPECT_TRUE(warningShown());
    EXPECT_TRUE(dialog->nameTooLong());
    EXPECT_EQ(dialog->warning()->text(), QStringLiteral("Name is too long (max 128 bytes)"));
    // In the middle: the cursor stays where the character would have gone.
    key(Qt::Key_Home);
    // The cursor is now at 1. Accepting "z" would move it to 2, and a plain setText() of the old
    // name would move it to the end, 128, so finding 1 shows that the position is restored too.
    key(Qt::Key_Right);
    type("z");
    EXPECT_EQ(field()->cursorPosition(), 1);
    EXPECT_TRUE(warningShown()) << "putting the last name back does not clear the warning";
    // A mere cursor move is an accepted change and clears it.
    key(Qt::Key_Right);
    EXPECT_FALSE(warningShown());
    click(dialog->registerButton());
    const auto p = nameFrame();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[0], 1) << "slot 0";
    // The record holds the 128 accepted bytes, without the refused "d" and "z".
    EXPECT_EQ(current()->customEq[0]->name, repeat("a", 126) + "bc");
}

// Each of these kana takes three bytes, so 42 of them make 126 and leave room for two more bytes
// but not for a kana. The "x" then makes 127, which shows that a refusal does not block a shorter
// character after it.
TEST_F(RenameTest, KanaCountThreeBytesEach) {
    open(QString());
    type(repeat(QStringLiteral("あ"), 42));
    EXPECT_EQ(field()->text().toUtf8().size(), 126);
    EXPECT_FALSE(warningShown());
    type(QStringLiteral("い"));
    EXPECT_EQ(field()->text(), repeat(QStringLiteral("あ"), 42)) << "the 43rd kana would make 129 bytes";
    EXPECT_TRUE(warningShown());
    type("x");
    EXPECT_FALSE(warningShown()) << "a byte that fits is taken";
    EXPECT_EQ(field()->text().toUtf8().size(), 127);
}

TEST_F(RenameTest, PreEditTextIsNotCounted) {
    // One byte is left free: the two kana would make 133 bytes and are refused together, while "b"
    // makes exactly 128.
    open(repeat("a", 127));
    // An event with only a pre-edit string leaves QLineEdit::text() as it was.
    QInputMethodEvent preedit(QStringLiteral("ああ"), {});
    QApplication::sendEvent(field(), &preedit);
    settle();
    EXPECT_FALSE(warningShown()) << "text still being composed does not count";
    EXPECT_EQ(field()->text(), repeat("a", 127));
    // A default event has an empty pre-edit string, so sending it ends the composition as well as
    // committing the text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ああ"));
    QApplication::sendEvent(field(), &commit);
    settle();
    EXPECT_TRUE(warningShown()) << "once committed it counts";
    EXPECT_EQ(field()->text(), repeat("a", 127));
    QInputMethodEvent commitOne;
    commitOne.setCommitString(QStringLiteral("b"));
    QApplication::sendEvent(field(), &commitOne);
    settle();
    EXPECT_EQ(field()->text(), repeat("a", 127) + "b");
}

TEST_F(RenameTest, RegisterUnchangedSendsCancelSendsNothing) {
    open(QStringLiteral("Custom1"));
    click(dialog->registerButton());
    EXPECT_EQ(top(), page.data());
    ASSERT_EQ(sent(EnmCommand::setPresetNameRequest), 1);
    const auto p = nameFrame();
    const QByteArray bytes = QByteArrayLiteral("Custom1");
    ASSERT_GE(p.size(), 2u + bytes.size());
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 0);
    // Only the name's own length is compared, so bytes that may follow it in the frame do not
    // matter here.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p.data() + 2), bytes.size()), bytes);

    // Cancel after an edit: nothing sent, the name unchanged.
    SoundModeReorderableList* list = page->findChild<SoundModeReorderableList*>();
    for (int i = 0; i < list->rowCount(); ++i)
        if (list->item(i)->modeId() == 6) click(list->item(i)->renameIcon());
    dialog = topAs<EditCustomNameDialog>();
    ASSERT_TRUE(dialog);
    settle();
    type("zz");
    click(dialog->cancelButton());
    EXPECT_EQ(top(), page.data());
    // The count runs over the whole test, so it still includes the request from the first
    // Register.
    EXPECT_EQ(sent(EnmCommand::setPresetNameRequest), 1);
    EXPECT_EQ(current()->customEq[0]->name, QStringLiteral("Custom1"));
}

// The name starts over the limit, so length alone cannot decide: "x" would make 141 bytes and is
// refused, while Backspace makes 139, still above 128, and is taken because the name gets shorter.
TEST_F(RenameTest, OverLongNameFromTheDeviceCanBeShortened) {
    open(repeat("n", 140));
    type("x");
    EXPECT_EQ(field()->text(), repeat("n", 140)) << "growing it is refused";
    EXPECT_TRUE(warningShown());
    key(Qt::Key_Backspace);
    EXPECT_EQ(field()->text(), repeat("n", 139)) << "shortening is always taken";
    EXPECT_FALSE(warningShown());
    EXPECT_GE(field()->cursorPosition(), 0);
    click(dialog->registerButton());
    EXPECT_EQ(current()->customEq[0]->name, repeat("n", 139));
    EXPECT_GE(sent(EnmCommand::setPresetNameRequest), 1);
}

// The dialog is bound to its device: once the selected device stops being ready it goes with no result, so a
// name typed for a device that went is neither sent nor taken into the record, and a later "Register" is not
// there to be pressed.
TEST_F(RenameTest, ClosesWithoutRenamingWhenTheDeviceGoes) {
    struct Case {
        const char* name;
        std::function<void(QorControlViewModel&)> go;
    };
    // Both cases call the view-model's event entry points directly, so the device goes while the
    // dialog is open and without any input that could close it.
    const std::vector<Case> cases{
        {"transmitter unplugged",
         [](QorControlViewModel& v) { v.events().onDisconnected(QorDeviceType::transmitter, kA); }},
        {"neck speaker unlinked",
         [](QorControlViewModel& v) { v.events().onNotifyReceiverConnectReceived(kA, false, false, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("Custom1"));
        type("zz");
        // Counted after the typing, so the comparison covers just the device's going.
        const int before = sent(EnmCommand::setPresetNameRequest);
        c.go(*vm);
        settle();
        EXPECT_EQ(top(), page.data()) << "the dialog went with its device";
        EXPECT_EQ(sent(EnmCommand::setPresetNameRequest), before);
        EXPECT_EQ(current()->customEq[0]->name, QStringLiteral("Custom1"));
        // The list was built on this case's view-model, and the next open() makes another, so it
        // is removed first. Taking direct children only means that no widget in the collected list
        // is already deleted along with its parent.
        for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
        settle();
    }
}
