#pragma once
// The licence page: the licences of the libraries and fonts inside the application, grouped by package. A
// list of packages (the application's name as its header, then one row per package with its licence count)
// and the details of one package (its licences' paragraphs, one licence produced per turn of the event loop
// so the page stays responsive). Narrower than 840 the list and the details are two pages of an inner
// navigator (nested); from 840 the list stands at the left and the details lie over the rest (lateral).
#include <optional>
#include <vector>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "view/legal/license_registry.h"

class QLabel;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

// The registry folded by package: the entries in arrival order, each package's entry indexes in arrival order,
// the package names (first seen first, the rest sorted by their lower-case forms) and the first package seen.
struct LicenseData {
    std::vector<LicenseEntryPtr> licenses;
    QHash<QString, std::vector<int>> packageLicenseBindings;
    QStringList packages;
    QString firstPackage;

    void addLicense(const LicenseEntryPtr& entry);
    void sortPackages();
    std::vector<LicenseEntryPtr> licensesOf(const QString& package) const;
    static LicenseData fold(const std::vector<LicenseEntryPtr>& entries);
};

// A package's details: a title of two lines (the name and the licence count), then each licence after a
// divider, produced one licence per scheduled turn; a progress circle ends the list until the last is done.
class LicenseDetails : public QWidget {
    Q_OBJECT
public:
    LicenseDetails(QString package, std::vector<LicenseEntryPtr> licenses, bool showBack, QWidget* parent = nullptr);
    const QString& package() const { return _package; }
    int producedLicenses() const { return _produced; }
    bool isComplete() const { return _produced == int(_licenses.size()); }
    int paragraphCount() const { return _paragraphs; }
    QString text() const;
    QWidget* backButton() const { return _back; }

Q_SIGNALS:
    void backRequested();

private:
    void produceNext();
    QString _package;
    std::vector<LicenseEntryPtr> _licenses;
    int _produced = 0;
    int _paragraphs = 0;
    QTextEdit* _text;
    QWidget* _progress;
    QWidget* _back = nullptr;
};

class LicensePage : public QWidget {
    Q_OBJECT
public:
    enum class LayoutMode { nested, lateral };
    enum class Focus { master, detail };
    static constexpr int lateralBreakpoint = 840;
    static constexpr int masterViewWidth = 320;
    static constexpr int cardElevation = 4;
    static constexpr int maxCardWidth = 600;
    static constexpr int titleBarHeight = 56;

    explicit LicensePage(QWidget* parent = nullptr);

    // 24 on a window at least 720 wide, else 12.
    static int gutterFor(double windowWidth);
    static LayoutMode layoutModeFor(double availableWidth);
    int gutter() const;

    LayoutMode layoutMode() const { return _mode; }
    Focus focus() const { return _focus; }
    bool isLoaded() const { return _loaded; }
    QString errorText() const { return _error; }
    const LicenseData& data() const { return _data; }
    std::optional<int> selectedIndex() const { return _selected; }
    // The details in front (nested: the pushed detail page; lateral: the sheet), or null.
    LicenseDetails* visibleDetails() const;
    QWidget* packageRow(int index) const;
    QWidget* packageList() const { return _list; }

    // A tap on a package row.
    void openPackage(int index);
    // A back request: the inner navigator's detail page first; false when there was nothing to go back to.
    bool handleBack();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void build(LayoutMode mode);
    QWidget* makePackageList(bool highlightSelected);
    void startLoading();
    void loaded();
    void showDetails(const QString& package, bool animate);
    void placeLateralDetails();
    void updateBackButton();

    LayoutMode _mode = LayoutMode::nested;
    bool _built = false;
    Focus _focus = Focus::master;
    std::optional<int> _selected;
    QString _lastDetail;  // the package last opened by the user
    QString _initialDetail;
    LicenseData _data;
    bool _loaded = false;
    QString _error;
    QWidget* _body = nullptr;
    QPointer<QWidget> _list;
    QPointer<QVBoxLayout> _listColumn;
    QPointer<QStackedWidget> _inner;
    QPointer<LicenseDetails> _details;
    QPointer<QWidget> _detailsCard;
    std::vector<QPointer<QWidget>> _rows;
    quint64 _loadGeneration = 0;
};

// Pushes a page holding LicensePage on the navigator nearest to context (not the root navigator).
void showMyLicensePage(QWidget* context);
