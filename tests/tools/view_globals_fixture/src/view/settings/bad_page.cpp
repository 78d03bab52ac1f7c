// A page that reaches for two process-wide objects; localeProvider() in this comment is not a use.
void BadPage::build() {
    auto& vm = qorControlViewModelProvider();
    const bool agreed = AppSettingsRepository::instance().getPrivacyPolicyAgreement().has_value();
    _services.state.locale.watch(this, [this](const QString&) { retranslate(); });
    _services.vm.holder().value();
    myFirmwareService();
}
