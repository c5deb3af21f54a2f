#include "ScaleFactors.h"

#include "QuotedName.h"
#include "StartTexts.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace {

// The most device pixels one logical pixel may take: Qt composes every
// widget through a texture, and 16384 pixels a side is the largest texture
// Mesa's drivers (and most others) make. Beyond it (20000 under llvmpipe)
// even the smallest widget cannot be drawn, and the window never shows.
constexpr double LargestScaleFactor = 16384;

// A factor as Qt reads it, text to a double: one above 0 and no larger
// than a window can be drawn at (neither nan nor an infinity is).
bool Drawable(const QString &text)
{
    bool number = false;
    const double factor = text.toDouble(&number);
    return number && factor > 0 && factor <= LargestScaleFactor;
}

Failure Refused(const char *variable, const QString &value)
{
    return QString::fromLatin1(Text::NoScaleFactor)
        .arg(QString::fromLatin1(variable), QuotedName(value, Quotes::Always))
        .toStdString();
}

} // namespace

Failure ScaleFactorRefusal()
{
    // Set but empty, each names no factor, as for Qt.
    if (const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR"); !factor.isEmpty() && !Drawable(factor))
        return Refused("QT_SCALE_FACTOR", factor);
    // Factors in screen order, or NAME=FACTOR, the name up to the last "=".
    for (const QString &entry : qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").split(QLatin1Char(';'))) {
        const QString factor = entry.section(QLatin1Char('='), -1);
        if (!entry.isEmpty() && !Drawable(factor))
            return Refused("QT_SCREEN_SCALE_FACTORS", entry);
    }
    return std::nullopt;
}

double GlobalScaleFactor()
{
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1 : factor.toDouble();
}
