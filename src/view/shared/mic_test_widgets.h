#pragma once
// The microphone test's two buttons and its progress bar, shared by both control pages.
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "gen/asset_gen_image.h"
#include "model/corvane_model.h"
#include "services/mic_test/mic_test_state.h"
#include "view/common/painted_text.h"
#include "view/theme/my_text_styles.h"

class ElevatedButton;

enum class MicTestButtonType { record, playStop };
// "MicTestButtonType.record", "MicTestButtonType.playStop".
QString toString(MicTestButtonType type);

// What a button shows: the edition background or none, and the icon drawn in black or in its own colours.
struct MicTestButtonContent {
    bool background = false;
    AssetGenImage icon{"images/023_013_microphone.png"};
    bool blackIcon = false;
    bool operator==(const MicTestButtonContent& o) const {
        return background == o.background && icon == o.icon && blackIcon == o.blackIcon;
    }
};

class MicTestWidgets {
public:
    static constexpr AssetGenImage microphone{"images/023_013_microphone.png"};
    static constexpr AssetGenImage playback{"images/025_014_playback_recording_data.png"};
    static constexpr AssetGenImage running{"images/024_013_microphone_recording_running.png"};
    static constexpr AssetGenImage duskmireBackground{"images/902_002_dk_button002.png"};

    // A button wMax(70) by wMax(40) in the normal style; disabled without onPressed.
    static ElevatedButton* micTestButton(MicTestButtonType type, ProcessingState stage, std::function<void()> onPressed,
                                         const CorvaneModel& record, QWidget* parent = nullptr);
    // The bar filled to ms / 10000 (held in [0, 1]) over a thin line, with "0:ss" 5 below it.
    static QWidget* progressIndicator(int ms, std::optional<TextStyle> textStyle = std::nullopt,
                                      QWidget* parent = nullptr);

    // The content rule: the plain images, or with the Duskmire feature the edition face where it applies.
    static MicTestButtonContent _buildMicTestButtonContent(MicTestButtonType type, ProcessingState stage,
                                                           const CorvaneModel& record);
    static AssetGenImage _getNormalThemeIcon(MicTestButtonType type, ProcessingState stage);
    static MicTestButtonContent _getDuskmireThemeIcon(MicTestButtonType type, ProcessingState stage);

    // "0:" and the whole seconds, two digits.
    static QString progressLabel(int ms);
    static double progressFraction(int ms);
};

// The progress bar widget that progressIndicator makes.
class MicTestProgressIndicator : public QWidget, public PaintedText {
    Q_OBJECT
public:
    MicTestProgressIndicator(int ms, const TextStyle& style, QWidget* parent = nullptr);
    double fraction() const { return MicTestWidgets::progressFraction(_ms); }
    int milliseconds() const { return _ms; }
    // The same time again (a rebind for another change of the record) paints nothing.
    void setMilliseconds(int ms) {
        if (ms == _ms) return;
        _ms = ms;
        update();
    }
    QString label() const { return MicTestWidgets::progressLabel(_ms); }
    // The time under the bar.
    QList<PaintedTextRun> paintedTexts() const override;
    // The label's style (the height follows it).
    void setTextStyle(const TextStyle& style);
    QSize sizeHint() const override;
    // The bar's rectangle (its full length) in widget coordinates.
    QRectF barRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _ms;
    TextStyle _style;
};
