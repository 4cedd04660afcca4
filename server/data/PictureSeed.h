#pragma once

#include "SeedModule.h"

#include <QImage>
#include <QString>
#include <QStringView>

#include <array>

namespace quvan::server {

// What a served picture shows. Each kind has its own folder under "upload/" and its own
// proportions, and is drawn in the four widths the app picks from by suffix.
enum class PictureKind {
    Building,  // a photo of a project's towers: 3:2, widths 160 320 480 800
    FloorPlan,  // a plan with labelled rooms under its layout and area (FloorPlans): 4:3, widths 160 320 480 800
    Avatar,  // a coloured disc with a surname: square, widths 120 240 360 600
    Banner,  // a promotion with a slogan: 320:170, widths 160 320 480 800
    Article,  // a news article's subject, one motif and no text, made to be shown small (a
              // list row's thumbnail crops it): 11:9, widths 160 320 480 800
    ShowFlat,  // a show flat's furnished living room, seen from its door: 3:2, widths 160 320 480 800
    TransportMap,  // the streets around a project with metro lines, their stations and the project's
                   // pin: 3:2, widths 160 320 480 800
    Licence,  // a scan of a project's pre-sale licence with its number and the issuer's seal: 2:1,
              // widths 160 320 480 800
};

// What an article is about, for its pictures (PictureSeed::articlePath).
enum class ArticleTopic {
    Buying,  // buying guides: a home with its key
    Market,  // market figures: a rising chart
    Policy,  // housing policy: a stamped document
};

// The sample server's pictures, drawn with QPainter when the data folder is seeded and kept
// as JPEG files under "<data folder>/pictures/upload/<kind folder>/<number><suffix>.jpg".
// The same number always gives the same picture, whatever the seed.
//
// The rows other seed modules write name a picture by its plain address ("/upload/house/7.jpg");
// the app inserts the size suffix before the extension and the server answers the plain
// address with the largest size.
class PictureSeed final : public SeedModule {
public:
    struct Variant {
        QStringView suffix;  // "_tiny", "_small", "_medium", "_large"
        int width;
    };
    static constexpr std::array<PictureKind, 8> kKinds = {
        PictureKind::Building, PictureKind::FloorPlan, PictureKind::Avatar,       PictureKind::Banner,
        PictureKind::Article,  PictureKind::ShowFlat,  PictureKind::TransportMap, PictureKind::Licence};
    // Article pictures per topic: numbers 1-4 buying, 5-8 market, 9-12 policy.
    static constexpr int kArticlesPerTopic = 4;

    explicit PictureSeed(QString dataDirectory);

    QString name() const override { return QStringLiteral("pictures"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    // "<data folder>/pictures": the folder the picture addresses are relative to.
    static QString folderIn(const QString& dataDirectory);
    // The kind's folder below "upload/" ("house", "housetype", "avatar", "banner", "article",
    // "showflat", "trafficmap", "licence").
    static QString folderName(PictureKind kind);
    // How many pictures of the kind the seed draws, numbered from 1.
    static int count(PictureKind kind);
    // The four sizes, smallest first.
    static std::array<Variant, 4> variants(PictureKind kind);
    // Height for a width, in the kind's proportions.
    static int heightFor(PictureKind kind, int width);

    // The surname avatar `number` shows: a row that names a person beside that picture uses it.
    static QChar avatarSurname(int number);
    // A picture's file name without its extension: its number ("7"), after the folder's name for
    // the kinds a project page shows beside its building photos ("showflat-7"). The app keeps a
    // project's pictures in one folder by file name, so no two of them may share one.
    static QString stem(PictureKind kind, int number);
    // The address a row stores for picture `number` of the kind: "/upload/house/7.jpg".
    static QString path(PictureKind kind, int number);
    // A picture for the object with this id (any id, negative ones too): the objects share the
    // pictures there are, so a later module may seed more objects than pictures.
    static QString pathFor(PictureKind kind, qint64 objectId);

    // A picture of the topic for the object with this id (any id).
    static QString articlePath(ArticleTopic topic, qint64 objectId);
    // Another picture showing what picture `number` of the kind shows (the same topic, another
    // photo of the kind), for a page that shows two.
    static int companion(PictureKind kind, int number);

    // The picture itself, drawn at `width` pixels. Text on it needs a QGuiApplication.
    static QImage draw(PictureKind kind, int number, int width);
    // A picture file's name relative to the pictures folder: "upload/house/7_small.jpg".
    static QString fileName(PictureKind kind, int number, QStringView suffix);
    // Draws pictures first..first+count-1 of the kind in all four sizes into `picturesFolder`,
    // those not there yet (in parallel, each file written atomically); throws
    // std::runtime_error when a file cannot be written.
    static void generate(const QString& picturesFolder, PictureKind kind, int first, int count);

private:
    // The folder this build of the server keeps its drawn pictures in, or the empty text when
    // it has none it may write to.
    static QString drawnPicturesFolder();

    QString dataDirectory_;
};

}  // namespace quvan::server
