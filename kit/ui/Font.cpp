#include "Font.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <mutex>
#include <thread>

namespace kit {

namespace {

// fontconfig loads its configuration once per process, on the first call that needs it; a second
// thread asking while the first loads would load it again. So the thread that Font::prepare starts is
// waited for before the first font is looked up.
struct Preparation {
    std::once_flag started;
    std::thread thread;
    ~Preparation()
    {
        if (thread.joinable())
            thread.join();
    }
};

Preparation& preparation()
{
    static Preparation p;
    return p;
}

// The preparation, when one was started, is over.
void awaitPreparation()
{
    static std::once_flag joined;
    std::call_once(joined, [] {
        if (preparation().thread.joinable())
            preparation().thread.join();
    });
}

}  // namespace

void Font::prepare()
{
    std::call_once(preparation().started, [] { preparation().thread = std::thread([] { FcInit(); }); });
}

QString Font::familyName()
{
    static const QString family = [] {
        awaitPreparation();
        for (const QString& candidate : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans")}) {
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

namespace {

// The text family, then the colour emoji font when the machine has it: fontconfig's own fallback
// would draw the older emoji in DejaVu Sans's plain outlines before it reached the colour font.
QStringList families()
{
    static const QStringList list = [] {
        QStringList names{Font::familyName()};
        if (QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
            names << QStringLiteral("Noto Color Emoji");
        return names;
    }();
    return list;
}

}  // namespace

QFont Font::system(double size)
{
    QFont font(familyName());
    font.setFamilies(families());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont Font::boldSystem(double size)
{
    QFont font = system(size);
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace kit
