// MyDialog paddings, the results of the dialogs through the navigator, and CustomDialog following the
// selected device's record.
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "model/corvane_model.h"
#include "model/custom_eq.h"
#include "model/sound_mode.h"
#include "platform/scheduler.h"
#include "platform/state_holder.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/navigation/navigator.h"
#include "view/shell/process_services.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"
#include "view/shell/services_with.h"

namespace {

// Checks the dialogs on their own and through a navigator, where a dialog's result comes back in a
// callback. CustomDialog reads its device from a StateHolder, so a test plays a device change by
// setting a new record there and then looks at the rows, the message or the navigator's depth. The
// fake clock stands still until it is told to run, so whatever a click or a record change
// schedules is carried out by an explicit runPending().
CorvaneModelPtr record(int presets = 3, bool ready = true, QString modeName = QStringLiteral("Movie")) {
    auto m = std::make_shared<CorvaneModel>();
    m->neckspeakerConnected = ready;
    // One flag drives both the neck speaker and the transmitter, so false describes a device that
    // is entirely gone.
    m->transmitterConnectionState = ready ? QorConnectionState::ready : QorConnectionState::disconnected;
    for (int i = 0; i < presets; ++i) {
        auto p = std::make_shared<CustomEq>();
        p->name = QStringLiteral("Preset %1").arg(i + 1);
        p->values.assign(24, 12);
        m->customEq.push_back(p);
    }
    // Tests for a null string, not an empty one: QString() leaves the sound mode unset, and the
    // dialog's message then has nothing between its brackets.
    if (!modeName.isNull()) m->soundMode = SoundMode::preset(std::vector<int>(24, 12), 2, modeName);
    return m;
}

// A navigator with "/home" at the bottom and a dialog over it; results are collected.
struct DialogHost {
    // Declared before the navigator so that it is destroyed after it: members go in reverse order,
    // and widgets closing down still find the fake scheduler in place.
    ScopedFakeScheduler clock;
    Navigator nav;
    std::vector<QVariant> results;
    QWidget* dialog = nullptr;

    DialogHost() {
        // Without transitions a push or pop is complete once the clock has run, so depth and
        // results can be checked at once.
        Navigator::setTransitionsEnabled(false);
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        nav.resize(1024, 768);
        nav.addNamedRoute(QStringLiteral("/home"), [] {
            return std::make_shared<Route>(QStringLiteral("/home"), [](Route&) { return new QWidget; });
        });
        nav.pushNamed(QStringLiteral("/home"));
        nav.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&nav));
        clock->runPending();
    }
    // Opens the dialog that the builder makes and keeps its pointer. Its closing result is
    // appended to results, so the list's size also tells how often a dialog reported.
    void open(std::function<QWidget*()> builder) {
        nav.showDialog([this, builder] { return dialog = builder(); },
                       [this](const QVariant& r) { results.push_back(r); }, false);
        clock->runPending();
    }
    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        clock->runPending();
    }
};

TEST(MyDialog, PaddingsOnATabletAndOtherwise) {
    struct Case { QSizeF window; bool tablet; };
    // The cases turn on the shorter side of the window: 600 still counts as a tablet, while 590
    // and 500 do not, even with a width of 1023.
    for (const Case& c : std::vector<Case>{{{1024, 768}, true}, {{600, 900}, true}, {{1023, 590}, false}, {{500, 700}, false}}) {
        // The paddings are worked out when the dialog is built, so the window size must be set
        // first.
        SizeExtension::setWindowSize(c.window);
        MyDialog d(new QLabel(QStringLiteral("t")), new QLabel(QStringLiteral("c")), new QWidget, new QWidget);
        const MyDialogPaddings& p = d.paddings();
        if (c.tablet) {
            EXPECT_EQ(p.title, QMargins(16, 24, 16, 24));
            EXPECT_EQ(p.content, QMargins(20, 0, 20, 0));
            // On a tablet the outer side of a cell has 16 and the inner side 8, so the two buttons
            // end up 8 + 8 = 16 apart, the same as their distance from the edges.
            EXPECT_EQ(p.leftCell, QMargins(16, 32, 8, 24));
            EXPECT_EQ(p.rightCell, QMargins(8, 32, 16, 24));
        } else {
            EXPECT_EQ(p.title, QMargins(8, 24, 8, 24));
            EXPECT_EQ(p.content, QMargins(8, 0, 8, 0));
            EXPECT_EQ(p.leftCell, QMargins(8, 24, 8, 24));
            EXPECT_EQ(p.rightCell, QMargins(8, 24, 8, 24));
        }
        // The cells' layouts carry them, and the two cells share the bar equally.
        EXPECT_EQ(d.leftCell()->layout()->contentsMargins(), p.leftCell);
        EXPECT_EQ(d.rightCell()->layout()->contentsMargins(), p.rightCell);
        EXPECT_EQ(d.titleElement()->parentWidget()->layout()->contentsMargins(), p.title);
        d.resize(400, d.sizeHint().height());
        d.show();
        QApplication::processEvents();
        // A difference of one pixel is allowed for rounding when the width is divided.
        EXPECT_LE(std::abs(d.leftCell()->width() - d.rightCell()->width()), 1);
        EXPECT_GE(d.leftElement()->height(), 32);
    }
    // The window size is shared, so the usual one is put back for the tests that follow.
    SizeExtension::setWindowSize(QSizeF(1024, 768));
}

TEST(MyDialog, PanelAndButtonBarColours) {
    SizeExtension::setWindowSize(QSizeF(1024, 768));
    // Built without buttons, so the middle of the bar shows the bar's own colour and not that of a
    // button.
    MyDialog d(new QLabel(QStringLiteral("Title")), new QLabel(QStringLiteral("Content")), nullptr, nullptr);
    d.resize(320, d.sizeHint().height());
    d.show();
    QApplication::processEvents();
    const QImage img = d.grab().toImage();
    // Halfway across the width of 320 and 4 pixels down, inside the title's top padding of 24,
    // where no text can be hit.
    EXPECT_EQ(img.pixelColor(160, 4).rgba(), MyDialog::background);
    const QPoint inBar = d.buttonBar()->geometry().center();
    EXPECT_EQ(img.pixelColor(inBar).rgba(), MyDialog::buttonBarColor);
    // Rounded corners: the outermost corner pixel is not painted.
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 255);
    EXPECT_LT(img.pixelColor(0, img.height() - 1).alpha(), 255);
    // QRect's bottom() is the last row inside the rectangle, so a bar that ends flush with the
    // dialog gives height - 1.
    EXPECT_EQ(d.buttonBar()->geometry().bottom(), d.height() - 1);
    // The content's place shows the dialog's own panel, whatever the palette would fill it with.
    QPalette light = d.palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::Base, Qt::white);
    d.setPalette(light);
    QApplication::processEvents();
    const QRect content = d.contentScroll()->geometry();
    // A point 4 pixels in from the right edge, beside the short text, so the pixel shows the
    // background and not a letter.
    const QPoint besideText(content.right() - 4, content.center().y());
    EXPECT_EQ(d.grab().toImage().pixelColor(besideText).rgba(), MyDialog::background);
}

TEST(MySimpleDialog, OkClosesWithTrue) {
    DialogHost h;
    h.open([] { return new MySimpleDialog(QStringLiteral("Microphone"), QStringLiteral("Cannot record.")); });
    // Two routes: "/home" and the dialog above it. After OK the depth must be back to one.
    ASSERT_EQ(h.nav.depth(), 2);
    auto* d = static_cast<MySimpleDialog*>(h.dialog);
    EXPECT_EQ(d->okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(d->rightElement(), nullptr);
    h.click(d->okButton());
    ASSERT_EQ(h.results.size(), 1u);
    EXPECT_EQ(h.results[0], QVariant(true));
    EXPECT_EQ(h.nav.depth(), 1);
}

TEST(CustomDialog, ResultsOfRegisterAndCancel) {
    // Declared ahead of the host in the loop, so the record source outlives each dialog that
    // listens to it.
    StateHolder<CorvaneModelPtr> source([] { return record(); });
    struct Case { int chooseRow; bool cancel; std::optional<int> slot; };
    // A row of -1 means no click, so registering returns slot 0, which is selected from the start.
    // In the last case a row is chosen first, to show that Cancel drops the choice and gives no
    // slot.
    for (const Case& c : std::vector<Case>{{-1, false, 0}, {2, false, 2}, {1, false, 1}, {2, true, std::nullopt}}) {
        DialogHost h;
        h.open([&] { return new CustomDialog(controlOf(processWideServices()), &source); });
        auto* d = static_cast<CustomDialog*>(h.dialog);
        ASSERT_EQ(d->rowCount(), 3);
        EXPECT_EQ(d->selectedSlot(), 0);
        if (c.chooseRow >= 0) {
            QWidget* row = d->row(c.chooseRow);
            // Clicks the middle of the row as a user would, so the test also covers the row's own
            // mouse handling and not just selectSlot().
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
            h.clock->runPending();
            EXPECT_EQ(d->selectedSlot(), c.chooseRow);
        }
        h.click(c.cancel ? d->cancelButton() : d->registerButton());
        ASSERT_EQ(h.results.size(), 1u);
        EXPECT_EQ(CustomDialog::slotFromResult(h.results[0]), c.slot);
        EXPECT_EQ(h.nav.depth(), 1);
    }
}

TEST(CustomDialog, MessageRowsAndRebuildFollowTheRecord) {
    // Starts with two presets and no sound mode, the poorest record the dialog has to cope with
    // here.
    StateHolder<CorvaneModelPtr> source([] { return record(2, true, QString()); });
    CustomDialog d(controlOf(processWideServices()), &source);
    EXPECT_EQ(d.rowCount(), 2);
    EXPECT_EQ(d.message(), QStringLiteral("Register the currently selected sound mode () to custom.\n\n"
                                          "Please select the name to register the customization."));
    d.selectSlot(1);
    // The new record changes the number of rows and the mode name at once, which forces new rows
    // while slot 1 is chosen.
    source.set(record(3, true, QStringLiteral("Movie")));
    EXPECT_EQ(d.rowCount(), 3);
    EXPECT_EQ(d.selectedSlot(), 1);  // the choice survives a rebuild
    EXPECT_TRUE(d.message().startsWith(QStringLiteral("Register the currently selected sound mode (Movie)")));
    auto* name = d.row(2)->findChild<QLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Preset 3"));
    // Preset names are free text. As plain text, a name with angle brackets is shown as typed and
    // not read as markup.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

TEST(CustomDialog, ClosesWithoutAResultWhenTheDeviceGoes) {
    StateHolder<CorvaneModelPtr> source([] { return record(); });
    DialogHost h;
    h.open([&] { return new CustomDialog(controlOf(processWideServices()), &source); });
    ASSERT_EQ(h.nav.depth(), 2);
    // The same device with its connection gone; the dialog has to notice this by itself, as nobody
    // clicks.
    source.set(record(3, false));
    // The closing is complete only after the scheduled work has run.
    h.clock->runPending();
    EXPECT_EQ(h.nav.depth(), 1);
    EXPECT_EQ(h.nav.currentRoute()->name(), QStringLiteral("/home"));
    // The callback still comes exactly once, but its value holds no slot, so a caller cannot take
    // it for a choice.
    ASSERT_EQ(h.results.size(), 1u);
    EXPECT_EQ(CustomDialog::slotFromResult(h.results[0]), std::nullopt);
    // The device coming and going again does not pop anything more.
    source.set(record());
    source.set(record(3, false));
    h.clock->runPending();
    EXPECT_EQ(h.nav.depth(), 1);
}

TEST(CustomDialog, SlotFromResultAcceptsOnlySlots) {
    EXPECT_EQ(CustomDialog::slotFromResult(QVariant(0)), 0);
    EXPECT_EQ(CustomDialog::slotFromResult(QVariant(2)), 2);
    // The slots are 0 to 2, so 3 is the first number out of range.
    EXPECT_EQ(CustomDialog::slotFromResult(QVariant(3)), std::nullopt);
    // A true would convert to the integer 1, a valid slot, so the type of the result has to be
    // checked and not only its value. A plain OK dialog returns just such a true.
    EXPECT_EQ(CustomDialog::slotFromResult(QVariant(true)), std::nullopt);
    // An invalid QVariant converts to 0, which must not be taken for the first slot.
    EXPECT_EQ(CustomDialog::slotFromResult(QVariant()), std::nullopt);
}

}  // namespace
