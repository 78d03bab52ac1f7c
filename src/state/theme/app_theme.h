#pragma once
// Colour themes: the theme enum, the six-colour set of each theme, the primary-colour holder and the theme
// holder that rebuilds the theme from the selected device. Screens read the colours from the look in use
// (state/theme/look.h), which the theme build writes. The toolkit side (palette, style sheet, fonts) is
// built by the view layer from the published AppThemeData.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QString>

#include "model/model_enums.h"
#include "platform/state_holder.h"
#include "state/theme/look.h"

struct CorvaneModel;

enum class AppTheme { normal, lm_0, lm_1, lm_2, lm_3, dk };
QString toString(AppTheme theme);

// The edition colours by LED index, read by the themes and by the home page's colour swatches: the primary
// colour of the Lumenfall themes lm_0..lm_3, and the two LED colours of the Duskmire edition.
inline constexpr std::array<QRgb, 4> lumenfallEditionColors{0xFF2AD2C9, 0xFF5A9CF7, 0xFF9EF474, 0xFFEE8481};
inline constexpr std::array<QRgb, 2> duskmireEditionColors{0xFF2AD2C9, 0xFFD15A56};

// The fixed colour set of a theme; nothing for a theme without an entry.
std::optional<ThemeColorSet> themeColorSet(AppTheme theme);

// The theme of a device record: Lumenfall TK-VRM20X by LED index (an index outside 0..3 gives lm_0),
// Duskmire TK-VRM20X dk, everything else normal.
AppTheme currentTheme(const CorvaneModel& record);

// Holder of the primary colour; its first value is the look's primary colour at the first read.
StateHolder<QColor>& myColorPrimaryProvider();

// What a theme build produces; the view layer turns it into the toolkit theme (buildLightTheme).
struct AppThemeData {
    AppTheme theme = AppTheme::normal;
    FontMode fontMode = FontMode::notoSans;
    QColor primary;
    ThemeColorSet colors;
    bool operator==(const AppThemeData&) const = default;
};

class ThemeDataNotifier {
public:
    using RecordSource = std::function<std::shared_ptr<const CorvaneModel>()>;
    // source gives the selected device's record (read without subscribing); the process-wide notifier has
    // none until the shell installs one (the control view-model's state).
    explicit ThemeDataNotifier(RecordSource source);

    // Replaces the record source and rebuilds the theme from it.
    void setRecordSource(RecordSource source);

    // Rebuilds the theme from the selected device: the look's colours and font mode, the published theme,
    // then the primary-colour holder (its watchers build in the theme already applied).
    void updateTheme();

    const AppThemeData& value() { return _holder.value(); }
    StateHolder<AppThemeData>& holder() { return _holder; }

    // The build itself (the look is written on the way).
    static AppThemeData build(const CorvaneModel* record);

private:
    RecordSource _source;
    StateHolder<AppThemeData> _holder;
};

ThemeDataNotifier& themeDataProvider();
