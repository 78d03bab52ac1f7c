// The text check reads what a self-painted widget says it draws and the open menus: a run narrower than its
// text, a run past its widget, a shortened run where the widget may not shorten, and a menu narrower than its
// entries are each one fault; a whole text and a name shortened on purpose are none.
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "view/home/text_whole_check.h"

namespace {
class Painted : public QWidget, public PaintedText {
public:
    explicit Painted(PaintedTextRun run, QWidget* parent) : QWidget(parent), _run(std::move(run)) {}
    QList<PaintedTextRun> paintedTexts() const override { return {_run}; }

private:
    PaintedTextRun _run;
};

TEST(TextCheck, MeasuresPaintedTextsAsTheyAreDrawn) {
    QFont font;
    font.setPixelSize(14);
    const QString text = QStringLiteral("Started pairing");
    const double need = QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).width();
    const QString elided = QStringLiteral("Started pa") + QChar(0x2026);
    struct Case {
        const char* what;
        PaintedTextRun run;
        const char* fault;  // the start of the one fault, or none
    };
    const Case cases[] = {
        {"whole", {text, font, QRectF(0, 0, need + 1, 30), Qt::AlignLeft | Qt::AlignVCenter}, nullptr},
        {"a pixel narrower", {text, font, QRectF(0, 0, need - 1, 30), Qt::AlignLeft | Qt::AlignVCenter}, "cut"},
        {"wrapped lines lower than the box", {text, font, QRectF(0, 0, need / 2 + 8, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap}, "cut"},
        {"box past the widget", {text, font, QRectF(150, 0, need + 1, 30), Qt::AlignLeft | Qt::AlignVCenter}, "outside its widget"},
        {"shortened", {elided, font, QRectF(0, 0, need, 30), Qt::AlignLeft | Qt::AlignVCenter}, "elided"},
        {"shortened on purpose", {elided, font, QRectF(0, 0, need, 30), Qt::AlignLeft | Qt::AlignVCenter, true}, nullptr},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(400, 100);
        auto* w = new Painted(c.run, &window);
        w->setGeometry(10, 10, 200, 40);
        window.show();
        const QStringList faults = textcheck::textFaults(&window);
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << c.what << ": " << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults[0].startsWith(QString::fromLatin1(c.fault))) << c.what << ": " << faults[0].toStdString();
    }
}

TEST(TextCheck, AnOpenMenuNarrowerThanItsEntriesIsCut) {
    QWidget window;
    window.resize(400, 300);
    auto* menu = new QMenu(&window);
    menu->addAction(QStringLiteral("Evening films in the living room"));
    window.show();
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(textcheck::textFaults(&window).isEmpty());
    menu->setFixedWidth(menu->sizeHint().width() / 2);
    const QStringList faults = textcheck::textFaults(&window);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("cut"))) << faults[0].toStdString();
}
}  // namespace
