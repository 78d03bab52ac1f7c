// The guidance frame: the step bars' activation table, the pictures in a narrow column, the
// bottom button's looks and taps, the room below the body, and the scroll gate.
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "view/guidance/guidance_fixture.h"
#include "view/theme/my_elevated_button_styles.h"

namespace {
// A page whose body is a block of the given height, optionally behind the scroll gate.
class TestPage : public GuidancePage {
public:
    TestPage(StateHolders& state, int bodyHeight, bool gated)
        : GuidancePage(state, QStringLiteral("TestPage"), nullptr), _height(bodyHeight) {
        if (gated) gate = new ScrollGate(this);
        rebuild();
    }
    std::optional<QString> buttonText = QStringLiteral("Next");
    std::optional<QString> message = QStringLiteral("There is more to come. Please scroll down.");
    bool enabled = false;
    bool primary = false;
    ScrollGate* gate = nullptr;
    int presses = 0;

protected:
    GuidanceBaseScreenFields build() override {
        GuidanceBaseScreenFields f;
        f.title = QStringLiteral("Title");
        auto* body = new QWidget;
        body->setFixedHeight(_height);
        f.body = body;
        f.progress = new PairingGuidanceProgress(0);
        f.buttonText = buttonText;
        f.disabledButtonMessage = message;
        if (gate ? gate->scrolledToEnd() : enabled) f.onPressed = [this] { ++presses; };
        if (gate) f.scrollController = gate->controller();
        f.primary = primary;
        f.showBack = true;
        return f;
    }

private:
    int _height;
};
}  // namespace

class GuidanceFrame : public GuidanceTest {
protected:
    TestPage* open(int height, bool gated, const std::function<void(TestPage&)>& adjust = {}) {
        nav()->push(std::make_shared<Route>(QString(), [=](Route&) -> QWidget* {
            auto* p = new TestPage(services().state, height, gated);
            if (adjust) {
                adjust(*p);
                p->rebuild();
            }
            return p;
        }));
        settle();
        return static_cast<TestPage*>(top());
    }
    static MessageBarHostWidget* bars(TestPage* p) { return p->frame()->snackbarHost(); }
};

TEST_F(GuidanceFrame, BarsActivateTheirItemsAndLabelsForEveryStepTheyTake) {
    struct Row {
        int step;
        std::vector<bool> stations, connectors, labels;
    };
    // Adding a device (USB and Bluetooth): labels follow their stations.
    const Row threeStations[] = {
        {0, {1, 0, 0}, {0, 0}, {1, 0, 0}}, {1, {1, 0, 0}, {1, 0}, {1, 0, 0}}, {2, {1, 1, 0}, {1, 0}, {1, 1, 0}},
        {3, {1, 1, 0}, {1, 1}, {1, 1, 0}}, {4, {1, 1, 1}, {1, 1}, {1, 1, 1}},
    };
    // Pairing: label k is active when k <= step / 2 in real numbers.
    const Row fourStations[] = {
        {0, {1, 0, 0, 0}, {0, 0, 0}, {1, 0, 0, 0}}, {1, {1, 0, 0, 0}, {1, 0, 0}, {1, 0, 0, 0}},
        {2, {1, 1, 0, 0}, {1, 0, 0}, {1, 1, 0, 0}}, {3, {1, 1, 0, 0}, {1, 1, 0}, {1, 1, 0, 0}},
        {4, {1, 1, 1, 0}, {1, 1, 0}, {1, 1, 1, 0}}, {6, {1, 1, 1, 1}, {1, 1, 1}, {1, 1, 1, 1}},
    };
    auto check = [](const GuidanceProgress& bar, const Row& row) {
        for (size_t i = 0; i < row.stations.size(); ++i) EXPECT_EQ(bar.isStationActive(int(i)), row.stations[i]) << row.step;
        for (size_t i = 0; i < row.connectors.size(); ++i) EXPECT_EQ(bar.isConnectorActive(int(i)), row.connectors[i]) << row.step;
        for (size_t i = 0; i < row.labels.size(); ++i) EXPECT_EQ(bar.isLabelActive(int(i)), row.labels[i]) << row.step;
    };
    for (const auto& row : threeStations) {
        check(UsbProgress(row.step), row);
        check(BluetoothProgress(row.step), row);
    }
    for (const auto& row : fourStations) check(PairingGuidanceProgress(row.step), row);

    EXPECT_EQ(UsbProgress(0).labels(), (QStringList{"Preparation", "Connect USB", "End"}));
    EXPECT_EQ(BluetoothProgress(0).labels(), (QStringList{"Preparation", "Started pairing", "End"}));
    localeProvider().set("ja");
    EXPECT_EQ(PairingGuidanceProgress(0).labels(), (QStringList{"準備", "ネックスピーカー", "送信機", "終了"}));
    // Connector lines: 2 in the adding bars, 3 when active in the pairing bar.
    EXPECT_EQ(UsbProgress(4).connectorThickness(true), 2);
    EXPECT_EQ(PairingGuidanceProgress(4).connectorThickness(true), 3);
    EXPECT_EQ(PairingGuidanceProgress(4).connectorThickness(false), 2);
}

TEST_F(GuidanceFrame, AddingBarsKeepAFixedWidthWhileThePairingBarScales) {
    SizeExtension::setWindowSize({1536, 1152});  // 1.5 times the design width
    UsbProgress usb(0);
    PairingGuidanceProgress pairing(0);
    usb.resize(1400, usb.heightForWidth(1400));
    pairing.resize(1400, pairing.heightForWidth(1400));
    EXPECT_EQ(usb.stationRect(2).right() - usb.stationRect(0).left(), 400 - 2 * 40);
    EXPECT_DOUBLE_EQ(usb.stationRect(0).width(), 30);  // the circles scale
    EXPECT_DOUBLE_EQ(pairing.stationRect(3).right() - pairing.stationRect(0).left(), 600 - 2 * 60);
    // The pairing labels share the whole bar in equal cells; the adding labels sit inside the padding.
    EXPECT_DOUBLE_EQ(pairing.labelRect(0).left(), (1400 - 600) / 2.0);
    EXPECT_DOUBLE_EQ(pairing.labelRect(1).width(), 150);
    EXPECT_DOUBLE_EQ(usb.labelRect(0).left(), (1400 - 400) / 2.0 + 40);
    EXPECT_NEAR(usb.labelRect(2).right(), (1400 + 400) / 2.0 - 40, 0.01);
}

// A picture (and one drawn over another) at its design box in a column wide enough for it; in a narrower
// column as wide as the column, its height in the same proportion, every layer in that box.
TEST_F(GuidanceFrame, PicturesScaleDownToANarrowerColumnKeepingTheirAspect) {
    for (int column : {400, 350, 300, 175}) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* plain = guidancePicture(Assets::images.a704NeckspeakerTop, 350, 200);
        QWidget* overlay = guidanceOverlayPicture(Assets::images.a702NeckspeakerLedOff, Assets::images.a701NeckspeakerLedBlue,
                                                  350, 200, [] { return true; });
        layout->addWidget(guidanceCentred(plain));
        layout->addWidget(guidanceCentred(overlay));
        layout->addStretch(1);
        host.resize(column, 1000);
        host.show();
        QApplication::processEvents();
        const QSize expected = column >= 350 ? QSize(350, 200) : QSize(column, int(std::lround(200.0 * column / 350)));
        for (QWidget* picture : {plain, overlay}) {
            EXPECT_EQ(picture->size(), expected) << column;
            // Each layer drawn in that box (a picture may be its one layer).
            for (AssetImageWidget* layer : picture->findChildren<AssetImageWidget*>())
                EXPECT_EQ(layer->geometry(), QRect(QPoint(), expected)) << column;
        }
    }
}

TEST_F(GuidanceFrame, ButtonLooksAndTaps) {
    // Disabled, secondary: still the positive style's disabled look, and a tap shows the hint for 5 s.
    auto* page = open(100, false);
    auto* button = page->frame()->button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());  // the toolkit must deliver the tap
    EXPECT_FALSE(button->looksEnabled());
    EXPECT_EQ(button->buttonStyle().background, *MyElevatedButtonStyles::positive(look().myColorPrimary()).disabledBackground);
    tap(button);
    EXPECT_EQ(bars(page)->currentText(), "There is more to come. Please scroll down.");
    EXPECT_EQ(page->presses, 0);
    clock->advance(Millis(4999));
    EXPECT_TRUE(bars(page)->hasBar());
    clock->advance(Millis(1));
    EXPECT_FALSE(bars(page)->hasBar());

    // Enabled, secondary: positiveSub; a tap runs the action only.
    page->enabled = true;
    page->rebuild();
    settle();
    button = page->frame()->button();
    EXPECT_TRUE(button->looksEnabled());
    EXPECT_EQ(button->buttonStyle(), MyElevatedButtonStyles::positiveSub(look().myColorPrimary()));
    tap(button);
    EXPECT_EQ(page->presses, 1);
    EXPECT_FALSE(bars(page)->hasBar());

    // Enabled, primary: positive.
    page->primary = true;
    page->rebuild();
    EXPECT_EQ(page->frame()->button()->buttonStyle(), MyElevatedButtonStyles::positive(look().myColorPrimary()));

    // Disabled without a message: nothing at all.
    page->enabled = false;
    page->message.reset();
    page->rebuild();
    settle();
    tap(page->frame()->button());
    EXPECT_FALSE(bars(page)->hasBar());
    EXPECT_EQ(bars(page)->shownCount(), 1);
    EXPECT_EQ(page->presses, 1);
}

TEST_F(GuidanceFrame, BodyEndsWithRoomForTheBandAlsoWithoutAButton) {
    auto* page = open(100, false, [](TestPage& p) { p.buttonText.reset(); });
    EXPECT_EQ(page->frame()->button(), nullptr);
    EXPECT_EQ(page->frame()->band(), nullptr);
    const double room = SizeExtension::wMax(52) + SizeExtension::wMax(38) + SizeExtension::wMax(50);
    EXPECT_EQ(page->frame()->bottomSpace()->height(), int(std::ceil(room)));

    page->buttonText = QStringLiteral("Next");
    page->rebuild();
    settle();
    ASSERT_NE(page->frame()->band(), nullptr);
    EXPECT_EQ(page->frame()->band()->height(), int(std::ceil(room)));
    EXPECT_EQ(page->frame()->button()->height(), 52);
    EXPECT_EQ(page->frame()->button()->y(), 38);
    EXPECT_EQ(page->frame()->band()->geometry().bottom(), page->frame()->height() - 1);
    EXPECT_LE(page->frame()->band()->width(), int(std::lround(SizeExtension::scaled(414))));
}

TEST_F(GuidanceFrame, ScrollGateOpensAtTheEndAndStaysOpen) {
    // A body that fits: open right after the first frame.
    auto* fits = open(50, true);
    EXPECT_TRUE(fits->gate->scrolledToEnd());
    EXPECT_TRUE(fits->frame()->button()->looksEnabled());
    nav()->pop();
    settle();

    // A long body: closed; every tap replaces the hint by a new one.
    auto* page = open(3000, true);
    EXPECT_FALSE(page->gate->scrolledToEnd());
    tap(page->frame()->button());
    clock->advance(Millis(3000));
    tap(page->frame()->button());
    EXPECT_EQ(bars(page)->shownCount(), 2);
    clock->advance(Millis(3000));  // the second hint has its own 5 s
    EXPECT_TRUE(bars(page)->hasBar());
    EXPECT_EQ(page->presses, 0);

    auto* controller = page->gate->controller();
    controller->jumpTo(controller->maxScrollExtent() / 2);
    EXPECT_FALSE(page->gate->scrolledToEnd());
    controller->jumpTo(controller->maxScrollExtent());
    EXPECT_TRUE(page->gate->scrolledToEnd());
    settle();
    controller->jumpTo(0);  // back up: still open
    settle();
    EXPECT_TRUE(page->frame()->button()->looksEnabled());
    tap(page->frame()->button());
    EXPECT_EQ(page->presses, 1);
}
