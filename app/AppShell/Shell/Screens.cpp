#include "AppShell/Shell/Screens.h"

#include "kit/foundation/Log.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace Screens {

namespace {

Openers& installed()
{
    static Openers openers;
    return openers;
}

}  // namespace

void openerMissing(const char* name)
{
    kit::logWarning(QStringLiteral("Screens: no opener \"%1\" is installed; nothing opens").arg(QLatin1String(name)));
}

void install(Openers openers)
{
    installed() = std::move(openers);
}

const Openers& opener()
{
    return installed();
}

QStringList missing()
{
    const Openers& o = installed();
    const std::array listed{
        std::pair{o.projectPage.name(), o.projectPage.installed()},
        std::pair{o.search.name(), o.search.installed()},
        std::pair{o.offers.name(), o.offers.installed()},
        std::pair{o.offerInfo.name(), o.offerInfo.installed()},
        std::pair{o.groupOffer.name(), o.groupOffer.installed()},
        std::pair{o.couponOffer.name(), o.couponOffer.installed()},
        std::pair{o.queueNumber.name(), o.queueNumber.installed()},
        std::pair{o.roomSubscription.name(), o.roomSubscription.installed()},
        std::pair{o.roomSubscriptionEntry.name(), o.roomSubscriptionEntry.installed()},
        std::pair{o.isRoomSubscription.name(), o.isRoomSubscription.installed()},
        std::pair{o.roomPurchase.name(), o.roomPurchase.installed()},
        std::pair{o.createOrder.name(), o.createOrder.installed()},
        std::pair{o.dealRules.name(), o.dealRules.installed()},
        std::pair{o.referralRules.name(), o.referralRules.installed()},
        std::pair{o.signIn.name(), o.signIn.installed()},
        std::pair{o.signInFirst.name(), o.signInFirst.installed()},
        std::pair{o.myShares.name(), o.myShares.installed()},
        std::pair{o.assistantList.name(), o.assistantList.installed()},
        std::pair{o.questionList.name(), o.questionList.installed()},
        std::pair{o.delegationForm.name(), o.delegationForm.installed()},
        std::pair{o.isKeeperTab.name(), o.isKeeperTab.installed()},
        std::pair{o.connectChat.name(), o.connectChat.installed()},
    };
    QStringList names;
    for (const char* name : o.names) {
        const auto entry = std::find_if(listed.begin(), listed.end(),
                                        [name](const auto& opener) { return std::string_view(opener.first) == name; });
        // An opener left out of the list above is named as if missing: nothing here tells whether it is installed.
        if (entry == listed.end() || !entry->second)
            names << QString::fromLatin1(name);
    }
    return names;
}

}  // namespace Screens
