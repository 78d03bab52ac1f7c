// A wrapping message with a name that has no break opportunity: the name breaks at the label's edge, so the
// label takes the width it is given; a text whose words all fit shows as it stands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QVBoxLayout>

#include "view/common/wrapping_label.h"
#include "view/theme/my_text_styles.h"

namespace {
const QString kUnbroken = QString(32, QLatin1Char('W'));
QString message(const QString& name) {
    return QStringLiteral("Register the currently selected sound mode (") + name +
           QStringLiteral(") to custom.\n\nPlease select the name to register the customization.");
}

TEST(WrappingLabel, BreaksOnlyTheWordsWiderThanALine) {
    const QFont font = MyTextStyles::displayMediumClip().withSize(18).font();
    const QFontMetricsF fm(font);
    struct Case {
        const char* what;
        QString text;
        double width;
        bool changed;
    };
    const Case cases[] = {
        {"every word fits", message(QStringLiteral("Movie")), 240, false},
        {"a long name with spaces", message(QStringLiteral("Evening films in the living room")), 240, false},
        {"a name without a space", message(kUnbroken), 240, true},
        {"Japanese around it", QStringLiteral("現在選択中のサウンドモード(") + kUnbroken + QStringLiteral(")をカスタム登録します。"), 240, true},
        {"wide enough for it", message(kUnbroken), 2000, false},
    };
    for (const Case& c : cases) {
        const QString shown = WrappingLabel::breakingWords(c.text, font, c.width);
        EXPECT_EQ(shown != c.text, c.changed) << c.what;
        // Only break opportunities added; wrapped at the width, no line is wider.
        QString plain = shown;
        EXPECT_EQ(plain.remove(QChar(0x200B)), c.text) << c.what;
        const QRectF r = fm.boundingRect(QRectF(0, 0, c.width, 1e6), Qt::TextWordWrap, shown);
        EXPECT_LE(r.width(), c.width + 0.5) << c.what;
    }
}

TEST(WrappingLabel, TakesTheWidthItsColumnGivesAndTheHeightItsLinesNeed) {
    QWidget column;
    auto* l = new QVBoxLayout(&column);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new WrappingLabel;
    MyTextStyles::displayMediumClip().withSize(18).applyTo(label);
    label->setFullText(message(kUnbroken));
    l->addWidget(label);
    column.setFixedWidth(250);
    column.show();
    // The holder lays out again when the label's text breaks (as a dialog does on the layout request).
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            column.resize(column.width(), column.layout()->totalHeightForWidth(column.width()));
        }
    };
    settle();

    EXPECT_EQ(label->width(), 250);
    EXPECT_LE(label->minimumSizeHint().width(), 250);
    const QFontMetricsF fm(label->font());
    const QRectF need = fm.boundingRect(QRectF(0, 0, label->width(), 1e6), Qt::TextWordWrap, label->text());
    EXPECT_LE(need.width(), 250.5);
    EXPECT_GE(label->height() + 1, need.height());
    EXPECT_EQ(label->heightForWidth(250), label->height());
    // Widened, it shows the name unbroken again.
    column.setFixedWidth(1200);
    settle();
    EXPECT_EQ(label->text(), message(kUnbroken));
}
}  // namespace
