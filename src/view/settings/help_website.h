#pragma once
// The help links: operating instructions and firmware pages of the user's model, how to use the app,
// troubleshooting and news, each opened in the browser. HelpWebsite is the desktop pane; HelpWebsiteScreen
// the phone layout's page "/home/help_website" (it stays when the device goes away).
#include <vector>

#include <QString>
#include <QWidget>

#include "model/model_enums.h"
#include "view/theme/my_text_styles.h"
#include "view/util/control_context.h"

class AppLocalizations;
class CorvaneListManager;

struct LinkData {
    QString title;
    QString url;
    TextStyle textStyle;
};

// The model-dependent pages on the product-support site, in the UI language.
struct ModelUrls {
    QString manualUrl;
    QString firmwareUrl;

    // With no device registered in registry: the TK-VRM40 pages whatever the model.
    static ModelUrls fromModel(Model model, const AppLocalizations& texts, const CorvaneListManager& registry);
};

// The address of a page of the product-support site.
QString supportPageUrl(const QString& path);

// The five rows in order, for the selected device's model in the current language.
std::vector<LinkData> helpWebsiteLinks(Model model, const AppLocalizations& texts, const CorvaneListManager& registry);

class HelpWebsite : public QWidget {
    Q_OBJECT
public:
    // registry: the support host the links are made on.
    HelpWebsite(const ControlContext& services, CorvaneListManager& registry, QWidget* parent = nullptr);
    const std::vector<LinkData>& links() const { return _links; }
    // Opens the link of row i (what a tap on the row does).
    void open(int i) const;
    // Behind the rows where the theme lets a wallpaper show (a transparent page background): dark enough that the
    // white titles keep the contrast they have over the dark parts of the wallpaper, a bright moon under them too.
    static constexpr QRgb wallpaperPlate = 0xBF000000;
    // Where the plate lies (empty where none is drawn).
    QRect plateRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void build();
    ControlContext _services;
    CorvaneListManager& _registry;
    std::vector<LinkData> _links;
    QWidget* _content = nullptr;
};

class HelpWebsiteScreen : public QWidget {
    Q_OBJECT
public:
    HelpWebsiteScreen(const ControlContext& services, CorvaneListManager& registry, QWidget* parent = nullptr);
    HelpWebsite* pane() const { return _pane; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HelpWebsite* _pane;
};
