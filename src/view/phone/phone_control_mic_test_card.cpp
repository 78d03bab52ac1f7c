/*
 * Lays out the microphone-test card and keeps its texts and sizes current. The progress bar is
 * built first and handed to the shared buttons, which the card's two button accessors look into. A
 * change of language replaces the texts, while restyle renews height and fonts.
 */
#include "view/phone/phone_control_mic_test_card.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "view/common/my_tooltip.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_widgets.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
int px(double v) { return int(std::lround(v)); }
}

// The constructor and restyle both take the height from here, so the two stay in step.
double PhoneMicTestCard::heightFor(bool isTablet) { return SizeExtension::wMax(isTablet ? 80 : 72); }

PhoneMicTestCard::PhoneMicTestCard(const MicTestServices& services, QWidget* page, QWidget* parent)
    : ControlCard(parent) {
    setObjectName(QStringLiteral("PhoneMicTestCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(px(heightFor(BuildContextExtension::isTablet())));
    const AppLocalizations& t = AppLocalizations::of();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ControlCard::innerMargin, 8, ControlCard::innerMargin, 8);
    row->setSpacing(0);

    auto* left = new QWidget;
    // The Ignored policy keeps a long title from claiming width: the buttons get their hint and
    // this column, with stretch 1, takes the rest.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    _title = new QLabel(t.micTestTitle());
    _title->setTextFormat(Qt::PlainText);
    MyTextStyles::displayMedium().applyTo(_title);
    titleRow->addWidget(_title);
    _info = new MyTooltipInfoIcon(t.micTestInfo());
    titleRow->addWidget(_info);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addStretch(1);
    // The cast is unchecked, so the factory must keep returning this type.
    _progress = static_cast<MicTestProgressIndicator*>(
        MicTestWidgets::progressIndicator(0, MyTextStyles::baseTextStyle()));
    column->addWidget(_progress);
    row->addWidget(left, 1);
    row->addSpacing(10);
    // Without a page, the card itself serves as the context.
    _buttons = new MicTestButtons(services, page ? page : this, _progress);
    row->addWidget(_buttons, 0, Qt::AlignVCenter);

    // Updates the texts in place, so a running test keeps its widgets.
    services.state.locale.watch(this, [this](const QString&) {
        _title->setText(AppLocalizations::of().micTestTitle());
        _info->setMessage(AppLocalizations::of().micTestInfo());
    });
}

ElevatedButton* PhoneMicTestCard::recordButton() const { return _buttons->recordButton(); }
ElevatedButton* PhoneMicTestCard::playStopButton() const { return _buttons->playStopButton(); }

// Repeats every size and font that the constructor took from the scale; a new scaled value there
// belongs here too.
void PhoneMicTestCard::restyle() {
    setFixedHeight(px(heightFor(BuildContextExtension::isTablet())));
    MyTextStyles::displayMedium().applyTo(_title);
    _progress->setTextStyle(MyTextStyles::baseTextStyle());
    _buttons->restyle();
}
