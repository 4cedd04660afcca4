/*
 * Checks the pictures listed in the app's manifest at three levels: the parser with its error
 * messages, the drawing of each recipe in memory, and the finished files as the app loads them and
 * as a fresh run of the tool draws them. The tests on shipped pictures share one parsed manifest,
 * and look for the files in the resources folder, so the build must have drawn them beforehand.
 * Small helpers run the tool as a separate process and judge a picture by its pixels. The last
 * test compares nothing: it paints the pictures onto one sheet for people to look at.
 */
#include "kit/foundation/Paths.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "tools/imagegen/Manifest.h"
#include "tools/imagegen/Recipes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

QString imagesManifest()
{
    return QString::fromUtf8(kit::testing::sourceDirectory()) + QStringLiteral("/app/resources/images.manifest");
}

// A file that can't be opened reads as empty text, the same as an empty file, so a caller that
// cares has to check what it got.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Parsed on first use and kept for the rest of the run. The parse may have failed: tests check
// ok() themselves before they rely on the entries.
const imagegen::Manifest& appManifest()
{
    static const imagegen::Manifest manifest = imagegen::parseManifest(readFile(imagesManifest()));
    return manifest;
}

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Waits for the tool to end before reading its error stream, so the text is whole. A crash gives
// -1, which keeps it apart from the exit codes 0 and 1 that the tests expect.
ToolRun runTool(const QString& manifest, const QString& out)
{
    QProcess process;
    process.start(QString::fromUtf8(kit::testing::imagegenBinary()), {manifest, out});
    process.waitForFinished(kit::testing::kHangGuardMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Only alpha counts, so white ink is ink and one faintly visible pixel is enough. A picture
// without an alpha channel becomes fully opaque in the conversion and passes whatever it shows; an
// empty one has no pixels and fails.
bool hasInk(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

// The average colour of a picture's ink (pixels at least half opaque).
QColor inkColour(const QImage& image)
{
    // In this format colours are not multiplied by alpha, so a half transparent red pixel adds its
    // full red to the sum instead of a darkened one.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            // Leaves out the faint edge pixels of smoothed shapes and the clear ground, whose
            // colour values would pull the average away from the ink.
            if (qAlpha(px) < 128)
                continue;
            r += qRed(px);
            g += qGreen(px);
            b += qBlue(px);
            ++n;
        }
    }
    // With no ink there is nothing to divide by. The invalid colour tells the caller so, and has
    // to be checked before its hue or saturation is used.
    if (n == 0)
        return QColor();
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

TEST(ImagesManifest, EveryPictureLoadsByItsNameAtItsSize)
{
    const imagegen::Manifest& manifest = appManifest();
    ASSERT_TRUE(manifest.ok()) << "line " << manifest.errorLine << ": " << manifest.error.toStdString();
    ASSERT_FALSE(manifest.entries.isEmpty());
    for (const imagegen::Entry& entry : manifest.entries) {
        SCOPED_TRACE(entry.name.toStdString());
        const QString file =
            kit::Paths::resources() + QStringLiteral("/images/") + imagegen::outputFileName(entry.name);
        // A missing file ends the whole test here, since the comparisons below would have nothing
        // to compare with. The EXPECT checks let the loop go on to the next picture.
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const kit::Image image = kit::Image::named(entry.name);
        EXPECT_EQ(image.scale(), 2.0);
        EXPECT_EQ(image.size(), entry.size);
        // The very pixels of the file, not the placeholder, and not blank.
        const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // QImage's comparison also requires equal formats, which is why the file was converted to
        // the premultiplied form first.
        EXPECT_EQ(image.pixels(), expected);
        EXPECT_TRUE(hasInk(image.pixels()));
    }
}

TEST(ImagesManifest, TabIconsAreGreyWhenNotSelectedAndAccentWhenSelected)
{
    // The housekeeper tab shows its "press" picture while not selected.
    const struct {
        const char* idle;
        const char* selected;
    } tabs[] = {
        {"home_normal", "home_press"},
        {"buy_house_keeper_press", "buy_house_keeper_normal"},
        {"my_normal", "my_press"},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.idle);
        const QColor idle = inkColour(kit::Image::named(QString::fromLatin1(tab.idle)).pixels());
        const QColor selected = inkColour(kit::Image::named(QString::fromLatin1(tab.selected)).pixels());
        // Catches pictures without ink, whose invalid colours would make the checks below
        // meaningless.
        ASSERT_TRUE(idle.isValid() && selected.isValid());
        EXPECT_LT(idle.hsvSaturation(), 20) << idle.name().toStdString();
        EXPECT_GT(selected.hsvSaturation(), 150) << selected.name().toStdString();
        // Red lies on both sides of 0 on the hue circle, hence two ranges. For example #F2523D has
        // hue 7 and saturation about 190, and passes both checks. A pure grey has hue -1 and would
        // pass this one, so the saturation check above is needed too.
        EXPECT_TRUE(selected.hsvHue() <= 20 || selected.hsvHue() >= 340) << selected.name().toStdString();
    }
}

TEST(ImagesManifest, NamesMapToTheFilesImageNamedLooksFor)
{
    // A .png ending is dropped before @2x.png is added, while another ending such as .jpeg stays
    // in the name. Folders and spaces are kept as they are.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"home_normal", "home_normal@2x.png"},
        {"back_prev_n.png", "back_prev_n@2x.png"},
        {"TESTshuxian.jpeg", "TESTshuxian.jpeg@2x.png"},
        {"houseDetail_title_btn _ n", "houseDetail_title_btn _ n@2x.png"},
        {"PBPhotoBrowser.bundle/save_icon.png", "PBPhotoBrowser.bundle/save_icon@2x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imagegen::outputFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.file));

    QString error;
    // Quotes hold a name with spaces together, and a tab separates words as spaces do. The # that
    // begins a colour stays in its word, while the one standing apart starts a note that yields no
    // words, even quoted ones.
    EXPECT_EQ(imagegen::splitWords(QStringLiteral("\"a _ n\"  20x30\tfill #FFFFFF  # note \"x\""), &error),
              (QStringList{QStringLiteral("a _ n"), QStringLiteral("20x30"), QStringLiteral("fill"),
                           QStringLiteral("#FFFFFF")}));
    EXPECT_TRUE(error.isEmpty());
}

TEST(ImagesManifest, AMistakeNamesItsLine)
{
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"a 10x10 fill #FFFFFF\nb 10x10 sketch #FFFFFF", 2, "unknown recipe \"sketch\""},
        {"# comment\n\na 10x10 fill", 3, "fill: missing <colour>"},
        {"a 10x10 fill red", 1, "fill: <colour> must be #RRGGBB or #RRGGBBAA, not \"red\""},
        {"a 10x10 fill #FFFFFF extra", 1, "fill: unexpected \"extra\""},
        {"a 10 fill #FFFFFF", 1, "bad size \"10\""},
        {"a 10.3x10 fill #FFFFFF", 1, "bad size \"10.3x10\""},
        {"a 10x10", 1, "expected <name> <width>x<height> <recipe>"},
        {"\"a _ n 10x10 fill #FFFFFF", 1, "unclosed quote"},
        {"a 10x10 fill #FFFFFF\na.png 10x10 fill #000000", 2, "\"a.png\" is already drawn on line 1"},
        {"../a 10x10 fill #FFFFFF", 1, "must stay inside the images folder"},
        {"a 10x10 icon no-such-glyph #FFFFFF", 1, "icon: unknown Font Awesome glyph \"no-such-glyph\""},
        {"a 10x10 chevron sideways #FFFFFF 2", 1, "chevron: <direction> must be one of left|right|up|down"},
        {"a 10x10 spinner 9/8 #FFFFFF", 1, "spinner: <frame>/<count> must be like 3/8"},
        {"a 10x10 star half #FFFFFF", 1, "star: <kind> must be one of empty|full"},
        {"a 10x10 rays #FFFFFF 1", 1, "rays: <count> must be a number from 2 to 90"},
        {"a 10x10 edge #FFFFFF", 1, "unknown recipe \"edge\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const imagegen::Manifest m = imagegen::parseManifest(QString::fromUtf8(c.text));
        EXPECT_FALSE(m.ok());
        EXPECT_EQ(m.errorLine, c.line);
        EXPECT_TRUE(m.error.contains(QString::fromUtf8(c.says))) << m.error.toStdString();
        EXPECT_TRUE(m.entries.isEmpty());
    }
}

TEST(ImagegenRecipes, EveryRecipeDrawsSomething)
{
    // One line per recipe, with its optional arguments where it has them.
    const QString text = QStringLiteral(R"(
        fill              10x10   fill #FFFFFF edge bottom #F2523D 1
        gradient          10x20   gradient #FFFFFF #000000 edge top #F2523D 0.5
        rounded           30x20   rounded none #F2523D 4 1.5
        icon              25x25   icon U+F015 #8A8A8A
        chevron           12x20   chevron right #333333 2
        mark              28x28   mark check #FFFFFF 2
        star              15x15   star empty #FF9F1C
        spinner           40x40   spinner 2/12 #F2523D
        photo-placeholder 64x40   photo-placeholder #EEEEEE #C7C7C7 home
        text              40x20   text "趣 房" #000000 none 14 bold
        glow              8x8     glow #FFFFFF80
        sparkle           16x16   sparkle #FFFFFF
        rays              20x20   rays #FFFFFF 6
    )");
    const imagegen::Manifest m = imagegen::parseManifest(text);
    ASSERT_TRUE(m.ok()) << "line " << m.errorLine << ": " << m.error.toStdString();
    QStringList drawn;
    for (const imagegen::Entry& entry : m.entries) {
        SCOPED_TRACE(entry.name.toStdString());
        const QImage image = imagegen::render(entry);
        // Entry sizes are in points and the drawing has two pixels to a point, so the 12x20
        // chevron comes out as 24x40 pixels.
        EXPECT_EQ(image.size(), (entry.size * 2).toSize());
        EXPECT_TRUE(hasInk(image));
        drawn.append(entry.recipe);
    }
    // Compares the order as well as the names. A new recipe therefore needs its own line in the
    // text above, at the place it has in recipeNames().
    EXPECT_EQ(drawn, imagegen::recipeNames());
}

TEST(ImagegenTool, StopsAtABadLineWithItsNumberAndWritesNothing)
{
    QTemporaryDir dir;
    const QString manifest = dir.filePath(QStringLiteral("bad.manifest"));
    QFile f(manifest);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# two good lines, then a bad one\nok 10x10 fill #FFFFFF\nbroken 10x10 squiggle\n");
    // Closing writes out what is still buffered, so the tool, another process, reads the full
    // text.
    f.close();
    const ToolRun run = runTool(manifest, dir.filePath(QStringLiteral("out")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(manifest + QStringLiteral(":3: unknown recipe \"squiggle\"")))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/ok@2x.png"))));
}

TEST(ImagegenTool, DrawsTheSameBytesEveryTime)
{
    // A fresh run matches what the build drew, file for file.
    QTemporaryDir dir;
    const ToolRun run = runTool(imagesManifest(), dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    int files = 0;
    // Goes into subfolders because a picture's name may contain one, as
    // PBPhotoBrowser.bundle/save_icon.png does.
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString relative = QDir(dir.path()).relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        QFile fresh(path), built(kit::Paths::resources() + QStringLiteral("/images/") + relative);
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
        EXPECT_TRUE(fresh.readAll() == built.readAll());
        ++files;
    }
    // The loop sees only files that the fresh run wrote, so the count is what notices a picture
    // left out. Names that would share a file are refused by the parser, so each entry stands for
    // one file.
    EXPECT_EQ(files, appManifest().entries.size());
}

// ----- contact sheet -----

void drawFitted(QPainter& p, const kit::Image& image, const QRectF& area)
{
    // Shrinks a picture to fit and never enlarges it, keeping its proportions. A 320x64 picture in
    // a 63x72 area is scaled by 63/320 to 63x12.6 and centred; a 12x20 one keeps its size.
    const QSizeF s = image.size();
    const double scale = std::min({1.0, area.width() / s.width(), area.height() / s.height()});
    const QSizeF shown = s * scale;
    image.draw(p, QRectF(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown));
}

// The pictures in place: a navigation bar, the tab bar, the button row, a rating, the overlays.
void drawInUse(QPainter& p, double width)
{
    using kit::Image;
    const QColor dark(20, 20, 20);
    // The top of the current row, moved down after each: 0, 74, 133, 177. The lowest drawing ends
    // at 177 + 4 + 110 = 291, inside the 310 that the contact sheet reserves. A taller row needs
    // both the fill below and inUse there raised.
    double y = 0;
    p.fillRect(QRectF(0, 0, width, 310), QColor(0xF0, 0xF0, 0xF0));

    // Navigation bar with back button and title.
    Image::named(QStringLiteral("top_bg.png")).draw(p, QRectF(0, y, 320, 64));
    // The bar is 44 high under a strip of 20, so 12 more centres the arrow of height 20.
    Image::named(QStringLiteral("back_prev_n.png")).draw(p, QRectF(10, y + 20 + 12, 12, 20));
    p.setFont(kit::Font::system(15));
    p.setPen(Qt::black);
    p.drawText(QRectF(26, y + 20, 40, 44), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("返回"));
    p.setFont(kit::Font::boldSystem(20));
    p.setPen(dark);
    p.drawText(QRectF(60, y + 20, 200, 44), Qt::AlignCenter, QStringLiteral("楼盘详情"));
    // The share screens' bar with its white title, and the pressed back arrow.
    Image::named(QStringLiteral("iPhoneNavigationBarBG.png")).draw(p, QRectF(340, y + 20, 320, 44));
    p.setPen(Qt::white);
    p.drawText(QRectF(340, y + 20, 320, 44), Qt::AlignCenter, QStringLiteral("分享"));
    Image::named(QStringLiteral("back_prev_p.png")).draw(p, QRectF(680, y + 32, 12, 20));
    y += 74;

    // Tab bar, home selected.
    p.fillRect(QRectF(0, y, 320, 49), Qt::white);
    p.fillRect(QRectF(0, y, 320, 0.5), QColor(0xD9, 0xD9, 0xD9));
    const struct {
        const char* picture;
        const char* title;
        // Chooses only the title's colour. The picture is named separately and has to agree with
        // it.
        bool selected;
    } tabs[] = {
        {"home_press", "趣房", true}, {"buy_house_keeper_press", "买房管家", false}, {"my_normal", "我的", false}};
    p.setFont(kit::Font::system(11));
    for (int i = 0; i < 3; ++i) {
        const double x = i * 320.0 / 3;
        // The middle of a third of the bar, less half the icon: for the second tab 106.7 + 53.3 -
        // 12.5 = 147.5.
        Image::named(QString::fromLatin1(tabs[i].picture)).draw(p, QRectF(x + 320.0 / 6 - 12.5, y + 5, 25, 25));
        p.setPen(tabs[i].selected ? QColor(0xF2, 0x52, 0x3D) : QColor(0x66, 0x66, 0x66));
        p.drawText(QRectF(x, y + 32, 320.0 / 3, 14), Qt::AlignCenter, QString::fromUtf8(tabs[i].title));
    }
    // The housekeeper tab selected, beside it.
    p.fillRect(QRectF(340, y, 110, 49), Qt::white);
    Image::named(QStringLiteral("buy_house_keeper_normal")).draw(p, QRectF(340 + 55 - 12.5, y + 5, 25, 25));
    p.setPen(QColor(0xF2, 0x52, 0x3D));
    p.drawText(QRectF(340, y + 32, 110, 14), Qt::AlignCenter, QStringLiteral("买房管家"));
    y += 59;

    // Button row (first selected) in its red frame; rating; list marker; message bar.
    const QRectF row(10, y, 300, 30);
    for (int i = 0; i < 3; ++i) {
        const QRectF b(row.x() + i * 100, row.y() + 1, 100, 28);
        const bool selected = i == 0;
        Image::named(selected ? QStringLiteral("houseDetail_title_btn _ p")
                              : QStringLiteral("houseDetail_title_btn _ n"))
            .draw(p, b);
        p.setFont(kit::Font::system(13));
        p.setPen(selected ? Qt::white : QColor(0xF2, 0x52, 0x3D));
        p.drawText(b, Qt::AlignCenter, QString::fromUtf8(std::array{"户型", "相册", "周边"}[static_cast<size_t>(i)]));
    }
    p.setPen(QPen(QColor(0xF2, 0x52, 0x3D), 1));
    // The frame is drawn over the buttons, so a brush left set would paint them out.
    p.setBrush(Qt::NoBrush);
    // A line is centred on its path, so the inset of half its width keeps it inside the row.
    p.drawRoundedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    for (int i = 0; i < 5; ++i)
        Image::named(i < 3 ? QStringLiteral("xing_p.png") : QStringLiteral("xing_n.png"))
            .draw(p, QRectF(340 + i * 18, y + 7, 15, 15));
    p.fillRect(QRectF(450, y - 7, 200, 44), Qt::white);
    Image::named(QStringLiteral("TESTshuxian.jpeg")).draw(p, QRectF(450, y - 7, 4, 44));
    p.setFont(kit::Font::system(15));
    p.setPen(QColor(0xF2, 0x52, 0x3D));
    p.drawText(QRectF(465, y - 7, 180, 44), Qt::AlignVCenter, QStringLiteral("选中的一行"));
    y += 44;

    Image::named(QStringLiteral("messageToolbarBg"))
        .stretchableImageWithLeftCapWidth(0, 10)
        .draw(p, QRectF(0, y, 320, 42));
    p.setPen(QColor(0xCC, 0xCC, 0xCC));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, y + 5, 235, 32), 4, 4);
    p.fillRect(QRectF(255, y + 5, 55, 32), QColor(215, 92, 94));

    // Busy overlay (white) and the two notices on their dark box.
    p.fillRect(QRectF(340, y + 4, 120, 110), Qt::white);
    Image::named(QStringLiteral("01_HUD")).draw(p, QRectF(370, y + 12, 60, 60));
    p.setFont(kit::Font::system(14));
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.drawText(QRectF(340, y + 76, 120, 20), Qt::AlignCenter, QStringLiteral("加载中..."));
    for (int i = 0; i < 2; ++i) {
        const QRectF box(480 + i * 110, y + 4, 100, 80);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 204));
        p.drawRoundedRect(box, 10, 10);
        Image::named(i == 0 ? QStringLiteral("success.png") : QStringLiteral("error.png"))
            .draw(p, QRectF(box.center().x() - 14, box.y() + 12, 28, 28));
        // The pen was switched off so that the box has no outline; without a new one the text
        // would not appear.
        p.setPen(Qt::white);
        p.setFont(kit::Font::system(13));
        p.drawText(QRectF(box.x(), box.y() + 48, box.width(), 20), Qt::AlignCenter,
                   i == 0 ? QStringLiteral("成功保存到相册") : QStringLiteral("保存失败"));
    }
}

TEST(ImagesManifest, ContactSheet)
{
    // Every picture on a light and on a dark ground, with its name and size, under the pictures
    // in place; written to the artifacts folder for people to look at.
    const imagegen::Manifest& manifest = appManifest();
    ASSERT_TRUE(manifest.ok());
    const int columns = 6;
    const double cellW = 150, cellH = 118, inUse = 310;
    // Rounds up, so a last row that is only partly filled still gets its height: 13 pictures take
    // 18 / 6 = 3 rows.
    const int rows = static_cast<int>((manifest.entries.size() + columns - 1) / columns);
    const QSizeF sheet(columns * cellW, inUse + rows * cellH);
    QImage image((sheet * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that everything below is laid out in points: the sheet is
    // 900 wide and the image 1800 pixels.
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    drawInUse(p, sheet.width());
    for (int i = 0; i < manifest.entries.size(); ++i) {
        const imagegen::Entry& entry = manifest.entries[i];
        // Fills the grid row by row. Picture 7, counting from 0, is in row 1 and column 1, with
        // its corner at 150, 310 + 118 = 428.
        const int row = i / columns, column = i % columns;
        const QRectF cell(column * cellW, inUse + row * cellH, cellW, cellH);
        const QRectF light(cell.x() + 4, cell.y() + 4, cellW / 2 - 4, 80),
            darkGround(cell.center().x(), cell.y() + 4, cellW / 2 - 4, 80);
        p.fillRect(light, QColor(0xF4, 0xF4, 0xF4));
        p.fillRect(darkGround, QColor(0x33, 0x33, 0x33));
        const kit::Image picture = kit::Image::named(entry.name);
        drawFitted(p, picture, light.adjusted(4, 4, -4, -4));
        drawFitted(p, picture, darkGround.adjusted(4, 4, -4, -4));
        p.setPen(Qt::black);
        // The name is shortened by the metrics of the current font, so the font has to be set
        // first.
        p.setFont(kit::Font::system(9));
        p.drawText(QRectF(cell.x() + 4, cell.y() + 86, cellW - 8, 13), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(entry.name, Qt::ElideMiddle, static_cast<int>(cellW - 8)));
        p.setPen(QColor(0x88, 0x88, 0x88));
        p.drawText(QRectF(cell.x() + 4, cell.y() + 99, cellW - 8, 13), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1 × %2  %3").arg(entry.size.width()).arg(entry.size.height()).arg(entry.recipe));
    }
    // The painter must let go of the image before it is saved. Saving is the one thing checked
    // after the drawing; how the sheet looks is left to the eye.
    p.end();
    const QString path = kit::testing::artifactsDirectory() + QStringLiteral("/imagegen_contact_sheet.png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

}  // namespace
