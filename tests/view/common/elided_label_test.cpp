// A name shortened with an ellipsis stays inside the room its label leaves for text: the contents rectangle
// less the label's margin and indent, measured in the advances the text is drawn with.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "view/common/elided_label.h"
#include "view/theme/my_text_styles.h"

namespace {
const QString kName = QStringLiteral("A preset name long enough to need two parts of the transfer");

TEST(ElidedLabel, ShortenedTextFitsTheRoomLeftBesideMarginAndIndent) {
    struct Case {
        const char* what;
        int margin, indent;
        bool framed;
        Qt::Alignment align;
    };
    const Case cases[] = {
        {"plain", 0, -1, false, Qt::AlignLeft | Qt::AlignVCenter},
        {"margin", 6, -1, false, Qt::AlignLeft | Qt::AlignVCenter},
        {"indent", 0, 12, false, Qt::AlignLeft | Qt::AlignVCenter},
        {"framed, indent of its own", 0, -1, true, Qt::AlignLeft | Qt::AlignVCenter},
        {"right-aligned with indent and margin", 3, 9, false, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        ElidedLabel label;
        MyTextStyles::displayMedium().withSize(18).applyTo(&label);
        label.setMargin(c.margin);
        label.setIndent(c.indent);
        if (c.framed) label.setFrameStyle(QFrame::Box | QFrame::Plain);
        label.setAlignment(c.align);
        label.setFullText(kName);
        label.show();
        const QFontMetricsF fm(label.font());
        const int indent = c.indent >= 0 ? c.indent : (c.framed ? int(fm.horizontalAdvance(QLatin1Char('x'))) / 2 : 0);
        // Every width: where the toolkit's own shortening runs past depends on the glyphs at the cut.
        for (int width = 120; width <= 420; ++width) {
            label.resize(width, 40);
            const double room = label.contentsRect().width() - 2 * c.margin - indent;
            const QString shown = label.text();
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << c.what << " at " << width;
            ASSERT_LE(fm.horizontalAdvance(shown), room) << c.what << " at " << width << ": " << shown.toStdString();
            // Not shorter than needed: two more characters of the name would not fit.
            const QString longer = kName.left(shown.size() + 1) + QChar(0x2026);
            ASSERT_GT(fm.horizontalAdvance(longer), room) << c.what << " at " << width;
        }
    }
}

TEST(ElidedLabel, AsksForTheWholeNameAndShowsItWhenGivenThat) {
    ElidedLabel label;
    MyTextStyles::displayMedium().applyTo(&label);
    label.setMargin(4);
    label.setFullText(kName);
    label.show();
    label.resize(label.sizeHint());
    EXPECT_EQ(label.text(), kName);
    label.resize(label.sizeHint().width() - 2, 40);
    EXPECT_NE(label.text(), kName);
}
}  // namespace
