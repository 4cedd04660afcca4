/*
 * Builds the table that pairs settings keys with the store they live in and the kind of value kept
 * there. The rows copy the key constants of the header and stand in two groups, archived ones
 * first and plain ones after. Callers share one table through a const reference, so they can walk
 * it but not change it.
 */
#include "UserDefaultKeys.h"

#include "ChosenCity.h"

namespace UserDefaultKey {

const std::vector<Entry>& catalogue()
{
    using S = Storage;
    using K = Kind;
    // Made on the first call, which C++ guarantees to happen once even between threads, and kept
    // until the program ends, so the returned reference stays valid. A new key needs its row added
    // here by hand, as nothing ties the constants to this list.
    static const std::vector<Entry> entries = {
        {islogin, S::Archived, K::Boolean},
        {username, S::Archived, K::Text},
        {password, S::Archived, K::Text},
        {usercod, S::Archived, K::Text},
        {RED_PACKET_USERCODE, S::Archived, K::Text},
        {loginData, S::Archived, K::Dictionary},
        {havesafepsd, S::Archived, K::Boolean},
        {CURR_LOCATION, S::Archived, K::Location},
        {CURR_ADDRESSDIC, S::Archived, K::Dictionary},
        {CURR_SHOW_CITY, S::Archived, K::NeverWritten},
        {region_id, S::Archived, K::Text},
        {region, S::Archived, K::Text},
        {region_pid, S::Archived, K::Text},
        {websitecode, S::Archived, K::Text},
        {location, S::Archived, K::Dictionary},
        {Positioning, S::Archived, K::Text},
        {SEARCH_HOUSE_DELEGATION_KEY, S::Archived, K::Integer},
        {SEARCH_HOUSE_ASSISTANT_KEY, S::Archived, K::Integer},
        {SEARCH_HOUSE_REAPACKET_KEY, S::Archived, K::Integer},
        {ENTER_BACKGROUND_TIME, S::Archived, K::Text},
        {SHOW_IMAGE_WIFI, S::Archived, K::Boolean},
        {isImage, S::Archived, K::NeverWritten},
        {pushState, S::Archived, K::NeverWritten},
        {HOME_NEWS_INFO_LIST, S::Archived, K::Array},
        {BuildingDishScreening, S::Archived, K::Text},
        {title, S::Archived, K::Dictionary},
        {consultantPhone, S::Archived, K::NeverWritten},
        {PUSH_REGISTRATIONID, S::Archived, K::Text},
        {FIRSTRUN, S::Plain, K::Boolean},
        {record, S::Plain, K::Array},
        {FaceMap, S::Plain, K::Dictionary},
        {AppleLanguages, S::Plain, K::Array},
        {myUserId, S::Plain, K::NeverWritten},
        {myUserPassword, S::Plain, K::NeverWritten},
    };
    return entries;
}

}  // namespace UserDefaultKey
