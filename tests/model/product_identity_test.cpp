// The product table: one entry per model and edition, every model with its own entry, and the names the
// screens, the device and the firmware files use derived alike from it.
#include <gtest/gtest.h>

#include <set>

#include "model/product_identity.h"

TEST(ProductIdentity, OneEntryPerModelAndEditionAndEveryModelHasItsOwn) {
    std::set<std::pair<Model, Region>> seen;
    for (const ProductIdentity& p : productIdentities())
        EXPECT_TRUE(seen.insert({p.model, p.region}).second) << p.modelNumber.toString().toStdString();
    for (Model m : {Model::tkvrm20, Model::tkvrm40, Model::tkvrm20x}) {
        ASSERT_NE(findProductIdentity(m, Region::common), nullptr);
        // A model offers no edition it has no entry for: the lookup falls back to the model's own.
        for (Region r : {Region::common, Region::lumenfall, Region::duskmire}) {
            const ProductIdentity& p = productIdentity(m, r);
            EXPECT_EQ(p.model, m);
            EXPECT_EQ(p.region, findProductIdentity(m, r) ? r : Region::common);
        }
    }
}

TEST(ProductIdentity, NamesAndPagesOfEveryProduct) {
    for (const ProductIdentity& p : productIdentities()) {
        const QString number = p.modelNumber.toString();
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(p.usbName.toString(), number + QStringLiteral("(USB)"));
        EXPECT_EQ(p.firmwareModelText(), number.toLower());
        EXPECT_EQ(QString(p.shortName.toString()).remove(QLatin1Char('-')), QString(number).remove(QLatin1Char('-')));
        for (QStringView page : {p.manualPageJa, p.manualPageEn, p.firmwarePageJa, p.firmwarePageEn})
            EXPECT_TRUE(page.startsWith(u'/') && page.endsWith(u".html")) << page.toString().toStdString();
        EXPECT_TRUE(p.chatInput.endsWith(u" (Chat)"));
    }
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::lumenfall).usbName, u"TK-VRM20X-LM(USB)");
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::duskmire).shortName, u"TK-VRM20XDK");
    EXPECT_EQ(productIdentity(Model::tkvrm20x, Region::lumenfall).neckSpeakerName, u"TK-VRMX0X");
}
