#include "model/custom_eq.h"

#include "model/corvane_model.h"

std::vector<CustomEqPtr> CustomEq::defaults(const CorvaneModel& model) {
    std::vector<CustomEqPtr> presets;
    for (int slot = 0; slot < 3; ++slot) {
        auto p = std::make_shared<CustomEq>();
        p->name = QStringLiteral("Custom%1").arg(slot + 1);
        p->values = std::vector<double>(24, 12.0);
        p->baseSoundMode = model.getSoundMode(0);
        presets.push_back(std::move(p));
    }
    return presets;
}

QString CustomEq::toString() const {
    return QStringLiteral("CustomEq(%1)").arg(name);
}
