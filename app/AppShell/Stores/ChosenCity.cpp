#include "ChosenCity.h"

#include "UserDefaults.h"
#include "WebsiteDao.h"
#include "kit/foundation/Log.h"

namespace ChosenCity {

std::optional<Website> siteOf(const QString& areaid)
{
    return WebsiteDao().selectWebsiteWithAreaid(areaid);
}

void bind(const QString& areaid, const std::optional<Website>& site)
{
    if (!site)
        kit::log(QStringLiteral("city %1 has no site; its lists are the server's default city").arg(areaid));
    // The code first: a reader between the two writes sees the new code with the old id at
    // worst, and the next request carries both.
    UserDefaults::writeUserDefaultObjectValue(site ? site->websitecode : QString(), UserDefaultKey::websitecode);
    UserDefaults::writeUserDefaultObjectValue(areaid, UserDefaultKey::region_id);
}

QString siteCode()
{
    return UserDefaults::readText(UserDefaultKey::websitecode);
}

}  // namespace ChosenCity
