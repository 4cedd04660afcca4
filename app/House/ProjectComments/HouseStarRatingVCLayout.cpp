/*
 * Builds the rating screen's views in one pass: a caption and a star control for each entry of one
 * table, then the submit button under the last row. The controls and the button are left in the
 * controller's outlets, and viewDidLoad attaches the handlers to them afterwards. Nothing here
 * reads or stores a score.
 */
#include "House/ProjectComments/HouseStarRatingVC.h"

#include "AppShell/Style/AppStyle.h"
#include "House/ProjectComments/ProjectCommentsStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Label.h"

namespace {

constexpr double kFirstRowY = AppStyle::Metric::navigationBarBottom + 20;
constexpr double kRowStep = 50;
constexpr double kCaptionX = 20;
constexpr double kCaptionWidth = 80;
constexpr double kStarsX = 110;
constexpr double kStarSize = 30;
constexpr double kStarGap = 6;
constexpr double kButtonHeight = 44;

struct Aspect {
    int tag;
    const char16_t* caption;
};

// Row order on the screen and slot order in starRatings. The array there has five slots, so a
// sixth entry would write past its end.
constexpr Aspect kAspects[] = {
    {HouseStarRatingVC::kTotalTag, u"综合评分"},   {HouseStarRatingVC::kHousetypeTag, u"户型"},
    {HouseStarRatingVC::kMatingTag, u"配套"},      {HouseStarRatingVC::kTrafficTag, u"交通"},
    {HouseStarRatingVC::kEnvironmentTag, u"环境"},
};

}  // namespace

void buildHouseStarRatingVC(HouseStarRatingVC* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);

    for (size_t n = 0; n < std::size(kAspects); ++n) {
        const double y = kFirstRowY + static_cast<double>(n) * kRowStep;
        AppStyle::label(root, QRectF(kCaptionX, y, kCaptionWidth, kStarSize), ProjectCommentsStyle::ratingAspect(),
                        QString::fromUtf16(kAspects[n].caption));

        // Five steps of 36 give a width of 180, so the stars span x 110 to 290.
        auto* stars = new kit::StarRating(QRectF(kStarsX, y, 5 * (kStarSize + kStarGap), kStarSize));
        stars->setEmptyStarImage(kit::Image::named(QStringLiteral("xing_n.png")));
        stars->setFullStarImage(kit::Image::named(QStringLiteral("xing_p.png")));
        // Dragging back past the first star leaves the aspect unrated.
        stars->minimumRating = 0;
        // The tag alone ties a control to its score: 103 lands in the model's slot 2, whatever row
        // it stands in.
        stars->setTag(kAspects[n].tag);
        root->addSubview(stars);
        controller->starRatings[n] = stars;
    }

    // Follows the table's length: five rows of 50 plus 20 put the button 270 below the first row's
    // top.
    const double buttonY = kFirstRowY + std::size(kAspects) * kRowStep + 20;
    auto* button = new kit::Button(QRectF(20, buttonY, AppStyle::Page::frame().width() - 40, kButtonHeight));
    button->setTitle(QStringLiteral("提交"));
    AppStyle::buttonTitle(button, ProjectCommentsStyle::actionButton().font,
                          ProjectCommentsStyle::actionButton().colour);
    button->setTitleColor(AppStyle::Colour::selectedRow, kit::Control::Highlighted);
    button->setBackgroundColor(AppStyle::Colour::score);
    button->setCornerRadius(5);
    root->addSubview(button);
    controller->commitButton = button;

    controller->setView(root);
}
