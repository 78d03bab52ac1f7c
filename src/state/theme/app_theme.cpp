/*
 * Turns a device record into a theme, a font mode and six colours, and publishes them in the look,
 * the theme holder and the primary-colour holder. compose() computes the result without touching
 * shared state, build() also writes the look, and updateTheme() adds the before-change callback
 * and both holders in a fixed order. The first read of the theme holder runs the build with
 * whatever record source is installed by then. A missing source or record gives the normal theme
 * in Noto Sans.
 */
#include "state/theme/app_theme.h"

#include <algorithm>
#include <iterator>

#include "model/corvane_model.h"
#include "model/product_identity.h"
#include "state/theme/look_owner.h"

namespace {
// fromRgba keeps the alpha byte; the plain QColor(QRgb) constructor would drop it and make
// 0x33C8C8C8 opaque.
QColor argb(QRgb v) { return QColor::fromRgba(v); }

const ThemeColorSet& normalSet() {
    // The values are in the field order of ThemeColorSet, as in the other sets below; all are
    // opaque here.
    static const ThemeColorSet s{argb(0xFF2AD2C9), argb(0xFF303030), argb(0xFF202020),
                                 argb(0xFF303030), argb(0xFF191919), argb(0xFF191919)};
    return s;
}

// The LED themes differ only in the primary colour. The main background has alpha 0, so whatever
// lies behind it shows.
ThemeColorSet lumenfallSet(QRgb primary) {
    return ThemeColorSet{argb(primary),    argb(0x33C8C8C8), argb(0x1A000000),
                         argb(0xFF303030), argb(0x00000000), argb(0xFF191919)};
}
}  // namespace

QString toString(AppTheme theme) {
    static const char* const names[] = {"normal", "lm_0", "lm_1", "lm_2", "lm_3", "dk"};
    // The names follow the order of the enumerators, so a new theme needs its name at the same
    // position: lm_2 has value 3 and gives "AppTheme.lm_2".
    const auto i = static_cast<int>(theme);
    if (i < 0 || i >= static_cast<int>(std::size(names))) return QStringLiteral("AppTheme.unknown");
    return QStringLiteral("AppTheme.") + QLatin1String(names[i]);
}

std::optional<ThemeColorSet> themeColorSet(AppTheme theme, std::span<const uint32_t> editionColors) {
    // Without colours from the caller, the first LED-index edition with a non-empty list supplies
    // them; the second emptiness test keeps later editions from replacing it.
    if (editionColors.empty())
        for (const ProductIdentity& p : productIdentities())
            if (p.theme == EditionTheme::byLedIndex && editionColors.empty()) editionColors = p.editionColors;
    const auto led = [&](size_t i) -> std::optional<ThemeColorSet> {
        // An index past the list has no set: with two colours, lm_1 resolves and lm_2 gives
        // nothing.
        if (i >= editionColors.size()) return std::nullopt;
        return lumenfallSet(editionColors[i]);
    };
    switch (theme) {
    case AppTheme::normal: return normalSet();
    case AppTheme::lm_0: return led(0);
    case AppTheme::lm_1: return led(1);
    case AppTheme::lm_2: return led(2);
    case AppTheme::lm_3: return led(3);
    case AppTheme::dk:
        return ThemeColorSet{argb(0xFFF0F0F0), argb(0x1AFFFFFF), argb(0x1A000000),
                             argb(0xFF000000), argb(0x00000000), argb(0xFF242424)};
    }
    return std::nullopt;
}

AppTheme currentTheme(const CorvaneModel& record) {
    const ProductIdentity& product = productIdentity(record.model, record.region);
    switch (product.theme) {
    case EditionTheme::byLedIndex: {
        static constexpr AppTheme byIndex[] = {AppTheme::lm_0, AppTheme::lm_1, AppTheme::lm_2, AppTheme::lm_3};
        // An index needs both a colour and a theme. With three edition colours the count is 3, so
        // index 2 gives lm_2 and index 3 falls back to lm_0.
        const auto count = int64_t(std::min(product.editionColors.size(), std::size(byIndex)));
        // 0, and any index the device should never report, give the first.
        return record.ledIndex > 0 && record.ledIndex < count ? byIndex[record.ledIndex] : AppTheme::lm_0;
    }
    case EditionTheme::dark: return AppTheme::dk;
    case EditionTheme::plain: break;
    }
    return AppTheme::normal;
}

StateHolder<QColor>& myColorPrimaryProvider() {
    static StateHolder<QColor> holder([] { return look().myColorPrimary(); });
    return holder;
}

ThemeDataNotifier::ThemeDataNotifier(RecordSource source)
    : _source(std::move(source)), _holder([this] {
          const auto record = _source ? _source() : nullptr;
          AppThemeData data = build(record.get());
          // A primary-colour holder read before this first build still has the previous look's
          // colour, so it is brought into step here.
          myColorPrimaryProvider().set(data.primary);
          return data;
      }) {}

void ThemeDataNotifier::setRecordSource(RecordSource source) {
    // Replaced before the rebuild: if the theme holder has not been read yet, its first build
    // inside updateTheme already uses the new source.
    _source = std::move(source);
    updateTheme();
}

void ThemeDataNotifier::updateTheme() {
    const auto record = _source ? _source() : nullptr;
    // Reading first makes sure the initial build has happened, so this build is the one published.
    const AppThemeData current = _holder.value();
    const AppThemeData data = compose(record.get());
    // Compares whole results, so two devices with equal theme, font and colours trigger no
    // callback.
    if (!(data == current) && _beforeChange) {
        const auto beforeChange = _beforeChange;  // it may replace itself
        beforeChange();
    }
    // The look is written before either holder is set, because their watchers read it while they
    // rebuild. Starting from the look in use keeps its layout and version.
    publishLook(look().withColors(data.colors).withFontMode(data.fontMode));
    // The theme (its font) is applied by the holder's watcher before the pages that follow the primary colour
    // rebuild, so that they build in the new face.
    _holder.set(data);
    myColorPrimaryProvider().set(data.primary);
}

AppThemeData ThemeDataNotifier::build(const CorvaneModel* record) {
    const AppThemeData data = compose(record);
    publishLook(look().withColors(data.colors).withFontMode(data.fontMode));
    return data;
}

AppThemeData ThemeDataNotifier::compose(const CorvaneModel* record) {
    AppThemeData data;
    data.fontMode = record ? fontModeFor(record->model, record->region) : FontMode::notoSans;
    data.theme = record ? currentTheme(*record) : AppTheme::normal;
    const auto editionColors = record ? productIdentity(record->model, record->region).editionColors
                                      : std::span<const uint32_t>{};
    // When the edition has no colour for the theme, the colours fall back to the normal set while
    // data.theme keeps the theme found.
    data.colors = themeColorSet(data.theme, editionColors).value_or(normalSet());
    data.primary = data.colors.primary;
    return data;
}

ThemeDataNotifier& themeDataProvider() {
    static ThemeDataNotifier notifier(nullptr);
    return notifier;
}
