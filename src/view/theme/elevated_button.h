#pragma once
// A raised button painted from a ButtonStyle: its background, corner radius or circle, border and a light
// shadow; the content is the text (in its TextStyle), an icon or a child widget laid over the whole face.
#include <optional>

#include <QPixmap>
#include <QPushButton>

#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"

class ElevatedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElevatedButton(ButtonStyle style, QWidget* parent = nullptr);

    const ButtonStyle& buttonStyle() const { return _style; }
    void setButtonStyle(const ButtonStyle& style);
    void setTextStyle(const TextStyle& style);
    const std::optional<TextStyle>& textStyle() const { return _textStyle; }
    // A picture stretched over the whole face (under the text), clipped to the button's shape.
    void setFaceImage(const QPixmap& image, bool cover = false);
    const QPixmap& faceImage() const { return _face; }

    // A text wider than the button goes on as many lines as it needs (the button asks for their height)
    // instead of being shortened; for the buttons of a dialog.
    void setWrapsText(bool wraps);
    bool wrapsText() const { return _wraps; }

    // A choice among buttons: reports checkable and its state to assistive technology; a click leaves the
    // state to the owner, who sets it from what it shows.
    void setCheckedState(bool checked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return _style.minimumSize; }
    bool hasHeightForWidth() const override { return _wraps || QPushButton::hasHeightForWidth(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}

private:
    ButtonStyle _style;
    std::optional<TextStyle> _textStyle;
    QPixmap _face;
    bool _faceCover = false;
    bool _wraps = false;
};
