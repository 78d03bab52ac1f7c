#pragma once
// Buttons, text and icon colours with the Duskmire look where it applies: the button faces follow the
// feature table (edition and firmware), the text style and icon colour follow the theme (edition alone).
#include <functional>
#include <optional>

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

class ThemedButtons {
public:
    // A box wMax(38) high (and wMax(width) wide when given) holding a button in the normal style; with the
    // Duskmire button feature its face is the edition's button picture with the text centred on it.
    static QWidget* themedButton(const QString& text, std::function<void()> onPressed, const CorvaneModel& record,
                                 std::optional<double> width = std::nullopt, QWidget* parent = nullptr);
    // A transparent round button wMax(28) square showing the icon.
    static QWidget* powerButton(const QIcon& icon, std::function<void()> onPressed, QWidget* parent = nullptr);
    // A round button wMax(38) square on white at 0.25; with the Duskmire feature the picture is under the icon.
    static QWidget* circularSoundModeButton(const QIcon& icon, std::function<void()> onPressed,
                                            const CorvaneModel& record, QWidget* parent = nullptr);
    static TextStyle getThemedTextStyle(const CorvaneModel& record, const TextStyle& normal, const TextStyle& duskmire);
    static QColor getThemedIconColor(const CorvaneModel& record);
};
