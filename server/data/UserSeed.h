#pragma once

#include "SeedModule.h"

#include <QList>

namespace quvan::server {

// The demo accounts. All sign in with the password "123456"; user names and everything that
// identifies a person (phone numbers, identity numbers) are invented.
class UserSeed final : public SeedModule {
public:
    static constexpr const char* kDemoPassword = "123456";
    // The consultant's user name, also the consultant's name and chat name.
    static constexpr const char* kConsultant = "曾雯";
    // The demo accounts' ids (the chat service signs them in with the demo password while it is
    // still theirs).
    static QList<qint64> userIds();

    QString name() const override { return QStringLiteral("users"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    // A check digit per GB 11643 for the first 17 digits of an identity number.
    static QChar identityCheckDigit(const QString& first17);
};

}  // namespace quvan::server
