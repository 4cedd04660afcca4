/*
 * Names the settings keys as shared string constants and defines the row type that tells how a key
 * is stored and what it holds. The text of a constant is what the store knows the entry by, so
 * changing the text leaves a saved value behind under the old key, while renaming the constant
 * does not. Code that handles one setting uses its constant; code that handles them in bulk goes
 * through the catalogue.
 */
#pragma once

#include <QString>

#include <vector>

// The settings vocabulary: every user-default key the app reads or writes, and how.
namespace UserDefaultKey {

// Archived keys (written and read through UserDefaults).
inline const QString islogin = QStringLiteral("islogin");
inline const QString username = QStringLiteral("username");
inline const QString password = QStringLiteral("password");
inline const QString usercod = QStringLiteral("usercod");
inline const QString RED_PACKET_USERCODE = QStringLiteral("RED_PACKET_USERCODE");
inline const QString loginData = QStringLiteral("loginData");
inline const QString havesafepsd = QStringLiteral("havesafepsd");
inline const QString CURR_LOCATION = QStringLiteral("CURR_LOCATION");
inline const QString CURR_ADDRESSDIC = QStringLiteral("CURR_ADDRESSDIC");
inline const QString CURR_SHOW_CITY = QStringLiteral("CURR_SHOW_CITY");
inline const QString region_id = QStringLiteral("region_id");
inline const QString region = QStringLiteral("region");
inline const QString region_pid = QStringLiteral("region_pid");
inline const QString location = QStringLiteral("location");
inline const QString Positioning = QStringLiteral("Positioning");
inline const QString SEARCH_HOUSE_DELEGATION_KEY = QStringLiteral("SEARCH_HOUSE_DELEGATION_KEY");
inline const QString SEARCH_HOUSE_ASSISTANT_KEY = QStringLiteral("SEARCH_HOUSE_ASSISTANT_KEY");
inline const QString SEARCH_HOUSE_REAPACKET_KEY = QStringLiteral("SEARCH_HOUSE_REAPACKET_KEY");
inline const QString ENTER_BACKGROUND_TIME = QStringLiteral("ENTER_BACKGROUND_TIME");
inline const QString SHOW_IMAGE_WIFI = QStringLiteral("SHOW_IMAGE_WIFI");
inline const QString isImage = QStringLiteral("isImage");
inline const QString pushState = QStringLiteral("pushState");
inline const QString HOME_NEWS_INFO_LIST = QStringLiteral("HOME_NEWS_INFO_LIST");
inline const QString BuildingDishScreening = QStringLiteral("BuildingDishScreening");
inline const QString title = QStringLiteral("title");
inline const QString consultantPhone = QStringLiteral("consultantPhone");
inline const QString PUSH_REGISTRATIONID = QStringLiteral("PUSH_REGISTRATIONID");

// Plain keys (the platform store directly, not archived).
inline const QString FIRSTRUN = QStringLiteral("FIRSTRUN");
inline const QString record = QStringLiteral("record");
inline const QString FaceMap = QStringLiteral("FaceMap");
inline const QString AppleLanguages = QStringLiteral("AppleLanguages");
inline const QString myUserId = QStringLiteral("myUserId");
inline const QString myUserPassword = QStringLiteral("myUserPassword");

// Decides the route to a value: a walker of the catalogue can use UserDefaults for Archived keys
// only, since that class calls nothing but the archived operations.
enum class Storage { Archived, Plain };
// NeverWritten takes the place of a value type, so such a key gives a walker no type to check:
// isImage is one, while SHOW_IMAGE_WIFI is a Boolean.
enum class Kind { Boolean, Integer, Text, Dictionary, Array, Location, NeverWritten };

// The catalogue fills these by position: key, storage, kind.
struct Entry {
    QString key;
    Storage storage;
    Kind kind;
};

// The whole catalogue, for code that walks every key (tests, diagnostics).
const std::vector<Entry>& catalogue();

}  // namespace UserDefaultKey
