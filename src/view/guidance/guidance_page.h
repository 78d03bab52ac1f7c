#pragma once
// What the guidance step pages share: a page widget named after its class that lays its frame out anew on
// every build (and when the language changes), the scroll gate of the long pages, and the small pieces
// their bodies are made of (texts, pictures, numbered steps).
#include <functional>
#include <vector>

#include <QLabel>
#include <QWidget>

#include "gen/asset_gen_image.h"
#include "view/guidance/guidance_base_screen.h"
#include "view/theme/my_text_styles.h"

class StateHolders;

class GuidancePage : public QWidget {
    Q_OBJECT
public:
    GuidanceBaseScreen* frame() const { return _frame; }
    // Builds the page: its fields go to the frame.
    void rebuild();

protected:
    // state: the language it is built in again, and the holders the steps read and set.
    GuidancePage(StateHolders& state, const QString& className, QWidget* parent);
    virtual GuidanceBaseScreenFields build() = 0;

    StateHolders& _state;

private:
    GuidanceBaseScreen* _frame;
};

// The gate of a page with long instructions: the page's button is enabled once the body has been scrolled
// to its end, tested on every scroll and once after the page's first frame; nothing closes it again.
class ScrollGate : public QObject {
    Q_OBJECT
public:
    explicit ScrollGate(GuidancePage* page);
    ScrollController* controller() const { return _controller; }
    bool scrolledToEnd() const { return _scrolledToEnd; }
    void _scrollListener();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GuidancePage* _page;
    ScrollController* _controller;
    bool _scrolledToEnd = false;
    bool _firstFrameSeen = false;
};

// A wrapped plain text in a style.
QLabel* guidanceText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
// A picture of the given size (scaled lengths already applied); a missing size follows the picture, and with
// neither given the picture's own size is its box. In a row narrower than its box it is scaled down, its aspect
// kept (its height follows its width).
QWidget* guidancePicture(const AssetGenImage& image, std::optional<double> width, std::optional<double> height,
                         QWidget* parent = nullptr);
// One picture drawn over another, the upper one shown while visible() holds (rechecked on update()); scaled down
// as guidancePicture is.
QWidget* guidanceOverlayPicture(const AssetGenImage& under, const AssetGenImage& over, double width,
                                std::optional<double> height, std::function<bool()> visible, QWidget* parent = nullptr);

struct GuidanceStep {
    GuidanceStep(QString n, QWidget* c, std::optional<TextStyle> style = std::nullopt)
        : number(std::move(n)), content(c), numberStyle(std::move(style)) {}
    QString number;  // "1. "
    QWidget* content = nullptr;
    std::optional<TextStyle> numberStyle;  // the table's when absent
};
// Two columns: the number at the left, the step's content (text and picture) at the right; spacing after
// every step.
QWidget* guidanceSteps(const std::vector<GuidanceStep>& steps, const TextStyle& numberStyle, int spacingAfter,
                       QWidget* parent = nullptr);
// A vertical stack of widgets with the given spacing (null entries are skipped).
QWidget* guidanceColumn(const std::vector<QWidget*>& children, int spacing = 0, QWidget* parent = nullptr);
// Fixed vertical space.
QWidget* guidanceSpace(double height);
// A widget centred horizontally in a row.
QWidget* guidanceCentred(QWidget* child);
// child centred, as wide as the row up to maxWidth (a wide button in a narrow column is not cut).
QWidget* guidanceCentredUpTo(QWidget* child, int maxWidth);
