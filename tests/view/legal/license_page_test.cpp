// The licence page: folding and sorting, the gutter and layout thresholds, the first package at once on a wide
// window, the switch between layouts, and a registry that covers every library the executable links.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "view/legal/license_page.h"
#include "view/legal/license_registry.h"
#include "view/navigation/navigator.h"
#include "view/util/size_extension.h"

namespace {
// Builds an entry with unindented paragraphs. The texts are captured by value because the entry
// keeps the closure and produces the paragraphs after this function has returned.
LicenseEntryPtr entry(QStringList packages, QStringList paragraphs = {"text"}) {
    return std::make_shared<LicenseEntry>(packages, [paragraphs] {
        std::vector<LicenseParagraph> out;
        for (const auto& p : paragraphs) out.push_back({p, 0});
        return out;
    });
}

// Runs the page against a small known registry and a fake scheduler, so loading moves on only when
// a test runs the pending work.
class LicensePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setTransitionsEnabled(false);
        // This size is held apart from any widget's own size, so a test for another window size
        // has to set both.
        SizeExtension::setWindowSize(QSizeF(1024, 768));
        // Entry 1 covers two packages and entry 2 repeats one of them, so beta gets two licences.
        // Folded, the packages are zeta 0, Alpha 1, beta 2 and Gamma 3; these are the indexes that
        // openPackage takes in the tests below.
        LicenseRegistry::setSourceForTesting([] {
            return std::vector<LicenseEntryPtr>{entry({"zeta"}, {"Z one", "Z two"}), entry({"Alpha", "beta"}),
                                                entry({"beta"}, {"B"}), entry({"Gamma"})};
        });
    }
    void TearDown() override {
        // The plain LicenseRegistry tests at the end read the real list, so the source set here
        // must not outlast the test.
        LicenseRegistry::setSourceForTesting(nullptr);
        Navigator::setTransitionsEnabled(true);
    }
    // Work that runs may queue more work: loading the list queues the details, which produce one
    // licence per turn. Ten rounds are ample for the two licences a package has here at most; a
    // longer source would need more.
    void settle() {
        for (int i = 0; i < 10; ++i) clock->runPending();
    }
    ScopedFakeScheduler clock;
};
}  // namespace

TEST_F(LicensePageTest, TheFirstPackageSeenStaysFirstAndTheRestSortWithoutCase) {
    const LicenseData d = LicenseData::fold(LicenseRegistry::entries());
    // Sorting all four without case would put zeta last, and sorting with case would put Gamma
    // before beta. The expected order rules out both.
    EXPECT_EQ(d.packages, (QStringList{"zeta", "Alpha", "beta", "Gamma"}));
    EXPECT_EQ(d.firstPackage, "zeta");
    // These are indexes into the list of entries: beta is named by entry 1 together with Alpha and
    // by entry 2 alone.
    EXPECT_EQ(d.packageLicenseBindings.value("beta"), (std::vector<int>{1, 2}));  // arrival order
    EXPECT_EQ(d.licensesOf("beta").size(), 2u);
}

TEST_F(LicensePageTest, GutterAndLayoutThresholds) {
    EXPECT_EQ(LicensePage::gutterFor(719), 12);
    EXPECT_EQ(LicensePage::gutterFor(720), 24);
    EXPECT_EQ(LicensePage::layoutModeFor(839), LicensePage::LayoutMode::nested);
    EXPECT_EQ(LicensePage::layoutModeFor(840), LicensePage::LayoutMode::lateral);
    LicensePage page;
    // A visible widget gets its resize event at once, while a hidden one gets it when it is shown.
    // The page is therefore shown before its width is changed in the loop.
    page.show();
    // The widths lie on both sides of each threshold and are taken out of order, so the page
    // crosses from nested to lateral and back again on one instance.
    for (int w : {839, 840, 719, 720}) {
        page.resize(w, 600);
        EXPECT_EQ(page.layoutMode(), LicensePage::layoutModeFor(w)) << w;
        EXPECT_EQ(page.gutter(), LicensePage::gutterFor(w)) << w;
    }
}

// The list's header: the application's name 24 below the list's top (and 24 above the rows' gap), whole, in
// both layouts.
TEST_F(LicensePageTest, HeaderStands24BelowTheTopOfTheList) {
    // 1024 is above the 840 threshold and gives the lateral layout; 600 is below it and gives the
    // nested one.
    for (QSize size : {QSize(1024, 768), QSize(600, 800)}) {
        SCOPED_TRACE(size.width());
        SizeExtension::setWindowSize(QSizeF(size));
        LicensePage page;
        page.resize(size);
        page.show();
        settle();
        auto* header = page.findChild<QLabel*>(QStringLiteral("licenseHeader"));
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(header->isVisible());
        auto* list = page.findChild<QScrollArea*>(QStringLiteral("licensePackageList"));
        ASSERT_NE(list, nullptr);
        // The name's box: 24 below the list's top, as high as its text (so the text is not centred into the
        // space above it).
        EXPECT_EQ(header->mapTo(list->viewport(), QPoint()).y() + header->contentsRect().top(), 24);
        // heightForWidth includes the margins, so they are taken off before the comparison with
        // the contents. A header wrapped onto two lines must have room for both.
        EXPECT_GE(header->contentsRect().height(), header->heightForWidth(header->width()) -
                                                         header->contentsMargins().top() -
                                                         header->contentsMargins().bottom());
        // A lower bound that does not rest on the label's own calculation: at least one line of
        // its font.
        EXPECT_GE(header->contentsRect().height(), QFontMetrics(header->font()).height());
    }
}

TEST_F(LicensePageTest, AWideWindowShowsTheFirstPackageAtOnceOneLicencePerTurn) {
    LicensePage page;
    page.resize(1024, 768);
    page.show();
    // Showing the page loads nothing by itself; the list comes with the first scheduler turn.
    EXPECT_FALSE(page.isLoaded());
    clock->runPending();  // the list loads
    ASSERT_TRUE(page.isLoaded());
    LicenseDetails* details = page.visibleDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->package(), "zeta");
    // The package was put beside the list without being opened, so the focus stays on the list.
    // The narrowing test below depends on this difference.
    EXPECT_EQ(page.focus(), LicensePage::Focus::master);
    settle();
    EXPECT_TRUE(details->isComplete());
    EXPECT_TRUE(details->text().contains("Z two"));

    // beta has two licences: produced one per turn.
    page.openPackage(2);
    // Asked for again because the earlier pointer was the view of zeta, which opening another
    // package may have replaced.
    details = page.visibleDetails();
    ASSERT_EQ(details->package(), "beta");
    // Opening returns before any licence has been produced, so a package with long texts does not
    // hold up the click.
    EXPECT_EQ(details->producedLicenses(), 0);
    clock->runPending();
    EXPECT_GE(details->producedLicenses(), 1);
    settle();
    EXPECT_EQ(details->producedLicenses(), 2);
}

// Both halves go from 1000 to 800 and so cross the 840 threshold downwards. What the nested layout
// shows then depends on whether a package was opened or merely preselected.
TEST_F(LicensePageTest, NarrowingAfterAnOpenedPackageShowsItsDetailPageAnInitialChoiceLeavesTheList) {
    {
        LicensePage page;
        page.resize(1000, 700);
        page.show();
        settle();
        page.resize(800, 700);  // only the initial choice was shown
        settle();
        EXPECT_EQ(page.layoutMode(), LicensePage::LayoutMode::nested);
        // No details are visible because the list is what the narrow window shows.
        EXPECT_EQ(page.visibleDetails(), nullptr);
    }
    LicensePage page;
    page.resize(1000, 700);
    page.show();
    settle();
    page.openPackage(3);
    page.resize(800, 700);
    settle();
    ASSERT_NE(page.visibleDetails(), nullptr);
    EXPECT_EQ(page.visibleDetails()->package(), "Gamma");
    EXPECT_EQ(page.selectedIndex(), 3);
    EXPECT_TRUE(page.handleBack());  // the inner navigator first
    EXPECT_EQ(page.visibleDetails(), nullptr);
    // With the detail page closed there is nothing left inside to go back from, and false tells
    // the caller so.
    EXPECT_FALSE(page.handleBack());
}

TEST_F(LicensePageTest, AFailingRegistryShowsItsErrorText) {
    // The return type is written out because a lambda that only throws would be deduced as void
    // and could not serve as a source. The page must catch the exception and show its text.
    LicenseRegistry::setSourceForTesting([]() -> std::vector<LicenseEntryPtr> { throw std::runtime_error("broken list"); });
    LicensePage page;
    page.resize(500, 600);
    // The page is never shown in this test, so the error label has to exist after the load alone;
    // it is looked up by name and not checked for visibility.
    settle();
    auto* error = page.findChild<QLabel*>("licenseError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "broken list");
}

TEST(LicenseRegistry, ParagraphsKeepIndentationAndCentreLoneIndentedTitles) {
    const auto p = LicenseRegistry::parseParagraphs(
        "                    GNU GENERAL PUBLIC LICENSE\n\nFirst paragraph that is long enough to be joined with the\nnext line of it.\n\n    Indented item\n");
    ASSERT_EQ(p.size(), 3u);
    // A title alone in its paragraph and deeply indented gets the special centred value instead of
    // a level.
    EXPECT_EQ(p[0].indent, LicenseParagraph::centeredIndent);
    EXPECT_EQ(p[0].text, "GNU GENERAL PUBLIC LICENSE");
    // A single line break inside a paragraph becomes one space; a blank line is what ends a
    // paragraph.
    EXPECT_EQ(p[1].text, "First paragraph that is long enough to be joined with the next line of it.");
    // Four leading spaces come out as 2, so indent is a level and not a count of spaces.
    EXPECT_EQ(p[2].indent, 2);
}

// Each library in the executable's dynamic section maps to an entry of the registry; the C library and the
// compiler's runtime belong to the operating system, the sanitizers to the test build, and the application's own
// layer libraries (shared in the test build) to this program.
TEST(LicenseRegistry, EveryLibraryTheExecutableLinksHasAnEntryWithItsCopyright) {
    const auto entries = LicenseRegistry::entries();
    QStringList packages;
    for (const auto& e : entries) {
        packages << e->packages();
        const auto paragraphs = e->paragraphs();
        ASSERT_FALSE(paragraphs.empty()) << e->packages().join(",").toStdString();
        QString all;
        for (const auto& p : paragraphs) all += p.text + "\n";
        EXPECT_TRUE(all.contains("Copyright", Qt::CaseInsensitive)) << e->packages().join(",").toStdString();
    }
    // Fonts are data and nlohmann-json is used as headers, so none of these appears among the
    // linked libraries checked below. They have to be named by hand.
    for (const char* font : {"Noto CJK", "Material Icons", "Courier Prime", "DejaVu fonts", "nlohmann-json"})
        EXPECT_TRUE(packages.contains(font)) << font;

    const QString exe = QCoreApplication::applicationDirPath() + "/../corvane-engine";
    if (!QFileInfo::exists(exe)) GTEST_SKIP() << "the executable is not built";
    // A build with the layers as shared libraries: their own dependencies count, the layers themselves are ours.
    QStringList files{exe};
    // When no such library lies beside the executable, the list keeps the executable alone and the
    // rest works unchanged.
    for (const QFileInfo& layer : QDir(QFileInfo(exe).absolutePath()).entryInfoList({"libcorvane_*.so"}, QDir::Files))
        files << layer.filePath();
    QProcess readelf;
    readelf.start("readelf", QStringList{"-d"} + files);
    // False both when readelf cannot be started and when it takes longer than 30 seconds.
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QString out = QString::fromUtf8(readelf.readAllStandardOutput());
    // Each pattern gives the package that must be in the registry. Most are prefixes, so
    // libQt6Core.so.6 falls under Qt; matching heeds case, which keeps libqt6keychain apart from
    // libQt6. A newly linked library needs a line here as well as a registry entry.
    const std::vector<std::pair<QString, QString>> owners{
        {"^libQt6", "Qt"},          {"^libhidapi", "hidapi"},     {"^libsodium", "libsodium"},
        {"^libqt6keychain", "QtKeychain"}, {"^librlottie", "rlottie"}, {"^lib(GLX|OpenGL|GL|EGL)\\.", "libglvnd"}};
    // The \.so after the group makes the names match whole: libc.so.6 is passed over, but a longer
    // name that merely starts with libc is not.
    const QRegularExpression system("^(libc|libm|libstdc\\+\\+|libgcc_s|ld-linux.*|libpthread|libdl|libasan|libubsan|liblsan|libcorvane_[a-z]+)\\.so");
    int needed = 0;
    // Takes the name in brackets from each NEEDED line: "(NEEDED) Shared library:
    // [libsodium.so.23]" gives libsodium.so.23.
    auto it = QRegularExpression(R"(\(NEEDED\)[^\[]*\[([^\]]+)\])").globalMatch(out);
    while (it.hasNext()) {
        const QString lib = it.next().captured(1);
        // Counted before the system libraries are passed over, and once for each file that needs
        // the library.
        ++needed;
        if (system.match(lib).hasMatch()) continue;
        QString owner;
        for (const auto& [pattern, package] : owners)
            if (QRegularExpression(pattern).match(lib).hasMatch()) owner = package;
        EXPECT_FALSE(owner.isEmpty()) << "no licence entry for " << lib.toStdString();
        if (!owner.isEmpty()) {
            EXPECT_TRUE(packages.contains(owner)) << lib.toStdString();
        }
    }
    // Without this, output that could not be read would give no matches, the loop would not run
    // and the test would pass having checked nothing.
    EXPECT_GT(needed, 5);
}
