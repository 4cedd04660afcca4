#pragma once

#include "SeedRandom.h"

#include <QString>
#include <QStringList>

namespace quvan::server {

// The words the project seed writes its names, addresses and texts with.
class ProjectWords {
public:
    static const QStringList& brands();
    static const QStringList& residentialBodies();
    static const QStringList& shopBodies();
    static const QStringList& officeBodies();
    // The brand a project name begins with, or the empty text.
    static QString brandOf(const QString& projectName);

    static const QStringList& streetStems();
    static const QStringList& streetSuffixes();
    // A sales line: the city's area code and a number, or a 400 line with an extension after "转".
    static QString salesPhone(const QString& siteCode, SeedRandom& random);
    static const QStringList& propertyCompanies();

    static const QStringList& offers();
    static const QStringList& layoutMerits();
    // The merits a unit type of `layout` ("两室一厅一卫") states, from the ones drawn: a merit the
    // layout cannot have (a second bathroom of a home with one) gives way to the first of the
    // others that it can, so the text never contradicts the layout.
    static QStringList meritsFor(const QString& layout, QStringList drawn);
    static const QStringList& shopLayouts();
    static const QStringList& officeLayouts();
    static const QStringList& commercialMerits();
    static const QStringList& projectMerits();
    static const QStringList& decorations();
    static const QStringList& shopTrades();
    static const QStringList& shopTypes();
    static const QStringList& officeTypes();
    static const QStringList& officeLevels();
    static const QStringList& amenities();
    static const QStringList& schools();
    // The surroundings of a project in the city of the site code (named `cityName`): hospitals,
    // banks and supermarkets found there, the city's own beside the nationwide ones.
    static QStringList hospitals(const QString& siteCode, const QString& cityName);
    static QStringList banks(const QString& siteCode);
    static QStringList supermarkets(const QString& siteCode);

    // Titles and texts of dynamics: %1 the project's name, %2 a number.
    static const QStringList& dynamicTitles();
    static const QStringList& dynamicContents();
    // Which homes a dynamic's text of `kind` (an index into the lists above) counts with its number.
    enum class HomesCounted { None, Licensed, Sold, AddedToBuilding };
    static HomesCounted homesCounted(qsizetype kind);
    // The kind that reports the works' progress, with no number.
    static constexpr int kProgressDynamic = 6;
    // The number a dynamic that counts homes states, from a number drawn from 20..300 and the
    // homes `left` to count (at least 1): the draw, scaled down when fewer homes are left.
    static int dynamicCount(qint64 drawn, int left);

    static const QStringList& comments();
    static const QStringList& devices();
    // A commenter: a nickname (some of them after the city named `cityName`), or a name with
    // `surname`, the one its avatar shows; only such a name comes with the avatar.
    struct Commenter {
        QString name;
        bool hasAvatar = false;
    };
    static Commenter commenter(const QString& cityName, QChar surname, SeedRandom& random);

    static const QStringList& busFeatures();
    static const QStringList& busOffers();
    static QString personName(SeedRandom& random);
    static QString mobile(SeedRandom& random);
};

}  // namespace quvan::server
