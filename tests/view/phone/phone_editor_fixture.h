#pragma once
// The control fixture in a narrow phone window (414x896 unless a test picks another size): the editor, the
// drop-down and the enlarged equaliser over a ready record with a virtual transmitter attached.
#include "view/shared/control_fixture.h"

class PhoneEditorFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        resizeWindow(QSize(414, 896));
    }
    void TearDown() override {
        ControlFixture::TearDown();
        SizeExtension::setWindowSize(QSizeF(1024, 768));
    }
    void resizeWindow(QSize s) {
        SizeExtension::setWindowSize(QSizeF(s));
        nav.resize(s);
        settle();
    }
    // A TK-VRM20 with nine modes in the order 0..8, all enabled, mode 3 current.
    void makeNineModes(const std::function<void(CorvaneModel&)>& change = {}) {
        makeDevice([&](CorvaneModel& m) {
            m.model = Model::tkvrm20;
            m.soundModeEnable.assign(9, true);
            m.soundModeOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8};
            m.soundMode = m.getSoundMode(3);
            if (change) change(m);
        });
    }
    // The order carried by the last order frame the transmitter received (after the two flag bytes).
    std::vector<int64_t> sentOrder() {
        const auto p = lastPayload(EnmCommand::setSoundModeAdvancedRequest);
        return p.size() < 2 ? std::vector<int64_t>{} : std::vector<int64_t>(p.begin() + 2, p.end());
    }
};
