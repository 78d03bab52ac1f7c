#pragma once
// Colour themes: the theme enum, the six-colour set of each theme, the primary-colour holder and the theme
// holder that rebuilds the theme from the selected device. Screens read the colours from the look in use
// (state/theme/look.h), which the theme build writes. The toolkit side (palette, style sheet, fonts) is
// built by the view layer from the published AppThemeData.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <QColor>
#include <QString>

#include "model/model_enums.h"
#include "platform/state_holder.h"
#include "state/theme/look.h"

struct CorvaneModel;

enum class AppTheme { normal, lm_0, lm_1, lm_2, lm_3, dk };
QString toString(AppTheme theme);

// The colour set of a theme; nothing for a theme without an entry. The LED-index themes take their primary
// colour from the edition colours given, by default those of the product table's first edition whose theme
// follows the LED index.
std::optional<ThemeColorSet> themeColorSet(AppTheme theme, std::span<const uint32_t> editionColors = {});

// The theme of a device record, as its product's entry says: by LED index lm_0.. (an index the edition has no
// colour for gives lm_0), the dark theme dk, or normal.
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

    // Runs when updateTheme is about to publish another theme, before the look is written: the last moment
    // the old look can be pictured (the shell's fade starts from it). Null to stop.
    void setBeforeChange(std::function<void()> beforeChange) { _beforeChange = std::move(beforeChange); }

private:
    // The theme of a record, without writing the look.
    static AppThemeData compose(const CorvaneModel* record);

    std::function<void()> _beforeChange;
    RecordSource _source;
    StateHolder<AppThemeData> _holder;
};

ThemeDataNotifier& themeDataProvider();
