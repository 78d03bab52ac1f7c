// The slider and switch cards on their own: the number shows the rounded value while the thumb keeps the
// raw one (an out-of-range value: both in the middle), the digits roll in 300 ms, binding never calls the callbacks, the information icon only with a
// text, and value labels that keep their place while hidden.
#include <QEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "state/theme/app_theme.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch.h"
#include "view/control/labeled_slider_card.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "support/scoped_look.h"

namespace {

TEST(SliderCard, RoundedNumberRawThumbAndNoCallbackOnBind) {
    ScopedFakeScheduler clock;
    SizeExtension::setWindowSize({1024, 768});
    int calls = 0;
    SliderCard card("Volume", 7, 0, 16, [&](double) { ++calls; }, [&](double) { ++calls; }, nullptr, true);
    EXPECT_EQ(card.height(), int(std::round(SizeExtension::wMax(120))));
    card.setValue(7.6);
    EXPECT_EQ(card.number()->number(), 8);
    EXPECT_EQ(card.slider()->value(), 7.6);
    EXPECT_LT(card.number()->rollProgress(), 1.0);
    clock->advance(Millis(300));
    EXPECT_EQ(card.number()->rollProgress(), 1.0);
    // Outside the range (a device value of 40 or 255): the thumb in the middle, and the number and the icon with
    // it; the card keeps the value it was given.
    int iconValue = -1;
    SliderCard iconed("Volume", 7, 0, 16, nullptr, nullptr, [&](double v, QWidget* p) {
        iconValue = int(v);
        return new QWidget(p);
    }, true);
    for (double outside : {40.0, 255.0, -3.0}) {
        SCOPED_TRACE(outside);
        for (SliderCard* c : {&card, &iconed}) {
            c->setValue(outside);
            EXPECT_EQ(c->slider()->shownValue(), 8);
            EXPECT_EQ(c->number()->number(), 8);
            EXPECT_EQ(c->value(), outside);
        }
        EXPECT_EQ(iconValue, 8);
        iconed.setValue(16);
        EXPECT_EQ(iconValue, 16);
    }
    SliderCard madeOutside("Volume", 255, 0, 16, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(madeOutside.number()->number(), 8);
    EXPECT_EQ(calls, 0);
    SliderCard phone("Volume", 1, 0, 16, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(phone.height(), int(std::round(SizeExtension::wMax(68))));
    // In both layouts the number and the slider lie whole inside the card, below the title.
    for (SliderCard* c : {&card, &phone}) {
        c->resize(380, c->height());
        c->show();
        QCoreApplication::processEvents();
        const QRect number(c->number()->mapTo(c, QPoint()), c->number()->size());
        EXPECT_TRUE(c->rect().contains(number)) << number.y() << "+" << number.height() << " in " << c->height();
        EXPECT_GE(number.height(), c->number()->fontMetrics().height());
        EXPECT_GE(c->slider()->mapTo(c, QPoint()).y(), c->findChild<QLabel*>()->geometry().bottom());
    }
}

struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(SliderCard, RollFramesAndSliderMovesRepaintThemselvesAloneOnAnOpaquePlate) {
    // The common plate is opaque: the number and the slider paint their own background and the card under
    // them is left alone. A see-through plate (the Lumenfall and Duskmire themes) shows what is under them,
    // repainted with them.
    for (const QColor& c : {QColor::fromRgba(0xFF303030), QColor::fromRgba(0x33C8C8C8)}) {
        ScopedFakeScheduler clock;
        ThemeColorSet colors = look().colors();
        colors.cardBackground = c;
        ScopedLook plate(look().withColors(colors));
        SliderCard card("Volume", 7, 0, 16, nullptr, nullptr, nullptr, true);
        card.resize(380, card.height());
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        QCoreApplication::processEvents();
        PaintCount under, number;
        card.installEventFilter(&under);
        card.number()->installEventFilter(&number);
        card.number()->setNumber(9);
        for (int f = 0; f < 20; ++f) {
            clock->advance(Millis(16));
            QCoreApplication::processEvents();
        }
        EXPECT_GE(number.paints, 5) << c.name(QColor::HexArgb).toStdString();
        if (c.alpha() == 255) {
            EXPECT_EQ(under.paints, 0);
            // The look is kept: the number's corner shows the plate.
            const QImage shot = card.grab().toImage();
            const QPoint corner = card.number()->geometry().topLeft() * shot.devicePixelRatio();
            EXPECT_EQ(QColor(shot.pixel(corner)), c);
        } else {
            EXPECT_GE(under.paints, number.paints);
        }
        // A slider move (the record's next volume) likewise.
        PaintCount slider;
        card.slider()->installEventFilter(&slider);
        under.paints = 0;
        card.slider()->setValue(12);
        QCoreApplication::processEvents();
        EXPECT_GE(slider.paints, 1);
        EXPECT_EQ(under.paints == 0, c.alpha() == 255) << under.paints;
    }
}

// The number as drawn straight onto its plate: the plate's colour, then the text centred in the theme's style.
QImage drawnNumber(const RollingNumber& n, int value, const QColor& plate) {
    QImage expected(n.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&expected);
    p.fillRect(expected.rect(), plate);
    const TextStyle style = MyTextStyles::displayMedium();
    p.setFont(style.font().resolve(n.font()));
    p.setPen(style.color);
    p.drawText(expected.rect(), Qt::AlignCenter, QString::number(value));
    return expected;
}

TEST(SliderCard, TheNumberAtRestIsTheTextDrawnOnThePlateForEveryNumberAndPlate) {
    // A roll copies faces drawn once: the face shown at rest must be the number of now, on the plate of now.
    ScopedFakeScheduler clock;
    SliderCard card("Volume", 7, 0, 16, nullptr, nullptr, nullptr, false);
    card.resize(380, card.height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    const struct {
        int value;
        quint32 plate;
    } steps[] = {{12, 0xFF303030}, {7, 0xFF303030}, {12, 0xFF303030}, {3, 0xFF303030}, {3, 0xFF5A2040}, {16, 0xFF5A2040}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        ThemeColorSet colors = look().colors();
        colors.cardBackground = QColor::fromRgba(step.plate);
        ScopedLook plate(look().withColors(colors));
        card.setValue(step.value);
        clock->advance(Millis(150));
        QCoreApplication::processEvents();
        clock->advance(Millis(200));
        QCoreApplication::processEvents();
        card.number()->update();
        QCoreApplication::processEvents();
        const QImage shown = card.number()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawnNumber(*card.number(), step.value, QColor::fromRgba(step.plate)));
    }
}

TEST(SliderCard, AnIconShownBeforeComesBackWithoutBeingMadeAgainAndARescaleMakesThemAnew) {
    SizeExtension::setWindowSize({1024, 768});
    int made = 0;
    SliderCard card("Volume", 8, 0, 16, nullptr, nullptr, [&](double, QWidget* p) {
        ++made;
        return new QWidget(p);
    }, false);
    card.setIconKey([](double v) { return v > 10 ? QStringLiteral("loud") : QStringLiteral("soft"); });
    card.resize(380, card.height());
    card.show();
    QCoreApplication::processEvents();
    QWidget* soft = card.icon();
    card.setValue(12);
    QWidget* loud = card.icon();
    QCoreApplication::processEvents();
    // A new picture for a new value is no relayout of the card (nor of what holds it).
    struct LayoutRequests : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest) ++count;
            return false;
        }
    } requests;
    card.installEventFilter(&requests);
    for (double v : {8.0, 12.0, 9.0, 15.0, 8.0}) {
        card.setValue(v);
        QCoreApplication::processEvents();
    }
    card.removeEventFilter(&requests);
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(card.icon(), soft);
    QCoreApplication::processEvents();
    // One icon shows, in the place the first one had; the other waits beside the holder, where none of it is drawn.
    EXPECT_TRUE(soft->isVisible());
    EXPECT_FALSE(loud->geometry().intersects(loud->parentWidget()->rect()));
    EXPECT_EQ(soft->mapTo(&card, QPoint()).x(), card.slider()->geometry().x() - 8 - soft->width());
    // Sized from the window: a rescale makes the icon shown again, and the others when they come back.
    SizeExtension::restyleAll();
    EXPECT_EQ(made, 3);
    // Title, slider, number and the icon's holder; the holder holds the icons made since the rescale.
    EXPECT_EQ(card.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
    card.setValue(12);
    EXPECT_EQ(made, 4);
}

TEST(SwitchCard, InfoIconOnlyWithATextInBothLayouts) {
    ScopedFakeScheduler clock;
    for (bool tablet : {true, false}) {
        int flips = 0;
        SwitchCard none("Virtual Surround", true, [&](bool) { ++flips; }, tablet, QString());
        EXPECT_EQ(none.infoIcon(), nullptr);
        SwitchCard with("Virtual Surround", true, [&](bool) { ++flips; }, tablet, "info");
        ASSERT_NE(with.infoIcon(), nullptr);
        with.setValue(false);
        EXPECT_FALSE(with.switchControl()->value());
        EXPECT_EQ(flips, 0);
        EXPECT_EQ(with.height(), int(std::round(SizeExtension::wMax(tablet ? 120 : 80))));
    }
}

TEST(LabeledSliderCard, HiddenLabelsKeepTheirPlace) {
    ScopedFakeScheduler clock;
    LabeledSliderCard card("Bass Level", 3, 1, 5, false, nullptr, nullptr);
    card.setLabels({{"1", 1, Qt::AlignLeft}, {"2", 2, Qt::AlignHCenter}, {"3", 2, Qt::AlignHCenter},
                    {"4", 2, Qt::AlignHCenter}, {"5", 1, Qt::AlignRight}},
                   0, [](double v) -> std::optional<int> {
                       const int i = int(std::round(v)) - 1;
                       if (i < 0 || i > 4) return std::nullopt;
                       return i;
                   });
    card.resize(400, 120);
    card.show();
    EXPECT_EQ(card.visibleLabelTexts(), QStringList{"3"});
    const QRect before = card.labels()[4]->geometry();
    card.setValue(9);
    EXPECT_TRUE(card.visibleLabelTexts().isEmpty());
    card.setValue(5);
    EXPECT_EQ(card.visibleLabelTexts(), QStringList{"5"});
    EXPECT_EQ(card.labels()[4]->geometry(), before);
    EXPECT_TRUE(card.labels()[0]->sizePolicy().retainSizeWhenHidden());
}

// A card narrower than its labels (the speaker balance at 1024 wide: seven labels share a slider of about
// 150 px): each value's label shows its whole text, centred on its share of the row, or from the outer edge
// of its share for an end label; a label that fits keeps exactly its share.
TEST(LabeledSliderCard, ALabelNarrowerThanItsTextTakesTheWidthItNeeds) {
    ScopedFakeScheduler clock;
    SizeExtension::setWindowSize({1024, 768});
    const std::vector<ValueLabel> plus{{"+3"}, {"+2"}, {"+1"}, {"0"}, {"+1"}, {"+2"}, {"+3"}};
    const std::vector<ValueLabel> chat{{"-3", 1, Qt::AlignLeft}, {"-2", 2}, {"-1", 2}, {"0", 2},
                                       {"+1", 2},               {"+2", 2}, {"+3", 1, Qt::AlignRight}};
    struct Case {
        const char* name;
        const std::vector<ValueLabel>& labels;
        double edgeGap;
        int width;
        int widened;  // labels wider than their share
    };
    for (const Case& c : {Case{"balance, narrow", plus, 48, 190, 6}, Case{"balance, wide", plus, 48, 700, 0},
                          Case{"chat, narrow", chat, 0, 100, 6}}) {
        int widened = 0;
        for (int value = 0; value < 7; ++value) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(value));
            LabeledSliderCard card("Card", value, 0, 6, true, nullptr, nullptr);
            card.setLabels(c.labels, c.edgeGap, [](double v) { return std::optional<int>(int(std::round(v))); });
            card.resize(c.width, 120);
            card.show();
            QCoreApplication::processEvents();
            ASSERT_EQ(card.visibleLabelTexts(), QStringList{c.labels[size_t(value)].text});
            QLabel* l = card.labels()[size_t(value)];
            const QRect at = l->geometry();
            const QRect slot = card.labelSlots()[size_t(value)]->geometry();
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            EXPECT_GE(l->contentsRect().width(), need);
            EXPECT_TRUE(card.rect().contains(at));
            EXPECT_EQ(at.top(), slot.top());
            EXPECT_EQ(at.height(), slot.height());
            if (need <= slot.width()) EXPECT_EQ(at, slot);
            else ++widened;
            const Qt::Alignment a = c.labels[size_t(value)].alignment;
            if (a & Qt::AlignLeft) EXPECT_EQ(at.left(), slot.left());
            else if (a & Qt::AlignRight) EXPECT_EQ(at.right(), slot.right());
            else EXPECT_LE(std::abs(at.center().x() - slot.center().x()), 1);
        }
        EXPECT_EQ(widened, c.widened) << c.name;
    }
}

}  // namespace
