#pragma once

#include <QString>
#include <QStringView>

// A name the user or a file gives a joint, made safe to show and to write into other programs' files: control
// characters, line and paragraph separators and invisible format characters are dropped (bidirectional
// overrides, embeddings, isolates and marks U+202A..U+202E, U+2066..U+2069, U+200E, U+200F, U+061C, zero-width
// spaces, the byte-order mark, tag characters ...), which could make a name or the C source around it read
// differently from what it is. The zero-width joiner and non-joiner stay: scripts and emoji need them to
// spell words. Blanks around the name are trimmed.
namespace SafeName {

QString clean(QStringView name);
// Whether the code point is dropped from names.
bool dropped(char32_t u);

} // namespace SafeName
