#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Messages;

// What reading a robot profile found and what was done about it: the first four kinds leave the file unused
// (the profile in use stays as it was), the others name a line that was taken in part, skipped or changed.
struct ProfileProblem {
    enum Kind {
        CannotOpen, // the system's reason in text
        TooLarge,
        NotText,   // binary data, or bytes in no encoding a profile is read in
        NoChannel, // no section [S1]..[S32]
        Section,   // a section that names no channel: skipped
        Repeated,  // a channel's section again: its keys merged into the earlier ones, later values win
        RepeatedKey,
        Stray,      // a line that is neither a section nor a key of one: ignored
        UnknownKey, // ignored
        NotNumber,  // the key's default taken
        Outside,    // a limit outside the servo range: held at it
        Swapped,    // Min above Max: the two exchanged
        Speed,      // MaxSpeed outside 0..MaxSpeedCeiling: no limit
        Partner,    // Mirror naming no other channel: none
        Sign,       // MirrorSign neither 1 nor -1
        Name,       // a name holding control characters: none
    };

    Kind kind = CannotOpen;
    int line = 0;  // 1-based; 0 where no line is meant
    QString text;  // the line or the keys as read ("[S1] Min=abc"), or the system's reason
    QString taken; // what was used instead

    bool unusable() const { return kind <= NoChannel; }
    bool operator==(const ProfileProblem &o) const {
        return kind == o.kind && line == o.line && text == o.text && taken == o.taken;
    }

    // One line for the user in the catalogue's language, saying what was done.
    QString describe(const Messages &messages) const;
    static QStringList describe(const QList<ProfileProblem> &problems, const Messages &messages);
    static bool anyUnusable(const QList<ProfileProblem> &problems);
};
