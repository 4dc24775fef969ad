#pragma once

#include <QString>

// The content type of a file extension (without the dot, any letter case); empty when unknown.
QString ContentTypeOf(const QString &extension);
// How many extensions the table knows.
int ContentTypeCount();
