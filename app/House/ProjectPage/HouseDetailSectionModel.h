#pragma once

#include "kit/foundation/Value.h"

#include <array>
#include <vector>

// The project page's sections, in the order the table shows them.
enum class HouseDetailSection {
    Summary,  // the photo header, the name, price and facts (a second row when expanded)
    Offer,  // the most pressing offer and "查看优惠列表"
    Queue,  // the room-number queue
    UnitTypes,  // the strip of unit types
    SitePlan,  // the site plan's web page (residential only)
    Rating,  // the ratings (residential only)
    Comments,  // the newest comments (residential only)
    Map,  // the location row
    Chart,  // the average-price chart
    Dynamic,  // the newest dynamic and "查看更多楼盘动态"
    SameArea,  // the strip of projects of the same district
    Consultants,  // the strip of online consultants
};

// Which of the project page's sections show, with how many rows and how tall, from the detail
// reply ("newhouse/show") and the project's kind. No widgets: the mapping from a reply to the
// sections is tested headless against the sample server's projects.
struct HouseDetailSectionModel {
    using Section = HouseDetailSection;
    static constexpr int kSections = static_cast<int>(Section::Consultants) + 1;
    static constexpr std::array<Section, kSections> kAll{
        Section::Summary,  Section::Offer, Section::Queue, Section::UnitTypes, Section::SitePlan, Section::Rating,
        Section::Comments, Section::Map,   Section::Chart, Section::Dynamic,   Section::SameArea, Section::Consultants};
    // "Hidden" sizes are a hair above zero, so that the table does not take its own default.
    static constexpr double kHidden = 0.001;
    static constexpr double kHiddenSitePlan = 0.0001;
    static constexpr double kHeaderHeight = 42;
    static constexpr double kPhotoHeaderHeight = 200;
    static constexpr double kBottomRoom = 44;

    // The table's section index of a section, and back (an index past the last is the last).
    static int index(Section section) { return static_cast<int>(section); }
    static Section at(int index);

    // The model of a detail reply's `data` for a project of kind `htype` (1 residential, 2 shop,
    // 3 office). A section is left out when its key holds JSON null (an absent key counts as
    // present, as the server always sends the key); the ratings need a non-empty dictionary, the
    // comments and the chart a non-empty list. Not a dictionary: only the always-shown sections.
    static HouseDetailSectionModel fromDetail(const kit::Value& detail, int htype);

    int htype = 0;
    bool isShowExpandle = false;
    bool isNewFavorable = false;
    bool isContainRowNumber = false;
    bool isContainHouseType = false;
    bool issandmap = false;
    bool hasGrade = false;
    int commentCount = 0;
    bool isContatinChart = false;
    bool isContainDynamic = false;
    bool isContainOtherHouse = false;
    bool isContainLineUser = false;

    bool residential() const { return htype == 1; }
    int rows(Section section) const;
    double rowHeight(Section section, int row) const;
    double headerHeight(Section section) const;
    double footerHeight(Section section) const;
    // Whether the section gets a header view at all (its height decides whether it shows).
    bool hasHeaderView(Section section) const;
    // The sections that show at least one row.
    std::vector<Section> shown() const;
};
