#include "NumberedName.h"

std::optional<QString> NumberedName(const QString &pattern, int number)
{
    QString name;
    int places = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            name += pattern[i];
            continue;
        }
        const QStringView rest = QStringView(pattern).mid(i + 1);
        if (rest.startsWith(QLatin1Char('%'))) {
            name += QLatin1Char('%');
            ++i;
        } else if (rest.startsWith(QLatin1Char('d'))) {
            name += QString::number(number);
            ++places;
            ++i;
        } else if (rest.size() >= 3 && rest[0] == QLatin1Char('0') && rest[1] >= QLatin1Char('1')
                   && rest[1] <= QLatin1Char('9') && rest[2] == QLatin1Char('d')) {
            name += QStringLiteral("%1").arg(number, rest[1].digitValue(), 10, QLatin1Char('0'));
            ++places;
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    if (places != 1)
        return std::nullopt;
    return name;
}
