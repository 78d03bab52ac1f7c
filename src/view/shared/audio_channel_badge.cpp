/*
 * Shows a single word in a painted frame. The constructor leaves the label empty; bind then fills
 * in the word and the tooltip text from a record, and must be called again when the record
 * changes.
 */
#include "view/shared/audio_channel_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "view/common/my_tooltip.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
constexpr QRgb border = 0xE6FFFFFF;
}

AudioChannelBadge::AudioChannelBadge(int padding, Qt::Alignment alignment, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("audioChannelBadge"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, padding, 8, padding);
    _label = new QLabel(this);
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(alignment);
    l->addWidget(_label);
    // In its style from the start, again after every change of scale, look or language.
    SizeExtension::onRescale(this, [this] { MyTextStyles::displayMedium().applyTo(_label); });
}

void AudioChannelBadge::bind(const CorvaneModel& record, MyTooltip* tip) {
    const auto& t = AppLocalizations::of();
    // Every channel value other than two is shown as multi. The tooltip is used without a null
    // check, so the caller must pass one.
    const bool two = record.currentAudioChannel == AudioChannel::two;
    const QString word = two ? t.controlAudioChannelTwo() : t.controlAudioChannelMulti();
    if (_label->text() != word) _label->setText(word);
    MyTextStyles::displayMedium().applyTo(_label);
    tip->setMessage(two ? t.controlAudioChannelTwoHint() : t.controlAudioChannelMultiHint());
}

void AudioChannelBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(QColor::fromRgba(border), 1));
    // A pen 1 wide straddles its path, so the inset of 0.5 keeps the frame inside the widget: at
    // width 60 the path runs from 0.5 to 59.5 and fills pixel columns 0 and 59.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
