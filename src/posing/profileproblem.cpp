#include "posing/profileproblem.h"

#include "shell/messages.h"

#include <algorithm>
#include <iterator>

namespace {
// One catalogue key per kind, in the order of ProfileProblem::Kind.
const char *const Keys[] = {
    "ProfileProbOpen",       "ProfileProbTooLarge",  "ProfileProbNotText",     "ProfileProbNoChannel",
    "ProfileProbSection",    "ProfileProbRepeated",  "ProfileProbRepeatedKey", "ProfileProbStray",
    "ProfileProbUnknownKey", "ProfileProbNotNumber", "ProfileProbOutside",     "ProfileProbSwapped",
    "ProfileProbSpeed",      "ProfileProbPartner",   "ProfileProbSign",        "ProfileProbName",
};
static_assert(std::size(Keys) == ProfileProblem::Name + 1, "a key for every kind");
} // namespace

QString ProfileProblem::describe(const Messages &messages) const {
    // %1 the line, %2 what was read, %3 what was taken; a text may leave any of them out, and what is put in
    // is never read for markers again.
    const QString pattern = messages.GetText(QLatin1String(Keys[kind]));
    const QString args[] = {QString::number(line), text, taken};
    QString out;
    out.reserve(pattern.size() + text.size() + taken.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size() && pattern.at(i + 1) >= u'1' && pattern.at(i + 1) <= u'3') {
            out += args[pattern.at(i + 1).unicode() - u'1'];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList ProfileProblem::describe(const QList<ProfileProblem> &problems, const Messages &messages) {
    QStringList out;
    for (const ProfileProblem &p : problems)
        out.append(p.describe(messages));
    return out;
}

bool ProfileProblem::anyUnusable(const QList<ProfileProblem> &problems) {
    return std::any_of(problems.begin(), problems.end(), [](const ProfileProblem &p) { return p.unusable(); });
}
