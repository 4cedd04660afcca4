// The album's rules without its widgets: the pictures of the chosen type, their addresses and the
// page counter.
#include "House/ProjectPage/BUPOViewControllerModel.h"

#include "AppShell/Shell/ApiConfig.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(AlbumModel, ShowsTheChosenTypesPicturesAndNoneForATypeWithout)
{
    // The second group has a null picture list and the third has no imgurl key at all; both must
    // count as zero pictures.
    const Value groups = Value::array({
        Value::dictionary({{"tname", "效果图"}, {"imgurl", Value::array({"/a.jpg", "/b.jpg"})}}),
        Value::dictionary({{"tname", "实景图"}, {"imgurl", Value::null()}}),
        Value::dictionary({{"tname", Value::null()}}),
    });
    // Type 3 is one past the last group, so an index out of range must also give zero pictures.
    const struct {
        unsigned type;
        int pictures;
    } cases[] = {{0, 2}, {1, 0}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        BUPOViewControllerModel model;
        model.setPhotosArr(groups);
        model.setCurrentTypeIndex(c.type);
        EXPECT_EQ(model.pictureCount(), c.pictures) << c.type;
        // The counter prints the page it is handed even when there are no pictures, so types 1 to
        // 3 read "1/0".
        EXPECT_EQ(model.counterText(1), QStringLiteral("1/%1").arg(c.pictures)) << c.type;
    }
    BUPOViewControllerModel model;
    model.setPhotosArr(groups);
    EXPECT_EQ(model.typeCount(), 3);
    EXPECT_EQ(model.typeTitle(1), "实景图");
    EXPECT_EQ(model.typeTitle(2), "") << "a type without a name";
    EXPECT_EQ(model.typeTitle(3), "");
    // The picture paths begin with a slash, so a trailing one is cut from the root to leave a
    // single slash at the join.
    QString root = ApiServerRoot();
    if (root.endsWith('/'))
        root.chop(1);
    EXPECT_EQ(model.pictureAddressAt(1), root + "/b.jpg");

    model.setPhotosArr(Value("not groups"));
    EXPECT_EQ(model.typeCount(), 0);
    EXPECT_EQ(model.pictureCount(), 0);
}

TEST(AlbumModel, ThePageCountedIsTheOneAtLeastHalfInView)
{
    // With pages 320 wide the count turns at the half: 159 is still page 1, 160 is page 2, and
    // 481, just past 480, is page 3.
    const struct {
        double offset;
        int page;
    } cases[] = {{0, 1}, {159, 1}, {160, 2}, {320, 2}, {481, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(BUPOViewControllerModel::pageAt(c.offset, 320), c.page) << c.offset;
}
