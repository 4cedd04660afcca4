#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The projects of the served cities and everything hanging off them: facts, feature tags, price
// history, pictures, unit types, buildings with their units and rooms, dynamics, comments,
// ratings, viewing-bus trips, and the tables that keep what users do with them (favourites,
// comments, ratings, bus sign-ups).
//
// The tables are this module's own (made here, like the map points of the geo seed), so a data
// folder from before the projects gets them together with their rows. Later families (offers,
// orders, referrals, the housekeeper) refer to the ids below; every id is stable for a seed.
//
// Ids. One id space for all kinds of project, so a `hid` alone names a project:
//   hid          1001, 1002, ... (成都 residential first, then 成都 shops and offices, then each
//                other city's residential projects, shops and offices)
//   unit type    hid * 10 + k            (k = 1..9)          e.g. 10012
//   building     hid * 100 + k           (k = 1..9)          e.g. 100102
//   unit         building * 10 + u       (u = 1..9)          e.g. 1001021
//   room         unit * 1000 + floor * 10 + position (position 1..9 on the floor)
//                                                           e.g. 1001021123 (floor 12, room 3)
// Replies carry these ids as texts, as the app compares them as texts.
//
// projects                     one row per project
//   hid INTEGER PK, htype (1 residential, 2 shop, 3 office), name, cityid -> cities.areaid,
//   areaid -> districts.areaid, circleid -> business_circles.id (the business circle),
//   address, lat, lng (inside the district: nearer its centre than any other district's),
//   averageprice_cents (per m², in whole cents as every amount the server keeps (kit::Money); 0 =
//   not fixed yet, "待定"; NULL, from a converted older data folder, = no price known), ispoop (0 new project, 1
//   remaining units; commercial projects are always 0), openingtime and submittime ("yyyy-MM-dd": opening and
//   delivery; openingtime is also the row's date line `submittedtime`), listed_at ("yyyy-MM-dd", when it was listed),
//   developer, propertycompany, phone (may hold an extension after "转"), features (the feature tags joined by blanks,
//   as project_tags holds them), imgurl (the main picture), traffic, the payment plans allfund / mortgage / staging
//   (discounts in per cent off the total; every project offers all three) and favorable (the project's offer text, NULL
//   = none), hasdwell / hasshop / hasoffice, issandmap, the list flags yesmarket, tagtype, dcrc, video, state (1 on
//   sale, 2 not yet opened), the tag images ce, hui, qiang (hui and qiang belong to offers: 0 until offers set them),
//   ranking (list order, ascending).
// project_facts                the basic information and comparison facts, one row per project
//   hid PK -> projects, propertytype (the property-type text), btype, decorationstate, hnum,
//   volumerate, greenrate, parkingnum, propertyage, targetproperty, elevatornum, supporting,
//   level, isdivisible, floors, propertycosts (yuan per m² a month, text), prelicense (the
//   address of the pre-sale licence's scan, "/upload/licence/licence-3.jpg"), construction, completion
//   ("yyyy-MM-dd"), bayarea, shoptype, officetype, the surroundings hospital, school, bus,
//   subway, bank, supermarkets (places of the project's own city), description.
// project_tags (hid, tag)      the feature tags of the filter panel (residential, shop and office
//                              sets); `featurekey` matches a tag exactly.
// project_prices (hid, month "yyyy-MM", price_cents)   24 months up to the seeding month; the last
//                              one is the project's average price.
// project_pictures (id, hid, groupname, path, sortorder)   groups 效果图 and 实景图 (building photos),
//                              样板间 (show flat rooms) and 交通图 (transport maps).
// unit_types (id, hid, name, tname, apartmenttype, rooms, area, giftarea, roomsize, totalprice_cents,
//             img, description, sortorder)   `tname` is the group ("三居室", "商铺", "写字楼") the
//             project page and the comparison group by; area in m²; the total price = area x average
//             price (0 when the price is not fixed); img the floor-plan picture (FloorPlans) whose
//             layout and area the unit type takes as its apartmenttype and area.
// buildings (id, hid, name, floors, sortorder)   name is the building's number as text ("3").
// building_units (id, buildingid, name)          name is the unit's number as text ("1").
// rooms (id, hid, buildingid, unitid, unittypeid, floor, position, number, area, totalprice_cents,
//             sold)   number is the text on the door ("1203"); area is the unit type's; the seed's
//             prices are whole hundreds of yuan;
//             sold 1 = sold, 0 = for sale. Orders that sell a room set `sold`.
// project_dynamics (id, hid, title, content, img, publishtime)   img may be NULL; publishtime in
//             seconds since 1970. Ids start at 900001, apart from news articles.
// project_comments (id, hid, unittypeid, userid, username, headimg, content, equipment,
//             publishtime)   unittypeid set for a comment on a unit type; userid NULL for the
//             seeded commenters.
// project_ratings (id, hid, userid, total, planning, mating, traffic, environment, rated_at)
//             scores 1..5, 0 for an aspect the rater left out; one rating per user and project
//             (a new one replaces it); userid NULL for the seeded raters.
// favourites (userid, type, targetid, hid, created_at)   type 1 project, 2 unit type, 3 room;
//             hid is the project the target belongs to.
// housebus_trips (castid, cityid, title, gathertime, maxnumber, feature, favorable, phone, areaid)
// housebus_trip_projects (castid, hid, sortorder)
// housebus_signups (id, castid, userid, name, tel, number, created_at)   castid NULL for an
//             application without a trip; the seeded sign-ups have no user.
class ProjectSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("projects"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static constexpr int kFirstHid = 1001;
    static constexpr int kChengduResidential = 150;
    static constexpr int kChengduShops = 20;
    static constexpr int kChengduOffices = 20;
    // Enough for a few pages of each list in every served city, with its filters.
    static constexpr int kResidentialPerOtherCity = 24;
    static constexpr int kShopsPerOtherCity = 4;
    static constexpr int kOfficesPerOtherCity = 4;
    static constexpr int kFirstDynamicId = 900001;

    // The price bands of the filter panel, as the lists send them in `pricekey`: a project is in
    // a band when low <= its average price < high, in yuan; a price that is not fixed (0) is in none.
    struct PriceBand {
        int low;
        int high;
    };
    static const PriceBand kPriceBands[8];

    // The feature tags of the filter panel for a project kind.
    static const QStringList& featureTags(int htype);

    // Makes the tables (they may exist already); the rooms' indexes come with their rows (seed).
    static void createTables(SQLite::Database& db);
};

}  // namespace quvan::server
