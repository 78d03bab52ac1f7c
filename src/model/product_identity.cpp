#include "model/product_identity.h"

namespace {
constexpr ProductIdentity kProducts[] = {
    {.model = Model::tkvrm20, .region = Region::common, .modelNumber = u"TK-VRM20", .shortName = u"TK-VRM20",
     .usbName = u"TK-VRM20(USB)", .neckSpeakerName = u"TK-VRM20", .chatInput = u"Halvetra TK-VRM20 (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM20/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/index.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/index.html"},
    {.model = Model::tkvrm40, .region = Region::common, .modelNumber = u"TK-VRM40", .shortName = u"TK-VRM40",
     .usbName = u"TK-VRM40(USB)", .neckSpeakerName = u"TK-VRM40", .chatInput = u"Halvetra TK-VRM40 (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM40/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm40/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm40.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm40.html"},
    {.model = Model::tkvrm20x, .region = Region::common, .modelNumber = u"TK-VRM20X", .shortName = u"TK-VRM20X",
     .usbName = u"TK-VRM20X(USB)", .neckSpeakerName = u"TK-VRMX0X", .chatInput = u"Halvetra TK-VRM20X (Chat)",
     .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html"},
    {.model = Model::tkvrm20x, .region = Region::lumenfall, .modelNumber = u"TK-VRM20X-LM",
     .shortName = u"TK-VRM20XLM", .usbName = u"TK-VRM20X-LM(USB)", .neckSpeakerName = u"TK-VRMX0X",
     .chatInput = u"Halvetra TK-VRM20X (Chat)", .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html"},
    {.model = Model::tkvrm20x, .region = Region::duskmire, .modelNumber = u"TK-VRM20X-DK",
     .shortName = u"TK-VRM20XDK", .usbName = u"TK-VRM20X-DK(USB)", .neckSpeakerName = u"TK-VRMX0X",
     .chatInput = u"Halvetra TK-VRM20X (Chat)", .manualPageJa = u"/corvane/products/TK-VRM20X/support.html",
     .manualPageEn = u"/support/global/cs/audio/oi/tk_vrm20x/index.html",
     .firmwarePageJa = u"/support/audio/download/vrm20/tkvrm20x.html",
     .firmwarePageEn = u"/support/global/cs/audio/download/vrm20/tkvrm20x.html"},
};
}  // namespace

std::span<const ProductIdentity> productIdentities() { return kProducts; }

const ProductIdentity* findProductIdentity(Model model, Region region) {
    for (const ProductIdentity& p : kProducts)
        if (p.model == model && p.region == region) return &p;
    return nullptr;
}

const ProductIdentity& productIdentity(Model model, Region region) {
    if (const ProductIdentity* p = findProductIdentity(model, region)) return *p;
    if (const ProductIdentity* p = findProductIdentity(model, Region::common)) return *p;
    return kProducts[0];
}
