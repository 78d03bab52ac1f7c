// Feeds arbitrary bytes to the application version check as the version server's answer: any JSON (members
// of any type, versions of any length and characters) never crashes, and a notice appears only for a newer
// version whose checksum holds, with the message of the language asked for. With the first byte's low bit set
// the target signs the JSON it was given with the run's salt, so the checks after the checksum are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "platform/logger.h"
#include "platform/network_settings.h"
#include "platform/scheduler.h"
#include "services/app_version_check.h"
#include "support/fake_http_client.h"

namespace {
struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
        logger().setThreshold(Logger::Level::off);
        http.immediate = true;
    }
    QCoreApplication* app;
    FakeScheduler clock;
    FakeHttpClient http;
};

// A member as the check reads it: a string as it is, anything else but null in its JSON form.
QString member(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 1) return 0;
    const bool sign = data[0] & 1;
    const bool japanese = data[0] & 2;
    QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    auto j = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    const bool object = !j.is_discarded() && j.is_object();
    if (sign && object) {
        j["checksum"] = AppVersionCheck::digest(networkSettings().salt(), member(j, "version"),
                                                member(j, "message_jp"), member(j, "message_en"))
                            .toStdString();
        body = QByteArray::fromStdString(j.dump());
    }
    const QUrl url = networkSettings().versionServerUrl(AppVersionCheck::versionFilePath());
    env.http.answer(url, HttpResponse{200, body, {}});
    std::optional<QString> notice;
    AppVersionCheck::run(QStringLiteral("1.0.0"), QStringLiteral("1"), japanese ? QStringLiteral("ja") : QStringLiteral("en"),
                         nullptr, [&notice](const QString& message) { notice = message; });
    env.clock.advance(Millis(1));
    env.http.clear();
    if (notice) {
        if (!object) std::abort();
        if (*notice != member(j, japanese ? "message_jp" : "message_en")) std::abort();
        if (!AppVersionCheck::isNewerVersion(AppVersionCheck::normalizeIncomingVersion(member(j, "version")),
                                             QStringLiteral("1.0.0.1")))
            std::abort();
    }
    return 0;
}
