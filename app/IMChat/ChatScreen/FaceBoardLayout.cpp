/*
 * Builds the board's views and hands them to the FaceBoard through its outlets. Views added later
 * lie on top, so the order of the addSubview calls matters.
 */
#include "IMChat/ChatScreen/ChatFaces.h"
#include "IMChat/ChatScreen/FaceBoard.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Image.h"
#include "kit/ui/Window.h"
#include "AppShell/Style/PageWidth.h"

void buildFaceBoard(FaceBoard* board)
{
    const double width = AppStyle::Page::width();
    board->setFrame(QRectF(0, 0, width, FaceBoard::kHeight));
    board->setBackgroundColor(AppStyle::Colour::faceBoard);
    board->setOpaque(true);

    // Added first, so the scroll view lies over it.
    auto* dots = new GrayPageControl(QRectF(110, 190, 100, 20));
    dots->setNumberOfPages(1);
    dots->setCurrentPage(0);
    board->addSubview(dots);
    board->facePageControl = dots;

    auto* faces = new kit::ScrollView(QRectF(0, 0, width, 190));
    faces->pagingEnabled = true;
    // The content is one page wide, in step with the single dot above. A face numbered 29 would
    // land on page 1, outside it.
    faces->setContentSize(QSizeF(width, 190));
    faces->showsHorizontalScrollIndicator = false;
    faces->showsVerticalScrollIndicator = false;
    board->addSubview(faces);
    board->faceView = faces;
    for (int n = 1; n <= ChatFaces::kFaceCount; ++n) {
        // Seven a row, four rows a page.
        const int i = n - 1;
        // Face 10 has i = 9, which gives column 2, row 1 and page 0, so its button sits at x 94, y
        // 52.
        const int column = i % FaceBoard::kFacesPerRow;
        const int row = (i % FaceBoard::kFacesPerPage) / FaceBoard::kFacesPerRow;
        const int page = i / FaceBoard::kFacesPerPage;
        const double x = column * FaceBoard::kFaceSize + 6 + page * width;
        const double y = row * FaceBoard::kFaceSize + 8;
        auto* button = new FaceButton(QRectF(x, y, FaceBoard::kFaceSize, FaceBoard::kFaceSize));
        button->buttonIndex = n;
        button->setImage(kit::Image::named(ChatFaces::faceKey(n)));
        faces->addSubview(button);
    }

    // Last, above the faces.
    auto* back = new kit::Button(QRectF(width - 50, 182, 38, 28));
    back->setImage(kit::Image::named(QStringLiteral("face_delet_btn")));
    // The key starts at y 182, inside the scroll view that reaches down to 190.
    board->addSubview(back);
    board->deleteButton = back;
}
